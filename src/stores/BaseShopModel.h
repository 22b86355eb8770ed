#pragma once

#include "util/Property.h"

#include <QString>

// A store as listed under its city: identifier, name and position.
// CityShopModel fills it from the city list's "cityshop" elements.
class BaseShopModel
{
public:
    LUMENAR_PROPERTY(QString, shopid, setShopid)
    LUMENAR_PROPERTY(QString, shopname, setShopname)
    LUMENAR_PROPERTY(double, latitude, setLatitude)
    LUMENAR_PROPERTY(double, longitude, setLongitude)
};
