/*
 * Resolves the app's folders under one home, chosen on first use from defaultHome unless setHome
 * came first. Every call to a folder accessor creates the folder before returning its path, so
 * callers can write into it at once. Resource paths are only joined, never created.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString g_home;
QString g_resources = QStringLiteral(":/resources");

QString ensured(const QString &path)
{
    // The result of mkpath is ignored; the path is returned even if it could not be created.
    QDir().mkpath(path);
    return path;
}
}

void AppPaths::setHome(const QString &dir)
{
    // A relative dir is made absolute against the current working directory.
    g_home = QDir(dir).absolutePath();
    QDir().mkpath(g_home);
}

QString AppPaths::home()
{
    if (g_home.isEmpty())
        setHome(defaultHome());
    return g_home;
}

QString AppPaths::documentsDir()
{
    return ensured(home() + QStringLiteral("/Documents"));
}
QString AppPaths::cachesDir()
{
    return ensured(home() + QStringLiteral("/Library/Caches"));
}
QString AppPaths::preferencesDir()
{
    return ensured(home() + QStringLiteral("/Library/Preferences"));
}

namespace {
QString appendedTo(const QString &dir, const QString &name)
{
    // An empty name yields a null QString rather than the folder itself.
    if (name.isEmpty())
        return QString();
    return dir + QLatin1Char('/') + name;
}
} // namespace

QString AppPaths::documentPath(const QString &name)
{
    return appendedTo(documentsDir(), name);
}
QString AppPaths::cachePath(const QString &name)
{
    return appendedTo(cachesDir(), name);
}
QString AppPaths::filePath(const QString &name)
{
    return documentPath(name);
}

void AppPaths::setResourcesDir(const QString &dir)
{
    g_resources = dir;
}
QString AppPaths::resourcesDir()
{
    return g_resources;
}

QString AppPaths::resourcePath(const QString &name)
{
    // Unlike documentPath, an empty name here yields "<resources>/".
    return g_resources + QLatin1Char('/') + name;
}

QString AppPaths::defaultHome()
{
    const QString env = qEnvironmentVariable("LUMENAR_HOME");
    if (!env.isEmpty())
        return env;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // writableLocation returns an empty string when the platform has no such location.
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.lumenar");
    return dir;
}
