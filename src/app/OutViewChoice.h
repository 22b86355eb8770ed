#pragma once

#include <QString>
#include <functional>

// The value an option list shows marked and sets when a row is chosen, and
// the notification posted after the choice. A list without choose sets
// nothing (its rows go to the select delegate) but still marks current.
struct OutViewChoice
{
    std::function<int()> current;
    std::function<void(int row)> choose;
    QString notification;

    explicit operator bool() const { return bool(choose); }
};
