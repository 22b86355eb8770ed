/*
 * A function-local static list holds the factories, so static registrations from other files find
 * it already built.
 */
#include "support/TestRegistry.h"

std::vector<std::pair<const char *, TestRegistry::Factory>> &TestRegistry::entries()
{
    static std::vector<std::pair<const char *, Factory>> list;
    return list;
}

bool TestRegistry::add(const char *name, Factory factory)
{
    entries().emplace_back(name, std::move(factory));
    return true;
}
