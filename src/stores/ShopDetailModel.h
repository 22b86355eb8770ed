#pragma once

#include "service/Base_0ne_Model.h"
#include "util/Property.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>

// The detail record of one store. It carries no name: screens show the name
// of the record the detail was opened from.
class ShopDetailModel
{
public:
    ShopDetailModel() = default;

    // Nothing for a value that is not an object (null and "" included).
    static std::unique_ptr<ShopDetailModel> initWithDictionary(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QString, shopId, setShopId)
    LUMENAR_PROPERTY(QString, shopAddress, setShopAddress)
    LUMENAR_PROPERTY(QString, shopOpeninghours, setShopOpeninghours)
    LUMENAR_PROPERTY(QString, shopTransit, setShopTransit)
    LUMENAR_PROPERTY(QString, shopCharacteristic, setShopCharacteristic)
    LUMENAR_PROPERTY(QList<Base_0ne_Model>, shopTelephone, setShopTelephone)
    LUMENAR_PROPERTY(double, longitude, setLongitude)
    LUMENAR_PROPERTY(double, latitude, setLatitude)
};
