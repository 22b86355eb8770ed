#pragma once

#include <QString>

class LocationEngine;

// What the location engine knows, for code that does not link the module
// that runs it: 0, (0, 0) and a null name while no engine runs.
class DevicePosition
{
public:
    static LocationEngine *locationEngine();
    // Metres from the device's last known position, longitude first.
    static double distanceFrom(double lng, double lat);
    static void currentLocation(double &lng, double &lat);
    static QString currentLocationName();
    // The distance in kilometres, "%0.1fKM".
    static QString distanceStrFrom(double lng, double lat);
};
