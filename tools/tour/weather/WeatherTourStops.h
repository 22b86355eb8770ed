#pragma once

// The tour's extra pictures of the weather screens.
class WeatherTourStops
{
public:
    static void registerStops();
};
