/*
 * Turns the city list answer's JSON array into cities, each with the stores read from its
 * "cityshop" array. Entries that are not objects are skipped at both levels, and a store's address
 * is left empty because this answer gives none.
 */
#include "appointments/AppointmentShop.h"

#include "util/CommUtils.h"

#include <QJsonArray>
#include <QJsonObject>

QList<AppointmentCity> AppointmentCity::listFrom(const QJsonValue &value)
{
    QList<AppointmentCity> cities;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject city = element.toObject();
        AppointmentCity entry;
        entry.cityname = CommUtils::stringValue(city.value(QLatin1String("cityname")));
        for (const QJsonValue &shopValue : city.value(QLatin1String("cityshop")).toArray()) {
            if (!shopValue.isObject())
                continue;
            const QJsonObject shop = shopValue.toObject();
            entry.cityshop << AppointmentShop{CommUtils::stringValue(shop.value(QLatin1String("shopid"))),
                                              CommUtils::stringValue(shop.value(QLatin1String("shopname"))), QString(),
                                              CommUtils::doubleValue(shop.value(QLatin1String("latitude"))),
                                              CommUtils::doubleValue(shop.value(QLatin1String("longitude")))};
        }
        // A city whose store list came out empty, for example with "cityshop" missing or holding
        // only non-objects, is left out of the result.
        if (!entry.cityshop.isEmpty())
            cities << entry;
    }
    return cities;
}
