#pragma once

#include <QGeoCoordinate>
#include <QString>

class LocationEngine;

// What the common utilities may ask of the location engine without linking
// to the module that owns it. The engine is one and registers itself on
// creation.
class LocationService
{
public:
    // The registered engine; nullptr before it exists.
    static LocationService *current();

    virtual LocationEngine *engine() = 0;
    // Metres from the device's last known position; 0 when it is unknown.
    virtual double distanceFrom(double lng, double lat) const = 0;
    // The last fix ((0, 0) after a failure or before the first fix).
    virtual QGeoCoordinate currentLocation() const = 0;
    // The city found for the first fix; null until then.
    virtual QString address() const = 0;

protected:
    LocationService();
    virtual ~LocationService();
    LocationService(const LocationService &) = delete;
    LocationService &operator=(const LocationService &) = delete;
};
