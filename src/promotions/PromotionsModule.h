#pragma once

// Registers this folder's route row and tour stops (called once from the
// build's list of module folders).
class PromotionsModule
{
public:
    static void registerModule();
};
