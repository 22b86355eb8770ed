#pragma once

// Registers the booking module (code 402).
class AppointmentsModule
{
public:
    static void registerModule();
};
