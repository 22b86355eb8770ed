/*
 * Loads the web engine module on the first create() and asks it for views. resolveCreate tries the
 * configured path first and then the executable's directory. It keeps the first library that loads
 * and exports the entry symbol, and it caches the resulting function pointer in a static.
 */
#include "platform/WebView.h"

#include "platform/LogCategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// This path is read only while no factory has been found; afterwards it only changes what
// modulePath reports when no library is held.
QString &configuredPath()
{
    static QString path;
    return path;
}

QLibrary *&library()
{
    static QLibrary *lib = nullptr;
    return lib;
}

LumenarWebViewCreate resolveCreate()
{
    static LumenarWebViewCreate create = nullptr;
    // Only success is cached: after a failed search, each create() searches and logs again.
    if (create)
        return create;
    QStringList candidates;
    if (!configuredPath().isEmpty())
        candidates << configuredPath();
    // The executable's directory needs an application object; without one only the configured path
    // is tried.
    if (QCoreApplication::instance())
        candidates
            << QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(WebView::kModuleFileName));
    for (const QString &candidate : std::as_const(candidates)) {
        if (!QFileInfo::exists(candidate))
            continue;
        auto *lib = new QLibrary(candidate);
        // The module stays loaded for the rest of the run.
        lib->setLoadHints(QLibrary::PreventUnloadHint);
        if (!lib->load()) {
            qCWarning(lcWeb).noquote() << "web view module" << candidate << "failed to load:" << lib->errorString();
            delete lib;
            continue;
        }
        create = reinterpret_cast<LumenarWebViewCreate>(lib->resolve(WebView::kCreateSymbol));
        if (!create) {
            qCWarning(lcWeb).noquote() << "web view module" << candidate << "has no" << WebView::kCreateSymbol;
            // A module that loads but lacks the entry point is released, and the next candidate is
            // tried.
            lib->unload();
            delete lib;
            continue;
        }
        // The library is kept for the rest of the run, so modulePath and isEngineLoaded can report
        // on it.
        library() = lib;
        return create;
    }
    qCWarning(lcWeb).noquote() << "no web view module found among" << candidates;
    return nullptr;
}

} // namespace

std::unique_ptr<WebView> WebView::create(QWidget *parent)
{
    LumenarWebViewCreate make = resolveCreate();
    // The entry point may itself return null, which reaches the caller as an empty pointer.
    return std::unique_ptr<WebView>(make ? make(parent) : nullptr);
}

void WebView::setModulePath(const QString &path)
{
    configuredPath() = path;
}

QString WebView::modulePath()
{
    return library() ? library()->fileName() : configuredPath();
}

bool WebView::isEngineLoaded()
{
    return library() && library()->isLoaded();
}
