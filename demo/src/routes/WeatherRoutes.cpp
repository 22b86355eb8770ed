// The public weather feed: /data/<city code>.html answers {"weatherinfo": {...}} from
// weather/<city code>.json. A file without "date_y" gets today's date and weekday, so
// the sample forecast always starts today.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

#include <QDate>

namespace {

// Forecasts change a few times a day; let clients keep one for ten minutes.
constexpr int kForecastMaxAge = 600;

QString weekdayName(int dayOfWeek)
{
    static const char *const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return QString::fromUtf8(names[(dayOfWeek - 1) % 7]);
}

DemoReply forecast(const DemoRequest &request, DemoContext &context)
{
    const QString code = request.pathArgs().value(0);
    const QJsonObject document = context.data().object(QStringLiteral("weather/%1.json").arg(code));
    QJsonObject info = document.value(QStringLiteral("weatherinfo")).toObject();
    if (info.isEmpty())
        return DemoReply::notFound();
    if (!info.contains(QStringLiteral("date_y"))) {
        const QDate today = QDate::currentDate();
        info.insert(QStringLiteral("date_y"),
                    QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
        info.insert(QStringLiteral("week"), weekdayName(today.dayOfWeek()));
    }
    QJsonObject answer = document;
    answer.insert(QStringLiteral("weatherinfo"), info);
    return DemoReply::json(answer);
}

} // namespace

DEMO_ROUTES(WeatherRoutes)
{
    router.pathPattern(QStringLiteral("/data/([0-9]{5,12})\\.html"), &forecast).maxAge(kForecastMaxAge);
}
