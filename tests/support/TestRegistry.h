#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Each folder builds one test executable; its test classes register here and
// the shared main runs them in registration order.
class TestRegistry
{
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;
    static std::vector<std::pair<const char *, Factory>> &entries();
    static bool add(const char *name, Factory factory);
};

#define LUMENAR_TEST(Class)                \
    static const bool Class##_registered = \
        TestRegistry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); });
