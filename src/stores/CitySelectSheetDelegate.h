#pragma once

#include "stores/BaseShopModel.h"

#include <memory>

// What the picker sheet tells its delegate: the store confirmed (null when
// none was: a city without stores, or nothing confirmed yet).
class CitySelectSheetDelegate
{
public:
    virtual ~CitySelectSheetDelegate() = default;
    virtual void dismissedWithCity(const std::shared_ptr<BaseShopModel> &city) = 0;
};
