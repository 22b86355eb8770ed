#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

// A web page in a widget: load an address or HTML, report the start, end and
// failure of a load, and ask before following a navigation.
//
// The engine behind it (QtWebEngine) is large and is loaded only when the
// first page opens: create() loads the module "liblumenar_webengine.so" from
// next to the executable (or from setModulePath()) and asks it for a view.
// Nothing of the engine is mapped into the process before that.
//
// This class is header-only on purpose: the module implements it without
// linking the client's core library.
class WebView
{
public:
    enum class NavigationType {
        LinkClicked,
        Other
    };

    using Callback = std::function<void()>;
    using FailCallback = std::function<void(const QString &description)>;
    // True to follow the navigation, false to refuse it.
    using Decider = std::function<bool(const QUrl &url, NavigationType type)>;

    virtual ~WebView() = default;

    // The view's widget, a child of the parent given to create().
    virtual QWidget *widget() const = 0;
    virtual void loadUrl(const QUrl &url) = 0;
    virtual void loadHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual QUrl url() const = 0;
    // Fits the page's width into the view.
    virtual void setScalesPageToFit(bool fit) = 0;
    // Runs a script in the page; the result's text (empty for none) goes to done.
    virtual void runJavaScript(const QString &script, std::function<void(const QString &)> done = {}) = 0;

    void setLoadStarted(Callback callback) { m_started = std::move(callback); }
    void setLoadFinished(Callback callback) { m_finished = std::move(callback); }
    void setLoadFailed(FailCallback callback) { m_failed = std::move(callback); }
    void setNavigationDecider(Decider decider) { m_decider = std::move(decider); }

    // For the implementation: the moments to report.
    void notifyStarted()
    {
        if (m_started)
            m_started();
    }
    void notifyFinished()
    {
        if (m_finished)
            m_finished();
    }
    void notifyFailed(const QString &description)
    {
        if (m_failed)
            m_failed(description);
    }
    bool shouldStartLoad(const QUrl &url, NavigationType type) const { return !m_decider || m_decider(url, type); }

    // A new view inside parent, or null when the engine cannot be loaded.
    static std::unique_ptr<WebView> create(QWidget *parent);
    // Where the module is looked for first (tests point at their build).
    static void setModulePath(const QString &path);
    static QString modulePath();
    // Whether the module has been loaded into the process.
    static bool isEngineLoaded();
    // The module's file name; the symbol it exports.
    static constexpr const char *kModuleFileName = "liblumenar_webengine.so";
    static constexpr const char *kCreateSymbol = "lumenar_webview_create";

private:
    Callback m_started;
    Callback m_finished;
    FailCallback m_failed;
    Decider m_decider;
};

// The module's entry point: a new view inside parent.
using LumenarWebViewCreate = WebView *(*)(QWidget *parent);
