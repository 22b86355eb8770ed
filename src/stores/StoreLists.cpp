/*
 * Builds the per-launch holder and registers it as the shared instance as soon as it is built.
 */
#include "stores/StoreLists.h"

#include "stores/BaseShopModel.h"
#include "stores/CityShopModel.h"
#include "stores/CompanyModel.h"

StoreLists::StoreLists()
{
    becomeShared();
}

StoreLists::~StoreLists() = default;
