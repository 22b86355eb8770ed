#pragma once

// The tour's extra pictures of the appointments screens.
class AppointmentsTourStops
{
public:
    static void registerStops();
};
