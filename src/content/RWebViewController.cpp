/*
 * Shows one article as a web page and opens taps on platform pictures in an enlarged overlay
 * instead of following them. The constructor builds the reader URL from the chosen group entry and
 * connects the web view's callbacks to the delegate methods. shouldStartLoadWithRequest sends a
 * clicked link to one of three places: the system, openPicture, or the page itself. openPicture
 * lays an ArticleImageVew over the window and downloads the larger picture through m_imageRequest,
 * and the download's finish or failure fills that overlay. The back button and the menu button
 * both go through leftButtonPressed.
 */
#include "content/RWebViewController.h"

#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "content/ArticleImageVew.h"
#include "platform/Defaults.h"
#include "platform/LogCategories.h"
#include "platform/UrlOpener.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "util/RequestFailure.h"
#include "util/Notices.h"
#include "widgets/ActivityIndicatorView.h"

#include <QFileInfo>
#include <QWidget>

namespace {
const QString kImageHostSetting = QStringLiteral("IMAGE_HOST_LABEL");
const QString kDefaultImageHostLabel = QStringLiteral("korvel");
}

RWebViewController::RWebViewController(const QList<QVariantMap> &group, int currentIdex, int style, QWidget *parent)
    : BaseViewController(parent),
      m_group(group),
      m_currentIndex(currentIdex),
      m_style(style)
{
    setObjectName(QStringLiteral("RWebViewController"));
    // An index outside the group gives an empty entry, so the URL is built from empty ids and the
    // list is not read out of range. For example, a group of 1 with index 3 reads nothing.
    const QVariantMap entry = currentIdex >= 0 && currentIdex < group.size() ? group.at(currentIdex) : QVariantMap();
    m_currentUrl = NetURL::articleReaderURL(entry.value(QStringLiteral("vantaId")).toString(),
                                            entry.value(QStringLiteral("articleId")).toString());

    // create can return null, and then the notice below replaces the page.
    m_rWebView = WebView::create(contentView());
    if (m_rWebView) {
        m_rWebView->setScalesPageToFit(true);
        m_rWebView->setLoadStarted([this] { webViewDidStartLoad(); });
        m_rWebView->setLoadFinished([this] { webViewDidFinishLoad(); });
        m_rWebView->setLoadFailed([this](const QString &description) { webViewDidFailLoadWithError(description); });
        m_rWebView->setNavigationDecider(
            [this](const QUrl &url, WebView::NavigationType type) { return shouldStartLoadWithRequest(url, type); });
        m_rWebView->widget()->setGeometry(QRect(QPoint(0, 0), contentView()->size()));
        m_rWebView->widget()->show();
        m_rWebView->loadUrl(m_currentUrl);
    } else {
        // Without the engine there is no page to show: say so rather than
        // leave the screen blank.
        Notices::show(kNoPageNotice);
    }

    // StyleModule screens get their title from whoever opened them and show no back button.
    if (style != StyleModule) {
        setTitleText(titleForStyle(style));
        setBackButtonVisible(true);
    }
}

RWebViewController::~RWebViewController()
{
    // The picture download is cancelled first, so it cannot call back into this screen while it is
    // being torn down. m_articleView is a QPointer and is null once the overlay is gone, and
    // deleting null does nothing.
    m_imageRequest.cancel();
    // The viewer lives on the window, not on this screen: it goes with it.
    delete m_articleView.data();
    // The page goes before the widgets around it.
    m_rWebView.reset();
}

QString RWebViewController::titleForStyle(int style)
{
    switch (style) {
    case StyleArticleList: return QStringLiteral("文章信息");
    case StyleOffer: return QStringLiteral("最新优惠");
    case StyleOldOffer: return QStringLiteral("往期优惠");
    default: return QString();
    }
}

bool RWebViewController::isPlatformImageLink(const QUrl &url)
{
    const QString label = Defaults::string(kImageHostSetting, kDefaultImageHostLabel);
    // The host must have a whole label equal to the setting. With the label "x", "cdn.x.net"
    // matches but "cdnx.net" does not.
    if (label.isEmpty() || !url.host().split(QLatin1Char('.')).contains(label))
        return false;
    const QString extension = QFileInfo(url.path()).suffix();
    // The suffix is compared case-sensitively, so "JPG" or "jpeg" links are followed as pages.
    return extension == QLatin1String("jpg") || extension == QLatin1String("png");
}

