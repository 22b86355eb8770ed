/*
 * Forwards location queries to the LocationService that is current at call time, and returns
 * neutral values while there is none. Distances are formatted through fixedText.
 */
#include "util/CommLocation.h"

#include "util/LocationService.h"

#include <QtGlobal>
#include <charconv>

LocationEngine *CommLocation::locationEngine()
{
    LocationService *service = LocationService::current();
    return service ? service->engine() : nullptr;
}

double CommLocation::distanceFrom(double lng, double lat)
{
    LocationService *service = LocationService::current();
    return service ? service->distanceFrom(lng, lat) : 0;
}

void CommLocation::currentLocation(double &lng, double &lat)
{
    LocationService *service = LocationService::current();
    const QGeoCoordinate c = service ? service->currentLocation() : QGeoCoordinate(0, 0);
    lng = c.longitude();
    lat = c.latitude();
}

QString CommLocation::currentLocationName()
{
    LocationService *service = LocationService::current();
    return service ? service->address() : QString();
}

QString CommLocation::distanceStrFrom(double lng, double lat)
{
    // 1234.56 m becomes 1.23456 km, written "1.2KM"; with no service the result is "0.0KM".
    return fixedText(distanceFrom(lng, lat) / 1000, 1) + QStringLiteral("KM");
}

QString CommLocation::fixedText(double value, int decimals)
{
    // 400 bytes hold the widest fixed output: a double's up to 309 integer digits, plus sign,
    // point and 20 decimals. A failed conversion gives an empty string.
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, qBound(0, decimals, 20));
    return r.ec == std::errc() ? QString::fromLatin1(buffer, int(r.ptr - buffer)) : QString();
}
