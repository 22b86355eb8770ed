#include "platform/webengine/WebEngineWebView.h"

#include <QResizeEvent>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Asks the owner before every navigation.
class WebEngineWebView::Page : public QWebEnginePage
{
public:
    Page(WebEngineWebView *owner, QObject *parent)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(isMainFrame)
        return m_owner->shouldStartLoad(url, type == NavigationTypeLinkClicked ? WebView::NavigationType::LinkClicked
                                                                              : WebView::NavigationType::Other);
    }

private:
    WebEngineWebView *m_owner;
};

WebEngineWebView::WebEngineWebView(QWidget *parent)
    : m_view(new QWebEngineView(parent))
{
    m_view->setObjectName(QStringLiteral("rWebView"));
    auto *page = new Page(this, m_view);
    // A phone page: no desktop scroll bars along its edge.
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_view->setPage(page);
    QObject::connect(page, &QWebEnginePage::loadStarted, m_view, [this] { notifyStarted(); });
    QObject::connect(page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
        if (ok) {
            fitWidth();
            notifyFinished();
        }
        else
            notifyFailed(QStringLiteral("load failed"));
    });
}

WebEngineWebView::~WebEngineWebView()
{
    if (m_view) {
        m_view->page()->disconnect(m_view);
        delete m_view;
    }
}

QWidget *WebEngineWebView::widget() const
{
    return m_view;
}

void WebEngineWebView::loadUrl(const QUrl &url)
{
    m_view->load(url);
}

void WebEngineWebView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    m_view->setHtml(html, baseUrl);
}

QUrl WebEngineWebView::url() const
{
    return m_view ? m_view->url() : QUrl();
}

void WebEngineWebView::setScalesPageToFit(bool fit)
{
    m_fit = fit;
    if (!fit && m_view)
        m_view->setZoomFactor(1.0);
}

void WebEngineWebView::fitWidth()
{
    if (!m_fit || !m_view)
        return;
    // A page wider than the view is zoomed out until its width fits.
    QPointer<QWebEngineView> view = m_view;
    m_view->page()->runJavaScript(QStringLiteral("document.documentElement.scrollWidth"), [view](const QVariant &w) {
        const double pageWidth = w.toDouble() * (view ? view->zoomFactor() : 1.0);
        if (view && pageWidth > view->width() + 1)
            view->setZoomFactor(qBound(0.25, view->width() / pageWidth, 1.0));
    });
}

void WebEngineWebView::runJavaScript(const QString &script, std::function<void(const QString &)> done)
{
    m_view->page()->runJavaScript(script, [done](const QVariant &result) {
        if (done)
            done(result.toString());
    });
}

extern "C" Q_DECL_EXPORT WebView *lumenar_webview_create(QWidget *parent)
{
    return new WebEngineWebView(parent);
}