QUrl RWebViewController::largeImageUrl(const QUrl &url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    // With no slash, lastIndexOf gives -1, so the directory is empty and the file is the whole
    // path.
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const QString directory = path.left(slash + 1);
    const QString file = path.mid(slash + 1);
    // For example, "/p/a.b.jpg" becomes "/p/a.b_s.jpg", because only the last dot counts. A file
    // name without a dot returns the URL unchanged.
    const int dot = int(file.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return url;
    QUrl large(url);
    // The path is written back in DecodedMode to match the FullyDecoded read above, so percent
    // escapes are not doubled.
    large.setPath(directory + QStringLiteral("%1_s.%2").arg(file.left(dot), file.mid(dot + 1)), QUrl::DecodedMode);
    return large;
}

void RWebViewController::viewWillAppear()
{
    BaseViewController::viewWillAppear();
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    setContainerPanType(PanType::LeftOnly);
}

void RWebViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_rWebView && m_rWebView->widget())
        m_rWebView->widget()->setGeometry(QRect(QPoint(0, 0), contentView()->size()));
    if (m_waitAIView)
        m_waitAIView->move((width() - m_waitAIView->width()) / 2, (height() - m_waitAIView->height()) / 2);
    if (m_articleView)
        m_articleView->raise();
}

void RWebViewController::webViewDidStartLoad()
{
    // The indicator is made once, on the first load, and reused for every later load.
    if (!m_waitAIView) {
        m_waitAIView = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this);
        m_waitAIView->setObjectName(QStringLiteral("waitAIView"));
        m_waitAIView->move((width() - m_waitAIView->width()) / 2, (height() - m_waitAIView->height()) / 2);
    }
    m_waitAIView->startAnimating();
    // An open picture overlay is kept above the page while the page loads again beneath it.
    if (m_articleView)
        m_articleView->raise();
}

void RWebViewController::webViewDidFinishLoad()
{
    if (m_waitAIView)
        m_waitAIView->stopAnimating();
}

void RWebViewController::webViewDidFailLoadWithError(const QString &description)
{
    qCDebug(lcWeb).noquote() << "page load failed:" << description;
    RequestFailure::report();
    if (m_waitAIView)
        m_waitAIView->stopAnimating();
}

bool RWebViewController::shouldStartLoadWithRequest(const QUrl &url, WebView::NavigationType navigationType)
{
    // Only clicked links are filtered; any other navigation type goes through as it is.
    if (navigationType != WebView::NavigationType::LinkClicked)
        return true;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // Not a page: the page stays, and the system opens what it may
        // (calls, mail, messages); file shares and the like go nowhere.
        UrlOpener::openURL(url);
        return false;
    }
    if (!isPlatformImageLink(url))
        return true;
    openPicture(url);
    return false;
}

void RWebViewController::openPicture(const QUrl &link)
{
    // If an overlay is already open, it gets a tap before the pointer moves on to the new one.
    if (m_articleView)
        m_articleView->tap();
    // Over the whole window, title bar and all: the picture has the screen.
    m_articleView = new ArticleImageVew(window());
    // A closed overlay wants no picture: its download stops with it.
    connect(m_articleView, &ArticleImageVew::closed, this, [this] {
        // The download is cancelled only while it is still running; a finished request is left
        // alone.
        if (m_imageRequest && !m_imageRequest.get()->isFinished())
            m_imageRequest.cancel();
    });
    m_articleView->show();
    m_articleView->raise();
    // The larger "_s" picture is downloaded, not the link that was tapped.
    m_imageRequest.issue(this, largeImageUrl(link), &RWebViewController::RequestDiFinish,
                         &RWebViewController::RequestDidFail);
}

void RWebViewController::RequestDiFinish(HttpRequest *request)
{
    // The overlay may already be closed, and then the QPointer is null and the data is dropped.
    if (m_articleView)
        m_articleView->layoutImageWithData(request->responseData());
}

void RWebViewController::RequestDidFail(HttpRequest *)
{
    RequestFailure::report();
    if (m_articleView)
        m_articleView->layoutImageFail();
}

void RWebViewController::btnIsPressend()
{
    leftButtonPressed();
}

void RWebViewController::backBtnPressed()
{
    leftButtonPressed();
}

void RWebViewController::leftButtonPressed()
{
    RSwipeViewController *swipe = swipeViewController();
    // In StyleModule the button reveals the left pane and never pops the reader.
    if (m_style == StyleModule) {
        if (swipe)
            swipe->showLeftViewController();
        return;
    }
    if (swipe)
        swipe->setPanType(m_style == StyleArticleList ? PanType::Both : PanType::LeftOnly);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
