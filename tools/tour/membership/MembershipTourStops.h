#pragma once

// The tour's extra pictures of the membership screens.
class MembershipTourStops
{
public:
    static void registerStops();
};
