/*
 * Turns store-list JSON into CompanyModel records. Each record gets its distance from the device
 * once, through DevicePosition, when it is made; later fixes do not update it. nearDistance turns
 * non-finite distances, and those of kFarMetres or more, into 0. storeList builds the records,
 * drops elements that are not objects and sorts the rest with StoreDistance::sortNearestFirst.
 */
#include "stores/CompanyModel.h"

#include "stores/StoreDistance.h"
#include "stores/StoreFields.h"
#include "util/DevicePosition.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

std::unique_ptr<CompanyModel> CompanyModel::initWithDictory(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return nullptr;
    const QJsonObject object = dictionary.toObject();
    auto store = std::make_unique<CompanyModel>();
    store->setId(StoreFields::text(object, "id"));
    store->setName(StoreFields::text(object, "name"));
    store->setAddress(StoreFields::text(object, "address"));
    store->setCityName(StoreFields::text(object, "cityname"));
    // Telephones are read by StoreFields::telephones from the whole object, not from one key.
    store->setTelephone(StoreFields::telephones(object));
    store->setLatitude(StoreFields::coordinate(object, "latitude"));
    store->setLongitude(StoreFields::coordinate(object, "longitude"));
    // DevicePosition::distanceFrom takes longitude first, then latitude.
    store->setDistance(nearDistance(DevicePosition::distanceFrom(store->longitude(), store->latitude())));
    return store;
}

bool CompanyModel::hasPosition() const
{
    return StoreDistance::isPosition(latitude(), longitude());
}

double CompanyModel::nearDistance(double metres)
{
    // NaN and ±infinity give 0, the same as unknown.
    if (!std::isfinite(metres))
        return 0;
    // Truncated toward zero as a 32-bit integer before the comparison.
    const double truncated = std::trunc(metres);
    // The comparison uses the truncated value but the untruncated one is returned. For example,
    // 5000000.7 truncates to 5000000 and is kept as 5000000.7, while 5000001.2 truncates to
    // 5000001 and gives 0.
    if (truncated >= double(kFarMetres))
        return 0;
    return metres;
}

QList<std::shared_ptr<CompanyModel>> CompanyModel::storeList(const QJsonValue &value)
{
    QList<std::shared_ptr<CompanyModel>> stores;
    // Anything but an array, null included, gives an empty list.
    if (!value.isArray())
        return stores;
    const QJsonArray array = value.toArray();
    stores.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (std::unique_ptr<CompanyModel> store = initWithDictory(element))
            stores.append(std::shared_ptr<CompanyModel>(std::move(store)));
    }
    // Sorting happens after every record exists, using the distances set in initWithDictory.
    StoreDistance::sortNearestFirst(stores);
    return stores;
}
