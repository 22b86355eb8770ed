#pragma once

// The tour's extra pictures of the promotions screens.
class PromotionsTourStops
{
public:
    static void registerStops();
};
