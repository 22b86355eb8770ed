/*
 * Decides which addresses leave the app and hands them to the desktop, with file-level globals
 * holding the test mode, the record of handed-on addresses and the notice callback. openURL
 * accepts only what canOpen allows and then calls handOn; refusals from either step are logged and
 * reported through refused. openLocalFile skips the scheme check and gives no notice.
 */
#include "platform/UrlOpener.h"

#include "platform/LogCategories.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {
bool g_recordOnly = false;
bool g_desktopAccepts = true;
// Every handed-on address is recorded in live use as well as in tests, and the list grows until
// clearOpened.
QList<QUrl> g_opened;
UrlOpener::NoticeHandler g_notice;

bool isOneOf(const QString &scheme, std::initializer_list<const char *> schemes)
{
    for (const char *s : schemes)
        if (scheme == QLatin1String(s))
            return true;
    return false;
}

// The desktop's answer (or the recorded one in tests).
bool handOn(const QUrl &url)
{
    // The address is recorded before the desktop answers, so addresses the desktop turns down are
    // recorded too.
    g_opened.append(url);
    if (g_recordOnly)
        return g_desktopAccepts;
    return QDesktopServices::openUrl(url);
}

void refused(const QUrl &url, const QString &notice)
{
    // The address is cut to 200 characters so one long address cannot flood the log.
    qCWarning(lcLinks).noquote() << "address not opened:" << url.toDisplayString().left(200);
    if (g_notice)
        g_notice(notice);
}
} // namespace

bool UrlOpener::canOpen(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // Pages need a host to go to.
    if (isOneOf(scheme, {"http", "https"}))
        return !url.host().isEmpty();
    // A call, a mail or a message needs someone to reach (in "tel://" form
    // the number sits where a host would).
    if (isOneOf(scheme, {"tel", "mailto", "sms"}))
        return !url.host().isEmpty() || !url.path().isEmpty();
    return false;
}

QUrl UrlOpener::telURL(const QString &number)
{
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // The number goes into the path, so an empty or all-blank number leaves an address canOpen
    // refuses.
    url.setPath(number.trimmed());
    return url;
}

bool UrlOpener::openURL(const QUrl &url)
{
    return openURL(url, QString::fromUtf8(kRefusedNotice));
}

bool UrlOpener::openURL(const QUrl &url, const QString &refusedNotice)
{
    if (!canOpen(url) || !handOn(url)) {
        refused(url, refusedNotice);
        return false;
    }
    return true;
}

bool UrlOpener::openLocalFile(const QString &path)
{
    const QFileInfo info(path);
    // Missing files and directories return false without a notice.
    if (path.isEmpty() || !info.isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    g_opened.append(url);
    // Test mode reports success regardless of desktopAccepts.
    if (g_recordOnly)
        return true;
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setNoticeHandler(NoticeHandler handler)
{
    g_notice = std::move(handler);
}

void UrlOpener::setRecordOnly(bool on, bool desktopAccepts)
{
    g_recordOnly = on;
    g_desktopAccepts = desktopAccepts;
}
QList<QUrl> UrlOpener::opened()
{
    return g_opened;
}
void UrlOpener::clearOpened()
{
    g_opened.clear();
}
