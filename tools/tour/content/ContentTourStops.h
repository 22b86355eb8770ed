#pragma once

// The tour's extra pictures of the content screens.
class ContentTourStops
{
public:
    static void registerStops();
};
