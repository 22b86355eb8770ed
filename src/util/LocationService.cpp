#include "util/LocationService.h"

namespace {
LocationService *s_current = nullptr;
}

LocationService *LocationService::current()
{
    return s_current;
}

LocationService::LocationService()
{
    s_current = this;
}

LocationService::~LocationService()
{
    if (s_current == this)
        s_current = nullptr;
}
