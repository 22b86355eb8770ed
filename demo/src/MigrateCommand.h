#pragma once

#include <QStringList>

class QTextStream;

// Moves a platform from its SQLite file to a PostgreSQL database (or any
// other database the platform takes):
//
//   lumenar-demo-platform migrate --from FILE --db URL [--db-password-file F]
//
// Both are brought to the current schema, then every row is copied in one
// transaction: accounts with their password hashes, sessions (logged-in
// clients stay logged in), attempt counts, codes, questions and answers,
// bookings and memberships. The target must hold none of these yet; run it
// before the first start of the platform on the new database.
class MigrateCommand
{
public:
    static constexpr const char *kName = "migrate";

    // The arguments after "migrate"; returns the exit code (0 done, 1 refused
    // or failed, 2 usage).
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};
