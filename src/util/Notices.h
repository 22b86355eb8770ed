#pragma once

#include <QString>

#include <functional>

// The transient notice every layer may show. The app installs where a notice
// goes (its notice view) at start-up; until then, and in programs without
// one, a notice is dropped.
class Notices
{
public:
    using Sink = std::function<void(const QString &text)>;

    // An empty sink removes the installed one.
    static void setSink(Sink sink);
    static bool hasSink();
    static void show(const QString &text);
};
