#pragma once

// The stores module: its route row (code 502), the city pane, the location
// engine's start and the tour stops of the store screens.
class StoresModule
{
public:
    static void registerModule();
};
