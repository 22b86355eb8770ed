#pragma once

#include <QDateTime>
#include <QString>

// The dates the screens show: the services' "yyyy-MM-dd HH:mm:ss" local
// times and how long ago one was.
class DateText
{
public:
    static constexpr const char *kDateFormat = "yyyy-MM-dd HH:mm:ss";

    // "N分钟前" / "N小时前" / "N天前" for a "yyyy-MM-dd HH:mm:ss" local time.
    static QString intervalSinceNow(const QString &dateText);
    static QString intervalSinceNow(const QString &dateText, const QDateTime &now);
    // The date in local time as kDateFormat writes it; null for an invalid date.
    static QString timeChangetoStr(const QDateTime &date);
};
