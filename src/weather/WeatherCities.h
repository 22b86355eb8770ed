#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The packaged city data of the weather module: "weather.dat" (city name ->
// the feed's city code) and "cityWeather.dat" (province -> its cities, in the
// file's own order; an empty list stands for a city itself).
class WeatherCities
{
public:
    using Province = std::pair<QString, QStringList>;

    // The feed's code of the city; a null text for a city the file lacks.
    static QString cityCode(const QString &city);
    static const QHash<QString, QString> &codes();
    static const QList<Province> &provinces();

    // The parsing behind both, on file contents. Anything but an object of
    // the stated shape gives nothing; entries of the wrong type are skipped.
    static QHash<QString, QString> parseCodes(const QByteArray &json);
    static QList<Province> parseProvinces(const QByteArray &json);
    // The keys of a JSON object text in the order they are written (the
    // parsed object keeps them sorted); empty for anything but an object.
    static QStringList objectKeysInOrder(const QByteArray &json);
};
