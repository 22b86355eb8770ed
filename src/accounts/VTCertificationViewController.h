#pragma once

#include "app/BaseViewController.h"
#include "platform/WebView.h"
#include "service/RequestSlot.h"

#include <QJsonObject>
#include <QUrl>
#include <memory>

class ActivityIndicatorView;
class CertificationBadge;
class HttpRequest;

// The enterprise's certification page from the certification service, by
// the document identifier of the enterprise's profile.
class VTCertificationViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The notice shown when the web view module cannot be loaded.
    static inline const QString kNoPageNotice = QStringLiteral("认证页面无法打开");

    // Titled with the session's Category_Name (the menu's name for the
    // module, taken when the menu was read).
    explicit VTCertificationViewController(QWidget *parent = nullptr);
    ~VTCertificationViewController() override;

    WebView *certificationWebView() const { return m_certificationWebView.get(); }
    ActivityIndicatorView *waitAIView() const { return m_waitAIView; }
    CertificationBadge *badge() const { return m_badge; }
    QJsonObject telPromotionDictionary() const { return m_telPromotionDictionary; }
    HttpRequest *telRequest() const { return m_telRequest.get(); }
    // The address the page was loaded from (empty before a load).
    QUrl loadedUrl() const { return m_loadedUrl; }

    void viewDidLoad() override;
    void viewWillAppear() override;
    void loadPage();

    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void webViewDidFailLoadWithError(const QString &description);

public Q_SLOTS:
    void btnIsPressend() override;
    void RequestDiFinish(HttpRequest *request);
    void RequestDidFail(HttpRequest *request);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBadge();

    std::unique_ptr<WebView> m_certificationWebView;
    ActivityIndicatorView *m_waitAIView = nullptr;
    CertificationBadge *m_badge = nullptr;
    QJsonObject m_telPromotionDictionary;
    QUrl m_loadedUrl;
    RequestSlot m_telRequest;
};
