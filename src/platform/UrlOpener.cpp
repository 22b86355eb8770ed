#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {
bool g_recordOnly = false;
QList<QUrl> g_opened;
}

bool UrlOpener::canOpen(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("tel"));
}

bool UrlOpener::openURL(const QUrl &url)
{
    if (!canOpen(url))
        return false;
    g_opened.append(url);
    if (g_recordOnly)
        return true;
    return QDesktopServices::openUrl(url);
}

bool UrlOpener::openLocalFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    g_opened.append(url);
    if (g_recordOnly)
        return true;
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setRecordOnly(bool on)
{
    g_recordOnly = on;
}
QList<QUrl> UrlOpener::opened()
{
    return g_opened;
}
void UrlOpener::clearOpened()
{
    g_opened.clear();
}
