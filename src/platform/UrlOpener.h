#pragma once

#include <QList>
#include <QUrl>

#include <functional>

// Opens an address in the system: calls, directions pages, links. The one
// place that decides what may leave the app: http and https pages with a
// host, and tel, mailto and sms addresses; file:, javascript:, data: and
// every other scheme (or none) are refused. A refusal, and an address the
// desktop cannot open, is told to the user through the notice handler.
// Files the app wrote itself (a calendar entry) open through openLocalFile.
class UrlOpener
{
public:
    static constexpr const char *kRefusedNotice = "无法打开该链接";

    // True when the address was handed to the system and it took it.
    static bool openURL(const QUrl &url);
    // The same, telling a refusal with the caller's own text (a call the
    // device cannot place says so, not that a link failed).
    static bool openURL(const QUrl &url, const QString &refusedNotice);
    // The address is of a kind the app hands on.
    static bool canOpen(const QUrl &url);
    // The address that calls a number: "tel:" and the number as written. In
    // the "tel://" form the number would be a host name, and an all-digit one
    // such as 95511 would be read as the IPv4 address 0.1.117.7.
    static QUrl telURL(const QString &number);
    // An existing regular file, handed to the system's viewer for its type.
    static bool openLocalFile(const QString &path);

    // Shows a notice text to the user (the running application installs it).
    using NoticeHandler = std::function<void(const QString &text)>;
    static void setNoticeHandler(NoticeHandler handler);

    // Tests record instead of opening; desktopAccepts is then the system's
    // answer to an address it is handed.
    static void setRecordOnly(bool on, bool desktopAccepts = true);
    static QList<QUrl> opened();
    static void clearOpened();
};
