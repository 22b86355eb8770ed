/*
 * Forwards location questions to the registered LocationService, looked up on every call, and
 * falls back to nullptr, 0, (0, 0) and a null name when none exists.
 */
#include "util/DevicePosition.h"

#include "util/LocationService.h"
#include "util/NumberText.h"

LocationEngine *DevicePosition::locationEngine()
{
    LocationService *service = LocationService::current();
    return service ? service->engine() : nullptr;
}

double DevicePosition::distanceFrom(double lng, double lat)
{
    LocationService *service = LocationService::current();
    return service ? service->distanceFrom(lng, lat) : 0;
}

void DevicePosition::currentLocation(double &lng, double &lat)
{
    LocationService *service = LocationService::current();
    const QGeoCoordinate c = service ? service->currentLocation() : QGeoCoordinate(0, 0);
    lng = c.longitude();
    lat = c.latitude();
}

QString DevicePosition::currentLocationName()
{
    LocationService *service = LocationService::current();
    return service ? service->address() : QString();
}

QString DevicePosition::distanceStrFrom(double lng, double lat)
{
    // Metres to kilometres with one decimal: 2345 gives "2.3KM".
    return NumberText::fixedText(distanceFrom(lng, lat) / 1000, 1) + QStringLiteral("KM");
}
