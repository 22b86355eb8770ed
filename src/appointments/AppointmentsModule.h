#pragma once

// Registers the booking module (code 402) and its tour stops.
class AppointmentsModule
{
public:
    static void registerModule();
};
