// The public weather feed and the plate-number restriction.
//
// /data/<city code>.html answers {"weatherinfo": {...}} for every station of
// weather/stations.json: today's date and weekday, and three days of weather,
// temperatures and wind drawn from the station's climate (weather/climates.json)
// for the month. The draw depends on the station and the date only, so a forecast
// stays the same all day and changes from one day to the next.
//
// m=app_car&a=get_plate_rule answers the restricted tail numbers of today and
// tomorrow for the cities of weather/plate_rules.json (working days only) and
// "citytype" 0 elsewhere.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

#include <QCryptographicHash>
#include <QDate>
#include <QJsonArray>
#include <QtEndian>

namespace {

// Forecasts change a few times a day; let clients keep one for ten minutes.
constexpr int kForecastMaxAge = 600;
constexpr int kForecastDays = 3;

constexpr const char *kStationsFile = "weather/stations.json";
constexpr const char *kClimatesFile = "weather/climates.json";
constexpr const char *kPlateRulesFile = "weather/plate_rules.json";

QString weekdayName(int dayOfWeek)
{
    static const char *const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return QString::fromUtf8(names[(dayOfWeek - 1) % 7]);
}

// A stable number for one station, one day and one purpose.
quint32 draw(const QString &code, const QDate &date, const char *purpose)
{
    const QByteArray key = code.toUtf8() + '/' + date.toString(Qt::ISODate).toLatin1() + '/' + purpose;
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Md5);
    return qFromBigEndian<quint32>(digest.constData());
}

QString pick(const QJsonArray &choices, quint32 number)
{
    return choices.isEmpty() ? QString() : choices.at(int(number % quint32(choices.size()))).toString();
}

bool isWet(const QString &weather)
{
    for (const char *mark : {"雨", "雪", "冰雹", "沙", "尘"}) {
        if (weather.contains(QString::fromUtf8(mark)))
            return true;
    }
    return false;
}

// The day's range as the feed writes it, high first: "12℃~-1℃".
QString temperature(const QJsonObject &climate, const QString &code, const QDate &date, const QString &weather)
{
    const QJsonArray highs = climate.value(QStringLiteral("highs")).toArray();
    const int high =
        highs.at(date.month() - 1).toInt() + int(draw(code, date, "temp") % 7) - 3 - (isWet(weather) ? 3 : 0);
    const int low = high - climate.value(QStringLiteral("drop")).toInt(8) + int(draw(code, date, "drop") % 3);
    return QStringLiteral("%1℃~%2℃").arg(high).arg(low);
}

// Whether washing the car is worth it, from today's and tomorrow's weather.
QString carWashAdvice(const QString &today, const QString &tomorrow)
{
    if (isWet(today))
        return QStringLiteral("不宜");
    if (isWet(tomorrow))
        return QStringLiteral("较不宜");
    if (today.contains(QStringLiteral("阴")) || today.contains(QStringLiteral("雾")))
        return QStringLiteral("较适宜");
    return QStringLiteral("适宜");
}

DemoReply forecast(const DemoRequest &request, DemoContext &context)
{
    const QString code = request.pathArgs().value(0);
    const QJsonObject station = context.data().object(QString::fromLatin1(kStationsFile)).value(code).toObject();
    const QJsonObject climate = context.data()
                                    .object(QString::fromLatin1(kClimatesFile))
                                    .value(station.value(QStringLiteral("climate")).toString())
                                    .toObject();
    if (station.isEmpty() || climate.isEmpty())
        return DemoReply::notFound();

    const QDate today = QDate::currentDate();
    QJsonObject info{
        {QStringLiteral("city"), station.value(QStringLiteral("city")).toString()},
        {QStringLiteral("cityid"), code},
        {QStringLiteral("date_y"),
         QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day())},
        {QStringLiteral("week"), weekdayName(today.dayOfWeek())},
    };
    const bool cold = today.month() <= 3 || today.month() >= 11;
    const QJsonArray weathers = climate.value(QLatin1String(cold ? "cold" : "warm")).toArray();
    const QJsonArray winds = climate.value(QStringLiteral("winds")).toArray();
    QStringList days;
    for (int n = 1; n <= kForecastDays; ++n) {
        const QDate date = today.addDays(n - 1);
        const QString weather = pick(weathers, draw(code, date, "weather"));
        days << weather;
        info.insert(QStringLiteral("weather%1").arg(n), weather);
        info.insert(QStringLiteral("temp%1").arg(n), temperature(climate, code, date, weather));
        info.insert(QStringLiteral("wind%1").arg(n), pick(winds, draw(code, date, "wind")));
    }
    info.insert(QStringLiteral("index_xc"), carWashAdvice(days.at(0), days.at(1)));
    return DemoReply::json(QJsonObject{{QStringLiteral("weatherinfo"), info}});
}

// The tail numbers restricted on a date ("1,6"), "0" on a free day.
QString restrictedTails(const QJsonArray &workdays, const QDate &date)
{
    const int day = date.dayOfWeek();
    return day <= workdays.size() ? workdays.at(day - 1).toString() : QStringLiteral("0");
}

DemoReply plateRule(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const QString city = request.trimmed(QStringLiteral("city"));
    if (city.isEmpty())
        return DemoReply::failure(QStringLiteral("请选择城市"));
    const QJsonValue rule = context.data().object(QString::fromLatin1(kPlateRulesFile)).value(city);
    const QDate today = QDate::currentDate();
    QJsonObject value{{QStringLiteral("city"), city}};
    if (rule.isArray()) {
        value.insert(QStringLiteral("citytype"), 1);
        value.insert(QStringLiteral("today"), restrictedTails(rule.toArray(), today));
        value.insert(QStringLiteral("tomorrow"), restrictedTails(rule.toArray(), today.addDays(1)));
    } else {
        value.insert(QStringLiteral("citytype"), 0);
        value.insert(QStringLiteral("today"), QStringLiteral("0"));
        value.insert(QStringLiteral("tomorrow"), QStringLiteral("0"));
    }
    return DemoReply::success(value);
}

} // namespace

DEMO_ROUTES(WeatherRoutes)
{
    router.pathPattern(QStringLiteral("/data/([0-9]{5,12})\\.html"), &forecast).maxAge(kForecastMaxAge);
    router.api(QStringLiteral("app_car"), QStringLiteral("get_plate_rule"), &plateRule);
}
