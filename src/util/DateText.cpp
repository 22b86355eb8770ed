/*
 * Turns the services' local timestamps into minutes, hours or days ago, and writes dates back in
 * that format. The one-argument form measures against the current clock; the other takes the
 * reference time.
 */
#include "util/DateText.h"

#include <QTimeZone>

namespace {

// Whole part of a number as printed by "%f" with the point and six
// decimals cut off.
QString truncatedNumber(double v)
{
    // "%f" always writes six decimals, so dropping seven characters leaves the whole part: 2.75
    // gives "2.750000", then "2".
    const QString text = QString::asprintf("%f", v);
    return text.left(text.size() - 7);
}

} // namespace

QString DateText::intervalSinceNow(const QString &dateText)
{
    return intervalSinceNow(dateText, QDateTime::currentDateTime());
}

QString DateText::intervalSinceNow(const QString &dateText, const QDateTime &now)
{
    QDateTime then = QDateTime::fromString(dateText, QLatin1String(kDateFormat));
    // Unparsable text counts as the epoch, so it reads as many days ago.
    if (!then.isValid())
        then = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    const double d = double(now.toMSecsSinceEpoch() - then.toMSecsSinceEpoch()) / 1000.0;
    const double hours = d / 3600.0;
    const double days = d / 86400.0;

    QString result;
    if (hours < 1) {
        // A future time gives a negative value that stays here: -30 s gives "-0", then "0".
        QString minutes = truncatedNumber(d / 60.0);
        minutes.replace(QLatin1String("-0"), QLatin1String("0"));
        result = QStringLiteral("%1分钟前").arg(minutes);
    } else {
        result = QStringLiteral("");
    }
    if (hours > 1 && days < 1)
        result = QStringLiteral("%1小时前").arg(truncatedNumber(hours));
    if (days > 1)
        result = QStringLiteral("%1天前").arg(truncatedNumber(days));
    return result;
}

QString DateText::timeChangetoStr(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    return date.toLocalTime().toString(QLatin1String(kDateFormat));
}
