#pragma once

#include <QList>
#include <QUrl>

// Opens an address in the system: calls, directions pages, links. Only http,
// https and tel are ever handed on; anything else is refused. Files the app
// wrote itself (a calendar entry) open through openLocalFile.
class UrlOpener
{
public:
    static bool openURL(const QUrl &url);
    static bool canOpen(const QUrl &url);
    // An existing regular file, handed to the system's viewer for its type.
    static bool openLocalFile(const QString &path);

    // Tests record instead of opening.
    static void setRecordOnly(bool on);
    static QList<QUrl> opened();
    static void clearOpened();
};
