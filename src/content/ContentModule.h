#pragma once

// Registers this folder's route rows (called once from the
// build's list of module folders).
class ContentModule
{
public:
    static void registerModule();
};
