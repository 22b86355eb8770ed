#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// One day of a city's three-day forecast, read from the feed's "weatherinfo"
// object. Today's date and weekday are the feed's own; those of the two later
// days are worked out from today's date.
class WeatherModel
{
public:
    static constexpr int kToday = 1;
    static constexpr int kLastDay = 3;

    WeatherModel() = default;

    // The record of day `tag` (1 today, 2 tomorrow, 3 the day after). No
    // record for a missing value, JSON null, the empty string or a day
    // outside 1..3; any other value gives one (with empty texts where it
    // holds none). When today's "date_y" is no date, the later days keep
    // their forecast but have no date and no weekday.
    static std::optional<WeatherModel> initWithDictionary(const QJsonValue &dictionary, int tag);

    QString city() const { return m_city; }
    QString day() const { return m_day; }
    QString date() const { return m_date; }
    QString week() const { return m_week; }
    QString weather() const { return m_weather; }
    QString temperature() const { return m_temperature; }
    QString wind() const { return m_wind; }
    // "适宜洗车"; empty when the feed gives no recommendation.
    QString car() const { return m_car; }
    // [day icon code, night icon code].
    QStringList images() const { return m_images; }
    // False for today, true for the days whose date was worked out.
    bool type() const { return m_type; }

    void setCity(const QString &value) { m_city = value; }
    void setDay(const QString &value) { m_day = value; }
    void setDate(const QString &value) { m_date = value; }
    void setWeek(const QString &value) { m_week = value; }
    void setWeather(const QString &value) { m_weather = value; }
    void setTemperature(const QString &value) { m_temperature = value; }
    void setWind(const QString &value) { m_wind = value; }
    void setCar(const QString &value) { m_car = value; }
    void setImages(const QStringList &value) { m_images = value; }
    void setType(bool value) { m_type = value; }

private:
    QString m_city;
    QString m_day;
    QString m_date;
    QString m_week;
    QString m_weather;
    QString m_temperature;
    QString m_wind;
    QString m_car;
    QStringList m_images;
    bool m_type = false;
};
