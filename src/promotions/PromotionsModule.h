#pragma once

// Registers this folder's route row (called once from the
// build's list of module folders).
class PromotionsModule
{
public:
    static void registerModule();
};
