/*
 * Makes and fills the benchmark's database on SQLite or on a PostgreSQL server. make returns a
 * string that add turns into a connection: for SQLite a file path, for PostgreSQL the server URL
 * with a new database as its path, created through psql. add tells the two apart by whether the
 * string contains "://". fillQuestions opens its own connection named "fill", tops up
 * ask_questions with a single INSERT … SELECT over a series of numbers, and removes that
 * connection again before returning.
 */
#include "BenchDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

// The bench variable wins; the test variable is the fallback, and the result is empty when neither
// is set.
QString serverUrl()
{
    const QString bench = qEnvironmentVariable("LUMENAR_BENCH_POSTGRES_URL");
    return bench.isEmpty() ? qEnvironmentVariable("LUMENAR_TEST_POSTGRES_URL") : bench;
}

} // namespace

QStringList BenchDatabase::engines()
{
    QStringList list{QStringLiteral("sqlite")};
    if (!serverUrl().isEmpty())
        list << QStringLiteral("postgresql");
    return list;
}

QString BenchDatabase::make(const QString &engine, const QString &dir, const QString &name, QString *error)
{
    if (engine == QLatin1String("sqlite"))
        return QDir(dir).filePath(name + QStringLiteral(".sqlite"));
    // Names made of letters, digits and "_" only: nothing to quote.
    const QString database = QStringLiteral("lumenar_bench_%1_%2").arg(name).arg(QCoreApplication::applicationPid());
    // -X skips the user's psqlrc, and ON_ERROR_STOP makes a failing command end psql with a
    // nonzero exit code. The drop comes first so a database left over under the same name and
    // process id is replaced; FORCE disconnects its sessions.
    QProcess psql;
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-d"), serverUrl(), QStringLiteral("-c"),
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database), QStringLiteral("-c"),
                QStringLiteral("CREATE DATABASE %1").arg(database)});
    // A psql that cannot start, takes over 60 s or fails all land here, with its standard error as
    // the message.
    if (!psql.waitForFinished(60000) || psql.exitCode() != 0) {
        *error = QStringLiteral("cannot make the database %1: %2")
                     .arg(database, QString::fromUtf8(psql.readAllStandardError()));
        return QString();
    }
    QUrl url(serverUrl());
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

QSqlDatabase BenchDatabase::add(const QString &connection, const QString &database)
{
    if (!database.contains(QLatin1String("://"))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(database);
        return db;
    }
    const QUrl url(database);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(url.host());
    // 5432 when the URL names no port.
    db.setPort(url.port(5432));
    db.setUserName(url.userName());
    // Drops the path's leading "/".
    db.setDatabaseName(url.path().mid(1));
    return db;
}

bool BenchDatabase::fillQuestions(const QString &database, int total, QString *error)
{
    bool ok = false;
    {
        QSqlDatabase sql = add(QStringLiteral("fill"), database);
        if (sql.open()) {
            QSqlQuery query(sql);
            query.exec(QStringLiteral("SELECT COUNT(*) FROM ask_questions"));
            // A failed count is taken as 0 rows.
            const int have = query.next() ? query.value(0).toInt() : 0;
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            // One statement on either engine: the rows come from a series.
            const QString from = QString::number(have);
            const QString to = QString::number(total);
            // Both forms yield have .. total - 1: have 3 and total 6 give 3, 4, 5.
            const QString series = sql.driverName() == QLatin1String("QSQLITE")
                ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ") + from +
                    QStringLiteral(" UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ") + to +
                    QStringLiteral(") SELECT i FROM n")
                : QStringLiteral("SELECT i FROM generate_series(") + from + QStringLiteral(", ") + to +
                    QStringLiteral(" - 1) AS n(i)");
            // When the table is already full the insert is skipped. Row i is asked (i * 311)
            // seconds before now, modulo one year (i = 2 gives now - 622), and its nick cycles
            // over 997 values.
            ok = have >= total ||
                query.exec(
                    QStringLiteral("INSERT INTO ask_questions (question, usernick, tags, referer, asked_at)"
                                   " SELECT '第' || i || '个问题：保养周期是多久？', '车友' || (i % 997), '', '', ") +
                    QString::number(now) + QStringLiteral(" - (i * 311) % (365 * 86400) FROM (") + series +
                    QStringLiteral(") AS s"));
            if (!ok)
                *error = query.lastError().text();
            sql.close();
        } else {
            *error = sql.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}
