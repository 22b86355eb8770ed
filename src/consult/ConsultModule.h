#pragma once

// Registers this folder's route rows (called once from the
// build's list of module folders).
class ConsultModule
{
public:
    static void registerModule();
};
