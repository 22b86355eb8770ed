/*
 * Keeps the newest service as current; destruction clears it only while it is still that object.
 */
#include "util/LocationService.h"

namespace {
LocationService *s_currentService = nullptr;
}

LocationService *LocationService::current()
{
    return s_currentService;
}

LocationService::LocationService()
{
    s_currentService = this;
}

LocationService::~LocationService()
{
    if (s_currentService == this)
        s_currentService = nullptr;
}
