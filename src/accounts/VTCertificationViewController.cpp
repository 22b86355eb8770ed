/*
 * Shows an enterprise certification page in an embedded web view, with an activity indicator while
 * it loads and a badge beside the title. The constructor creates the web view and wires its load
 * callbacks and a navigation decider. viewDidLoad then takes the company dictionary from
 * ModelManager when it is present and non-empty, or requests it otherwise. Both paths end in
 * loadPage, which builds the page URL from the dictionary's "docidcn" entry. resizeEvent keeps the
 * web view filling the content view, centres the indicator and places the badge after the title
 * text.
 */
#include "accounts/VTCertificationViewController.h"

#include "accounts/CertificationBadge.h"
#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/ModelManager.h"
#include "app/NavigationController.h"

#include "platform/LogCategories.h"
#include "platform/UrlOpener.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "widgets/ActivityIndicatorView.h"

#include <QLabel>

VTCertificationViewController::VTCertificationViewController(QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("VTCertificationViewController"));
    UserModel *user = CommUtils::userModel();
    setTitleText(user ? user->Category_Name() : QString());
    m_badge = new CertificationBadge(titleBar());
    m_badge->show();
    m_waitAIView = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this);
    m_waitAIView->setObjectName(QStringLiteral("waitAIView"));
    m_waitAIView->setHidesWhenStopped(true);
    m_waitAIView->stopAnimating();
    placeBadge();
    // The engine comes with the screen (as the article reader's does), not
    // in the middle of its first showing.
    m_certificationWebView = WebView::create(contentView());
    // When create returns nothing the user sees kNoPageNotice and no callbacks are wired. loadPage
    // and resizeEvent both check for the missing view.
    if (!m_certificationWebView) {
        CommUtils::showMessageWithStr(kNoPageNotice);
        return;
    }
    m_certificationWebView->setScalesPageToFit(true);
    m_certificationWebView->setLoadStarted([this] { webViewDidStartLoad(); });
    m_certificationWebView->setLoadFinished([this] { webViewDidFinishLoad(); });
    m_certificationWebView->setLoadFailed(
        [this](const QString &description) { webViewDidFailLoadWithError(description); });
    // Web pages stay in the view; any other link is the system's to open
    // (calls, mail, messages), or refused with a notice.
    m_certificationWebView->setNavigationDecider([](const QUrl &url, WebView::NavigationType type) {
        // Navigation of any type other than LinkClicked proceeds without a scheme check.
        if (type != WebView::NavigationType::LinkClicked)
            return true;
        // The scheme is lowercased, so "HTTPS" links also stay in the view.
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return true;
        UrlOpener::openURL(url);
        // Returning false after handing the URL to UrlOpener keeps the current page loaded.
        return false;
    });
    m_certificationWebView->widget()->setGeometry(QRect(QPoint(0, 0), contentView()->size()));
    m_certificationWebView->widget()->show();
    // Raised after the web view widget is shown, so the indicator sits above the page.
    m_waitAIView->raise();
}

VTCertificationViewController::~VTCertificationViewController()
{
    m_telRequest.cancel();
    // The page goes before the widgets around it.
    m_certificationWebView.reset();
}

void VTCertificationViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const ModelManager *store = ModelManager::sharedInstance();
    // The stored dictionary is used only when the store and its dictionary exist and the
    // dictionary has at least one entry. An empty one falls through to the request.
    if (store && store->companyDic() && !store->companyDic()->isEmpty()) {
        m_telPromotionDictionary = *store->companyDic();
        loadPage();
        return;
    }
    m_telRequest.issue(this, NetURL::VantaGetTelPromotionWithId(KVConfig::vantaIdText()),
                       &VTCertificationViewController::RequestDiFinish, &VTCertificationViewController::RequestDidFail);
}

void VTCertificationViewController::viewWillAppear()
{
    BaseViewController::viewWillAppear();
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void VTCertificationViewController::RequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    const QJsonValue value = root.toObject().value(QLatin1String("value"));
    // An undefined root, a null "value" or a root without entries resets the dictionary to empty.
    // The page is still loaded, with an empty identifier.
    if (!root.isUndefined() && !CommUtils::isJsonNull(value) && CommUtils::hasEntries(root))
        m_telPromotionDictionary = value.toObject();
    else
        m_telPromotionDictionary = QJsonObject();
    loadPage();
}

void VTCertificationViewController::RequestDidFail(HttpRequest *) { }

void VTCertificationViewController::loadPage()
{
    // An empty dictionary gives an empty identifier. Otherwise the "docidcn" entry goes through
    // CommUtils::strEmptyReturn.
    const QString docIden = m_telPromotionDictionary.isEmpty()
        ? QStringLiteral("")
        : CommUtils::strEmptyReturn(m_telPromotionDictionary.value(QLatin1String("docidcn")));
    // The URL is recorded even without a web view, so loadedUrl still reports it.
    m_loadedUrl = NetURL::VantaGetEnterpriseCertification(docIden);
    if (!m_certificationWebView)
        return;
    m_certificationWebView->loadUrl(m_loadedUrl);
}

void VTCertificationViewController::webViewDidStartLoad()
{
    // Raised on every load start so the indicator stays above the web view widget.
    m_waitAIView->raise();
    m_waitAIView->startAnimating();
}

void VTCertificationViewController::webViewDidFinishLoad()
{
    m_waitAIView->stopAnimating();
}

void VTCertificationViewController::webViewDidFailLoadWithError(const QString &description)
{
    qCDebug(lcWeb).noquote() << "certification page failed:" << description;
    m_waitAIView->stopAnimating();
}

void VTCertificationViewController::btnIsPressend()
{
    showLeftViewController();
}

void VTCertificationViewController::placeBadge()
{
    QLabel *label = titleLabel();
    // The text width is capped at the label width because fitTitle elides longer titles. With the
    // label at x 48, width 200 and text 120 wide, x = 48 + 160 + 6 = 214, which is 6 px past the
    // end of the centred text.
    const int textWidth = std::min(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    const int x = label->x() + (label->width() + textWidth) / 2 + 6;
    // The badge is kept clear of the right bar button and centred vertically on the bar.
    m_badge->move(std::min(x, titleBar()->width() - kBarButtonWidth - CertificationBadge::kSize),
                  (titleBar()->height() - CertificationBadge::kSize) / 2);
    m_badge->raise();
}

void VTCertificationViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_certificationWebView && m_certificationWebView->widget())
        m_certificationWebView->widget()->setGeometry(QRect(QPoint(0, 0), contentView()->size()));
    // The indicator is centred on the whole screen, title bar included, not on the content view.
    m_waitAIView->move((width() - m_waitAIView->width()) / 2, (height() - m_waitAIView->height()) / 2);
    placeBadge();
}
