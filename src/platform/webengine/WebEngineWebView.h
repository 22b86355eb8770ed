#pragma once

#include "platform/WebView.h"

#include <QPointer>
#include <QSet>

class QWebEngineView;

// The web view on QtWebEngine. Built into its own module so the engine is
// loaded only when the first page opens.
class WebEngineWebView : public WebView
{
public:
    explicit WebEngineWebView(QWidget *parent);
    ~WebEngineWebView() override;

    QWidget *widget() const override;
    void loadUrl(const QUrl &url) override;
    void loadHtml(const QString &html, const QUrl &baseUrl) override;
    QUrl url() const override;
    void setScalesPageToFit(bool fit) override;
    void runJavaScript(const QString &script, std::function<void(const QString &)> done) override;

private:
    class Page;
    void fitWidth();
    QPointer<QWebEngineView> m_view;
    bool m_fit = true;
    // Navigations the owner refused whose end the engine has yet to report.
    QSet<QUrl> m_refused;
};
