#pragma once

// The weather module: the forecast screen of code 1101 with the city pane.
class WeatherModule
{
public:
    static void registerModule();
};
