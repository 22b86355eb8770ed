#pragma once

#include "stores/BaseShopModel.h"
#include "util/Property.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>

// A city with its stores, from one element of the city list.
class CityShopModel
{
public:
    static constexpr int kAllCityId = -5891;
    static constexpr const char *kAllCityName = "全部";

    CityShopModel() = default;

    // Nothing for a value that is not an object (null and "" included).
    static std::unique_ptr<CityShopModel> initWithDictory(const QJsonValue &dictionary);
    // The pseudo-city "全部": every city at once.
    static CityShopModel initWithAll();

    // The cities of a city list's "value" that have at least one store, in
    // the order sent.
    static QList<std::shared_ptr<CityShopModel>> citiesWithStores(const QJsonValue &value);

    LUMENAR_PROPERTY(int, cityid, setCityid)
    LUMENAR_PROPERTY(QString, cityname, setCityname)
    LUMENAR_PROPERTY(QList<BaseShopModel>, cityshop, setCityshop)
    LUMENAR_PROPERTY(bool, selectEd, setSelectEd)
};
