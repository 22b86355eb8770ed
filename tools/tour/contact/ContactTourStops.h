#pragma once

// The tour's extra pictures of the contact screens.
class ContactTourStops
{
public:
    static void registerStops();
};
