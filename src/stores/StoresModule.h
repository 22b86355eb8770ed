#pragma once

// The stores module: its route row (code 502), the city pane and the location
// engine's start.
class StoresModule
{
public:
    static void registerModule();
};
