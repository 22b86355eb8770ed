#pragma once

#include "app/LaunchShared.h"

// The device's last known position (0, 0 until one is known), written by the
// location engine and the map screens and read for the store distances. One
// per launch (made with the shared store, see StoresModule).
class KnownPosition : public LaunchShared<KnownPosition>
{
public:
    KnownPosition() { becomeShared(); }

    double lat() const { return m_lat; }
    void setLat(double v) { m_lat = v; }
    double lng() const { return m_lng; }
    void setLng(double v) { m_lng = v; }

private:
    double m_lat = 0;
    double m_lng = 0;
};
