#pragma once

#include "app/BaseViewController.h"
#include "content/ArticleImageVew.h"
#include "platform/WebView.h"
#include "service/RequestSlot.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class ActivityIndicatorView;
class HttpRequest;

// The article reader: one article of a group of article references, shown as
// the page the content host renders. Tapping a picture of the platform's
// image hosts opens it enlarged in an overlay instead of following the link.
//
// group: {"vantaId", "articleId"} entries; currentIdex: the one shown; style
// (how the reader was opened):
//   0 an article list        title "文章信息", back button
//   1 the current promotions "最新优惠",      back button
//   2 the past promotions    "往期优惠",      back button
//   3 a menu entry/start-up  title set by the opener, menu button
// The back button pops the reader and leaves the container with pan type 0
// (style 0) or 1 (styles 1, 2).
class RWebViewController : public BaseViewController
{
    Q_OBJECT
public:
    enum Style {
        StyleArticleList = 0,
        StyleOffer = 1,
        StyleOldOffer = 2,
        StyleModule = 3
    };

    RWebViewController(const QList<QVariantMap> &group, int currentIdex, int style, QWidget *parent = nullptr);
    ~RWebViewController() override;

    QList<QVariantMap> group() const { return m_group; }
    int currentIndex() const { return m_currentIndex; }
    int style() const { return m_style; }
    QUrl currentUrl() const { return m_currentUrl; }
    WebView *rWebView() const { return m_rWebView.get(); }
    ArticleImageVew *articleView() const { return m_articleView; }
    ActivityIndicatorView *waitAIView() const { return m_waitAIView; }
    HttpRequest *imageRequest() const { return m_imageRequest.get(); }

    // The notice shown when the web view module cannot be loaded.
    static inline const QString kNoPageNotice = QStringLiteral("文章页面无法打开");

    // Title of a style (3 has none of its own).
    static QString titleForStyle(int style);
    // A link to a "jpg" or "png" (exact, lower case) on a host one of whose
    // labels is the setting IMAGE_HOST_LABEL ("korvel").
    static bool isPlatformImageLink(const QUrl &url);
    // The larger picture: the last path component "name.ext" becomes
    // "name_s.ext" in the same directory.
    static QUrl largeImageUrl(const QUrl &url);

    void viewWillAppear() override;

    // Web view delegate.
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void webViewDidFailLoadWithError(const QString &description);
    bool shouldStartLoadWithRequest(const QUrl &url, WebView::NavigationType navigationType);

public Q_SLOTS:
    void btnIsPressend() override;
    void backBtnPressed() override;
    // The larger picture's download.
    void RequestDiFinish(HttpRequest *request);
    void RequestDidFail(HttpRequest *request);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void openPicture(const QUrl &link);
    void leftButtonPressed();

    QList<QVariantMap> m_group;
    int m_currentIndex = 0;
    int m_style = 0;
    QUrl m_currentUrl;
    std::unique_ptr<WebView> m_rWebView;
    QPointer<ArticleImageVew> m_articleView;
    ActivityIndicatorView *m_waitAIView = nullptr;
    RequestSlot m_imageRequest;
};
