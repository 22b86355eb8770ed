#pragma once

#include <QString>

// What a screen shows when one of its requests fails: the network check (its
// own alert when there is no network), and with it the notice
// "网络数据请求失败！".
class RequestFailure
{
public:
    static constexpr const char *kMessage = "网络数据请求失败！";

    enum class Notice {
        WhenOffline, // the standard form: the notice joins the no-network alert
        WhenOnline,  // with no network the alert alone; else the notice
    };

    // Runs the check, shows what the form asks for; returns the check's answer.
    static bool report(Notice notice = Notice::WhenOffline);
    static QString message() { return QString::fromUtf8(kMessage); }
};
