/*
 * Builds a ShopDetailModel from one JSON object, reading each string field by its key through the
 * StoreFields helpers and storing coordinates as doubles.
 */
#include "stores/ShopDetailModel.h"

#include "stores/StoreFields.h"

#include <QJsonObject>

std::unique_ptr<ShopDetailModel> ShopDetailModel::initWithDictionary(const QJsonValue &dictionary)
{
    // Any non-object value yields no model at all, rather than an empty one.
    if (!dictionary.isObject())
        return nullptr;
    const QJsonObject object = dictionary.toObject();
    auto detail = std::make_unique<ShopDetailModel>();
    detail->setShopId(StoreFields::text(object, "id"));
    detail->setShopAddress(StoreFields::text(object, "address"));
    detail->setShopOpeninghours(StoreFields::text(object, "openinghours"));
    detail->setShopTransit(StoreFields::text(object, "transit"));
    detail->setShopCharacteristic(StoreFields::text(object, "characteristic"));
    // Telephones are read from the whole object, not one key, so the helper decides which fields
    // hold them.
    detail->setShopTelephone(StoreFields::telephones(object));
    detail->setLongitude(StoreFields::coordinate(object, "longitude"));
    detail->setLatitude(StoreFields::coordinate(object, "latitude"));
    return detail;
}
