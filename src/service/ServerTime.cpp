#include "service/ServerTime.h"

#include "service/JsonValues.h"
#include "util/DateText.h"

#include <QDateTime>
#include <QtMath>
#include <cmath>

QString ServerTime::text(const QJsonValue &value)
{
    // Beyond this the time is no date a list can show; such values are
    // clamped rather than overflowing the conversion.
    constexpr double kMaxSeconds = 253402300799.0; // 9999-12-31 23:59:59 UTC
    double seconds = JsonValues::doubleValue(value);
    if (!std::isfinite(seconds))
        seconds = 0;
    seconds = qBound(-kMaxSeconds, seconds, kMaxSeconds);
    return DateText::timeChangetoStr(QDateTime::fromMSecsSinceEpoch(qint64(std::floor(seconds * 1000.0)), Qt::UTC));
}
