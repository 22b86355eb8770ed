#pragma once

#include "service/Base_0ne_Model.h"
#include "util/Property.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>

// A store in one city's store list, with its distance from the device worked
// out once, when the record is made.
class CompanyModel
{
public:
    // Distances of this many metres or more count as unknown (0).
    static constexpr int kFarMetres = 5000001;

    CompanyModel() = default;

    // Nothing for a value that is not an object (null and "" included).
    static std::unique_ptr<CompanyModel> initWithDictory(const QJsonValue &dictionary);

    // The rule applied to a computed distance: farther than 5,000 km is 0.
    static double nearDistance(double metres);

    // A store list's "value": one record per element that makes one,
    // nearest first (distanceSort); empty when it is not an array.
    static QList<std::shared_ptr<CompanyModel>> storeList(const QJsonValue &value);

    // Whether latitude and longitude are a position on the globe (see
    // StoreDistance::isPosition); a store without one is listed but has no
    // pin, no distance and is never the nearest.
    bool hasPosition() const;

    LUMENAR_PROPERTY(QString, Id, setId)
    LUMENAR_PROPERTY(QString, name, setName)
    LUMENAR_PROPERTY(QString, address, setAddress)
    LUMENAR_PROPERTY(QString, cityName, setCityName)
    LUMENAR_PROPERTY(QList<Base_0ne_Model>, telephone, setTelephone)
    LUMENAR_PROPERTY(double, latitude, setLatitude)
    LUMENAR_PROPERTY(double, longitude, setLongitude)
    LUMENAR_PROPERTY(double, distance, setDistance)
};
