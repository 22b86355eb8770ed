#pragma once

#include <QString>

// Registers the menu's module titles on the user session.
class CodeName
{
public:
    // Stores name as the title of the module with this code and saves the
    // session (also for a code without a title). Does nothing when there is
    // no session yet.
    static void CodeNameWithCode(const QString &code, const QString &name);
};
