/*
 * Builds one day's record from the feed's object for day tag 1 to 3. The weather, temp and wind
 * keys carry the tag as a suffix ("temp2"), and the icon codes come from the weather text. Today's
 * date and weekday are read from the feed. For later days, the date is "date_y" passed through
 * WeatherString::formatterDateString and WeatherDate, shifted by whole days.
 */
#include "weather/WeatherModel.h"

#include "service/JsonValues.h"
#include "weather/WeatherDate.h"
#include "weather/WeatherString.h"

#include <QJsonObject>

namespace {

QString text(const QJsonObject &info, const QString &key)
{
    return JsonValues::stringValue(info.value(key));
}

QString numbered(const char *key, int tag)
{
    return QString::fromLatin1(key) + QString::number(tag);
}

} // namespace

std::optional<WeatherModel> WeatherModel::initWithDictionary(const QJsonValue &dictionary, int tag)
{
    // These values yield no record; any other value, even a number, goes on and yields one.
    if (dictionary.isUndefined() || dictionary.isNull() || JsonValues::isEmptyString(dictionary))
        return std::nullopt;
    if (tag < kToday || tag > kLastDay)
        return std::nullopt;
    // A value that is not an object gives an empty object, so every text below comes out empty.
    const QJsonObject info = dictionary.toObject();
    WeatherModel model;
    model.m_city = text(info, QStringLiteral("city"));
    model.m_weather = text(info, numbered("weather", tag));
    model.m_temperature = text(info, numbered("temp", tag));
    model.m_images = WeatherString::calculateWeatherImages(model.m_weather);
    const QString today = text(info, QStringLiteral("date_y"));
    if (tag == kToday) {
        model.m_day = QStringLiteral("今天");
        model.m_week = text(info, QStringLiteral("week"));
        model.m_date = today;
        model.m_type = false;
    } else {
        // Only tags 2 and 3 reach here after the range check above.
        model.m_day = tag == 2 ? QStringLiteral("明天") : QStringLiteral("后天");
        // Tag 2 adds 86400 seconds and tag 3 adds 172800, counted from today's midnight UTC.
        const QDateTime date = WeatherDate::showDateFromString(WeatherString::formatterDateString(today),
                                                               qint64(tag - 1) * WeatherDate::kDaySeconds);
        model.m_date = WeatherDate::dateStringFromFormatter(date);
        const QStringList parts = WeatherDate::computeDate(date);
        // An invalid date gives an empty list, and then no weekday.
        model.m_week = parts.isEmpty() ? QString() : WeatherDate::changeWeekFormat(parts.first().toInt());
        model.m_type = true;
    }
    const QString advice = text(info, QStringLiteral("index_xc"));
    // "适宜" becomes "适宜洗车"; an empty advice stays empty, so no badge shows.
    model.m_car = JsonValues::isEmpty(advice) ? QString() : advice + QStringLiteral("洗车");
    model.m_wind = text(info, numbered("wind", tag));
    return model;
}
