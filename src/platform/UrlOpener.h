#pragma once

#include <QList>
#include <QUrl>

// Opens an address in the system: calls, directions pages, links. Only http,
// https and tel are ever handed on; anything else is refused.
class UrlOpener
{
public:
    static bool openURL(const QUrl &url);
    static bool canOpen(const QUrl &url);

    // Tests record instead of opening.
    static void setRecordOnly(bool on);
    static QList<QUrl> opened();
    static void clearOpened();
};
