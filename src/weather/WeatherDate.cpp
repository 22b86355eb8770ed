/*
 * Builds and formats the later days' dates. showDateFromString parses "y-M-d" to UTC midnight and
 * adds an offset. computeDate and changeWeekFormat turn the result into a weekday name, and
 * dateStringFromFormatter into a "年月日" text.
 */
#include "weather/WeatherDate.h"

#include <QRegularExpression>
#include <QTimeZone>

QDateTime WeatherDate::showDateFromString(const QString &text, qint64 seconds)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return QDateTime();
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return QDateTime();
    // "2013-12-31" with 86400 seconds gives 2014-01-01 00:00 UTC, so month and year roll over.
    return QDateTime(date, QTime(0, 0), QTimeZone::utc()).addSecs(seconds);
}

QStringList WeatherDate::computeDate(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate day = date.date();
    // Qt counts Monday as 1 and Sunday as 7.
    const int weekday = day.dayOfWeek() % 7 + 1;
    // The % 7 + 1 maps Sunday 7 to 1, Monday 1 to 2 and Saturday 6 to 7.
    return {QString::number(weekday), QString::number(day.year()), QString::number(day.month()),
            QString::number(day.day())};
}

QString WeatherDate::changeWeekFormat(int weekday)
{
    static const char *const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    if (weekday < 1 || weekday > 7)
        return QString();
    // Index 0 holds "星期日", so weekday 1 maps to it.
    return QString::fromUtf8(names[weekday - 1]);
}

QString WeatherDate::dateStringFromFormatter(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    const QString text = date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    if (text.size() <= 10)
        return QString();
    // The first ten characters are the zero-padded "yyyy-MM-dd", giving "2014年01月01日".
    const QStringList parts = text.left(10).split(QLatin1Char('-'));
    if (parts.size() < 3)
        return QString();
    return QStringLiteral("%1年%2月%3日").arg(parts.at(0), parts.at(1), parts.at(2));
}
