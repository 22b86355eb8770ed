#pragma once

#include <QStringList>

class QTextStream;

// Staff accounts from a shell, against the platform's state while it runs or not:
//
//   lumenar-demo-platform staff [--db DATABASE] add NAME --role advisor|editor|manager [--nick NICK]
//   lumenar-demo-platform staff [--db DATABASE] list
//
// "add" prints the account's one-time password once; it is changed at the
// first login on the staff desk.
class StaffCommand
{
public:
    static constexpr const char *kName = "staff";

    // The arguments after "staff"; returns the exit code (0 done, 1 refused, 2 usage).
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};
