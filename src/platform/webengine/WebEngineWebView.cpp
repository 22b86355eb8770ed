/*
 * Puts a QWebEngineView behind the WebView interface. A private page subclass passes every
 * navigation request to the owner's shouldStartLoad and records the URLs it refuses. The
 * loadingChanged handler turns the engine's load states into started, finished or failed
 * notifications, and a refused URL that ends stopped or failed counts as finished. After each
 * successful load, when fitting is on, a script reads the page width and the zoom is lowered until
 * the page fits. A C-linkage factory creates instances.
 */
#include "platform/webengine/WebEngineWebView.h"

#include <QResizeEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Asks the owner before every navigation.
class WebEngineWebView::Page : public QWebEnginePage
{
public:
    Page(WebEngineWebView *owner, QObject *parent)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent),
          m_owner(owner)
    {
    }

protected:
    // Only a link click is reported as LinkClicked; every other engine navigation type is passed
    // on as Other.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(isMainFrame)
        const bool accepted = m_owner->shouldStartLoad(
            url,
            type == NavigationTypeLinkClicked ? WebView::NavigationType::LinkClicked : WebView::NavigationType::Other);
        // The refused URL is recorded so the stopped or failed report that follows can be turned
        // into a finished load.
        if (!accepted)
            m_owner->m_refused.insert(url);
        return accepted;
    }

private:
    WebEngineWebView *m_owner;
};

WebEngineWebView::WebEngineWebView(QWidget *parent)
    : m_view(new QWebEngineView(parent))
{
    m_view->setObjectName(QStringLiteral("rWebView"));
    // The page is parented to the view, so it is deleted along with it.
    auto *page = new Page(this, m_view);
    // A phone page: no desktop scroll bars along its edge.
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_view->setPage(page);
    // A navigation the owner refused still starts and then ends unloaded in
    // the engine's reports; the page in view stays as it was, so that end is
    // reported as a finished load, not a failure.
    QObject::connect(page, &QWebEnginePage::loadingChanged, m_view, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus: notifyStarted(); break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            // A success also clears any stale refusal of the same URL, so a later real failure of
            // it is not mistaken for one.
            m_refused.remove(info.url());
            fitWidth();
            notifyFinished();
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // remove() is true only for a recorded refusal and consumes it, so each refusal masks
            // just one ending.
            if (m_refused.remove(info.url()))
                notifyFinished();
            else
                notifyFailed(info.errorString().isEmpty() ? QStringLiteral("load failed") : info.errorString());
            break;
        }
    });
}

WebEngineWebView::~WebEngineWebView()
{
    // m_view is a QPointer, so it is null if the parent widget has already deleted the view, and
    // no second delete happens.
    if (m_view) {
        // Deleting the view deletes the page; cutting the page's connections to the view first
        // keeps the handler, which captures this, from running during that teardown.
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
    // Turning fitting off resets the zoom to 1.0. Turning it on takes effect at the next
    // successful load.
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
        // scrollWidth times the current zoom gives the width on screen. For example, 980 at zoom
        // 1.0 in a 360-wide view exceeds 361, so zoom becomes 360/980 ≈ 0.37. For 1600 it would be
        // 0.225, which is raised to the 0.25 floor.
        const double pageWidth = w.toDouble() * (view ? view->zoomFactor() : 1.0);
        if (view && pageWidth > view->width() + 1)
            view->setZoomFactor(qBound(0.25, view->width() / pageWidth, 1.0));
    });
}

void WebEngineWebView::runJavaScript(const QString &script, std::function<void(const QString &)> done)
{
    // done may be empty; any result is handed over as a string.
    m_view->page()->runJavaScript(script, [done](const QVariant &result) {
        if (done)
            done(result.toString());
    });
}

// C linkage gives the factory an unmangled name, so it can be looked up in the separately loaded
// module.
extern "C" Q_DECL_EXPORT WebView *lumenar_webview_create(QWidget *parent)
{
    return new WebEngineWebView(parent);
}
