#pragma once

// The tour's extra pictures of the accounts screens.
class AccountsTourStops
{
public:
    static void registerStops();
};
