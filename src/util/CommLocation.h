#pragma once

#include <QString>

class LocationEngine;

// The common utilities' location operations: the location engine and what it
// knows, forwarded (0, (0, 0) and a null name while no engine runs).
class CommLocation
{
public:
    static LocationEngine *locationEngine();
    // Metres from the device's last known position, longitude first.
    static double distanceFrom(double lng, double lat);
    static void currentLocation(double &lng, double &lat);
    static QString currentLocationName();
    // The distance in kilometres, "%0.1fKM".
    static QString distanceStrFrom(double lng, double lat);
    // A number as C's "%.Nf" writes it in the C locale (the exact binary
    // value rounded, ties to even).
    static QString fixedText(double value, int decimals);
};
