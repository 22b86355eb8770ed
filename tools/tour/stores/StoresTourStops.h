#pragma once

// The tour's extra pictures of the stores screens.
class StoresTourStops
{
public:
    static void registerStops();
};
