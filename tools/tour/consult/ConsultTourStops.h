#pragma once

// The tour's extra pictures of the consult screens.
class ConsultTourStops
{
public:
    static void registerStops();
};
