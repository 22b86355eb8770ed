/*
 * Registers the shared --db and --db-password-file options on a staff command's parser in the
 * constructor, then, once that parser has parsed the arguments, resolves them through DemoConfig
 * as the server does.
 */
#include "CommandDatabase.h"

#include "DemoConfig.h"

#include <QCommandLineParser>

CommandDatabase::CommandDatabase(QCommandLineParser &parser)
    : m_db(QStringLiteral("db"), QStringLiteral("The platform's state: an SQLite file or a postgresql:// URL."),
           QStringLiteral("database"), DemoConfig::defaultDbPath()),
      m_passwordFile(QStringLiteral("db-password-file"),
                     QStringLiteral("File whose first line is the database password."), QStringLiteral("file"))
{
    parser.addOptions({m_db, m_passwordFile});
}

bool CommandDatabase::read(const QCommandLineParser &parser, QString *database, QString *password, QString *error) const
{
    // Without a password file, the password is left as the caller set it.
    if (parser.isSet(m_passwordFile)) {
        const std::optional<QString> file = DemoConfig::passwordFrom(parser.value(m_passwordFile), error);
        if (!file)
            return false;
        *password = *file;
    }
    *database = DemoConfig::databaseOf(parser.value(m_db));
    return true;
}
