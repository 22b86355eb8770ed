#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Dates of the forecast's later days, worked out from the feed's date of today.
class WeatherDate
{
public:
    static constexpr int kDaySeconds = 86400;

    // The "y-M-d" date (one or two digits for month and day) at midnight GMT,
    // plus seconds; an invalid date when the text is no such date.
    static QDateTime showDateFromString(const QString &text, qint64 seconds);
    // [weekday, year, month, day] as decimal texts, weekday 1 Sunday .. 7
    // Saturday; empty for an invalid date. Read in the date's own time zone,
    // so a date made by showDateFromString keeps its calendar day wherever the
    // device is.
    static QStringList computeDate(const QDateTime &date);
    // "星期日" .. "星期六" for 1 .. 7; a null text for any other number.
    static QString changeWeekFormat(int weekday);
    // "2013年05月07日" from the date's standard text form
    // ("2013-05-07 00:00:00 +0000", in GMT); a null text for an invalid date.
    static QString dateStringFromFormatter(const QDateTime &date);
};
