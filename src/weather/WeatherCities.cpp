/*
 * Loads the two packaged city tables lazily, each parsed once into a function-local static on
 * first use. codes() maps city names to feed codes, and cityCode looks a name up in it.
 * provinces() lists each province with its cities in the file's order, which the parsed
 * QJsonObject cannot keep. objectKeysInOrder therefore rescans the raw text for the top-level
 * keys, and parseProvinces walks them in that order.
 */
#include "weather/WeatherCities.h"

#include "platform/AppPaths.h"
#include "service/JsonValues.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray resource(const QString &name)
{
    QFile file(AppPaths::resourcePath(name));
    // An unreadable file gives an empty byte array, which the parsers turn into empty results.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString WeatherCities::cityCode(const QString &city)
{
    const auto it = codes().constFind(city);
    return it == codes().cend() ? QString() : *it;
}

const QHash<QString, QString> &WeatherCities::codes()
{
    // A function-local static is initialised once, even with concurrent first calls, so the file
    // is read on the first lookup only.
    static const QHash<QString, QString> table = parseCodes(resource(QStringLiteral("weather.dat")));
    return table;
}

const QList<WeatherCities::Province> &WeatherCities::provinces()
{
    static const QList<Province> list = parseProvinces(resource(QStringLiteral("cityWeather.dat")));
    return list;
}

QHash<QString, QString> WeatherCities::parseCodes(const QByteArray &json)
{
    QHash<QString, QString> table;
    const QJsonObject object = JsonValues::parseJson(json).toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString code = JsonValues::stringValue(it.value());
        // Entries whose code is empty are left out, so cityCode returns a null text for them.
        if (!JsonValues::isEmpty(code))
            table.insert(it.key(), code);
    }
    return table;
}

QList<WeatherCities::Province> WeatherCities::parseProvinces(const QByteArray &json)
{
    QList<Province> list;
    const QJsonObject object = JsonValues::parseJson(json).toObject();
    for (const QString &name : objectKeysInOrder(json)) {
        const QJsonValue cities = object.value(name);
        if (!cities.isArray())
            continue;
        QStringList names;
        for (const QJsonValue &city : cities.toArray()) {
            // Non-string and empty entries are skipped; a province whose list holds none still
            // appears, with an empty list.
            if (city.isString() && !city.toString().isEmpty())
                names << city.toString();
        }
        list.append({name, names});
    }
    return list;
}

QStringList WeatherCities::objectKeysInOrder(const QByteArray &json)
{
    if (!JsonValues::parseJson(json).isObject())
        return {};
    // The text is valid JSON here: walk it, and at depth 1 take each string
    // that a colon follows.
    QStringList keys;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = json.size();
    while (i < n) {
        const char c = json.at(i);
        if (c == '"') {
            const qsizetype start = i++;
            while (i < n && json.at(i) != '"')
                i += json.at(i) == '\\' ? 2 : 1;
            const qsizetype end = ++i;
            qsizetype next = i;
            // Whitespace between a string and its colon is allowed, so "a" : 1 still counts as a
            // key.
            while (next < n && QChar::isSpace(uchar(json.at(next))))
                ++next;
            // Depth 1 means directly inside the top-level object. In {"a":{"b":1},"c":[]} only "a"
            // and "c" are taken; "b" is at depth 2.
            if (depth == 1 && next < n && json.at(next) == ':') {
                // Wrapping the raw quoted text in brackets lets the JSON parser decode its escapes
                // into the real key.
                const QJsonArray wrapped = QJsonDocument::fromJson('[' + json.mid(start, end - start) + ']').array();
                const QString key = wrapped.at(0).toString();
                // A key written twice is listed once, at its first position.
                if (!keys.contains(key))
                    keys << key;
            }
            continue;
        }
        // Brackets inside strings never reach here, because the string branch above has already
        // skipped them.
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        ++i;
    }
    return keys;
}
