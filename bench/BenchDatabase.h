#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The demo platform's database for a benchmark, on each engine it runs on:
// an SQLite file, and a new database on the PostgreSQL server named by
// LUMENAR_BENCH_POSTGRES_URL (or LUMENAR_TEST_POSTGRES_URL, which scripts/test
// sets), e.g. postgresql://postgres@127.0.0.1:5432/postgres.
class BenchDatabase
{
public:
    // "sqlite", and "postgresql" when a server is named.
    static QStringList engines();
    // A new, empty database of the engine: a file in `dir`, or a database on
    // the server; what the platform's --db takes. Empty on failure.
    static QString make(const QString &engine, const QString &dir, const QString &name, QString *error);
    // A connection to it (not yet opened).
    static QSqlDatabase add(const QString &connection, const QString &database);
    // Fills the questions table up to `total` rows, spread over the last year.
    static bool fillQuestions(const QString &database, int total, QString *error);
};
