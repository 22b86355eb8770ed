/*
 * Builds city records from the server's city list. A city is made from one JSON object: its id,
 * its name and a list of plain store records. Each store record keeps its id, name and
 * coordinates. citiesWithStores runs the whole list through initWithDictory and keeps only the
 * cities that have at least one store. initWithAll makes the pseudo-city with the fixed id and
 * name and no stores.
 */
#include "stores/CityShopModel.h"

#include "stores/StoreFields.h"
#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

std::unique_ptr<CityShopModel> CityShopModel::initWithDictory(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return nullptr;
    const QJsonObject object = dictionary.toObject();
    auto city = std::make_unique<CityShopModel>();
    // The id goes through JsonValues::intValue and the name through StoreFields::text, so a
    // missing key still gives a record.
    city->setCityid(JsonValues::intValue(object.value(QLatin1String("cityid"))));
    city->setCityname(StoreFields::text(object, "cityname"));
    QList<BaseShopModel> shops;
    // toArray on a missing or non-array "cityshop" gives an empty array, so such a city has no
    // stores.
    for (const QJsonValue &element : object.value(QLatin1String("cityshop")).toArray()) {
        // A store element that is no object names no store.
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        BaseShopModel shop;
        shop.setShopid(StoreFields::text(o, "shopid"));
        shop.setShopname(StoreFields::text(o, "shopname"));
        shop.setLatitude(StoreFields::coordinate(o, "latitude"));
        shop.setLongitude(StoreFields::coordinate(o, "longitude"));
        // Each store is copied into the list by value; the city keeps no link to the JSON.
        shops.append(shop);
    }
    city->setCityshop(shops);
    return city;
}

CityShopModel CityShopModel::initWithAll()
{
    CityShopModel all;
    all.setCityid(kAllCityId);
    all.setCityname(QString::fromUtf8(kAllCityName));
    return all;
}

QList<std::shared_ptr<CityShopModel>> CityShopModel::citiesWithStores(const QJsonValue &value)
{
    QList<std::shared_ptr<CityShopModel>> cities;
    // A "value" that is not an array yields an empty array here, and so no cities.
    for (const QJsonValue &element : value.toArray()) {
        std::unique_ptr<CityShopModel> city = initWithDictory(element);
        // Both null records (non-object elements) and cities whose store list came out empty are
        // dropped. The rest keep the order they were sent in.
        if (city && !city->cityshop().isEmpty())
            cities.append(std::shared_ptr<CityShopModel>(std::move(city)));
    }
    return cities;
}
