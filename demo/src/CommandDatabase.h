#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;

// The database options of the platform's staff commands (--db and
// --db-password-file), and what they name once the arguments are parsed.
class CommandDatabase
{
public:
    // Adds both options to the parser.
    explicit CommandDatabase(QCommandLineParser &parser);

    // The database named and its password (the first line of the password
    // file, if one is given). False, with the reason in error, when that file
    // cannot be read.
    bool read(const QCommandLineParser &parser, QString *database, QString *password, QString *error) const;

private:
    QCommandLineOption m_db;
    QCommandLineOption m_passwordFile;
};
