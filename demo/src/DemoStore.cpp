/*
 * Wraps one named Qt SQL connection, opened on an SQLite file or on a PostgreSQL server depending
 * on the form of the database string. Every statement goes through prepareAndRun, which binds
 * values by position or runs the text unprepared when there are none, and logs a warning on
 * failure. rows, row and scalar build on that helper, and insert appends RETURNING id and reads it
 * back through scalar. transaction, commit and rollback share a depth counter and a failed-inside
 * flag, so only the outermost level sends BEGIN, COMMIT or ROLLBACK. lockFor works only while that
 * depth is above zero.
 */
#include "DemoStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

namespace {

// A statement without values runs as it stands: the server cannot prepare
// every kind of statement (DDL, BEGIN).
bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (values.isEmpty()) {
        if (!query.exec(sql)) {
            qWarning("sql failed: %s (%s)", qPrintable(query.lastError().text()), qPrintable(sql));
            return false;
        }
        return true;
    }
    if (!query.prepare(sql)) {
        qWarning("sql prepare failed: %s (%s)", qPrintable(query.lastError().text()), qPrintable(sql));
        return false;
    }
    // Values are bound in order to the positional "?" placeholders of the statement.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning("sql failed: %s (%s)", qPrintable(query.lastError().text()), qPrintable(sql));
        return false;
    }
    return true;
}

// Options of the client library a URL may pass on.
const QStringList &serverOptions()
{
    // Only these keys may appear in the query of a server URL; open refuses any other key.
    static const QStringList names{QStringLiteral("sslmode"),         QStringLiteral("sslrootcert"),
                                   QStringLiteral("sslcert"),         QStringLiteral("sslkey"),
                                   QStringLiteral("connect_timeout"), QStringLiteral("application_name")};
    return names;
}

} // namespace

// A UUID makes the connection name unique, so several stores in one process never share a
// QSqlDatabase connection.
DemoStore::DemoStore()
    : m_connectionName(QStringLiteral("demo-store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

DemoStore::~DemoStore()
{
    {
        // The handle is scoped so it is released before removeDatabase, which expects no live copy
        // of the connection.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase DemoStore::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool DemoStore::open(const QString &database, QString *error, const QString &password)
{
    // Only these two URL schemes select PostgreSQL; anything else, including a bare path, is taken
    // as an SQLite file.
    const bool server =
        database.startsWith(QLatin1String("postgresql://")) || database.startsWith(QLatin1String("postgres://"));
    if (!server) {
        QString path = database;
        // "sqlite:" is seven characters long, so "sqlite:data/demo.db" becomes "data/demo.db"
        // before it is made absolute.
        if (path.startsWith(QLatin1String("sqlite:")))
            path = path.mid(7);
        if (path.isEmpty()) {
            *error = QStringLiteral("no database file given");
            return false;
        }
        path = QFileInfo(path).absoluteFilePath();
        m_engine = Engine::Sqlite;
        m_name = path;
        // The parent directory is created so that a first run can make the file.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = QStringLiteral("cannot open database %1: %2").arg(path, db.lastError().text());
            return false;
        }
        // Wait instead of failing when another process holds the file.
        exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        return true;
    }

    const QUrl url(database, QUrl::StrictMode);
    const QString dbName = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || dbName.isEmpty() || dbName.contains(QLatin1Char('/'))) {
        *error = QStringLiteral("not a database URL (postgresql://USER@HOST:PORT/DB): %1")
                     .arg(url.toString(QUrl::RemovePassword));
        return false;
    }
    if (!url.password().isEmpty()) {
        *error = QStringLiteral("a password does not belong in the database URL: give it in PGPASSWORD or in a file "
                                "named by --db-password-file");
        return false;
    }
    QStringList options;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // A ";" in a value is refused because the options are joined with ";" into one
        // connect-options string below.
        if (!serverOptions().contains(key) || value.contains(QLatin1Char(';'))) {
            *error = QStringLiteral("unknown database option: %1").arg(key);
            return false;
        }
        options << key + QLatin1Char('=') + value;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        *error = QStringLiteral("the PostgreSQL driver of Qt is not installed (Debian: libqt6sql6-psql)");
        return false;
    }
    m_engine = Engine::Postgres;
    // The name keeps scheme, user, host, port and path but not the query, so options never appear
    // in messages.
    m_name = url.toString(QUrl::RemovePassword | QUrl::RemoveQuery);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    db.setHostName(url.host());
    // 5432 is used when the URL gives no port.
    db.setPort(url.port(5432));
    db.setUserName(url.userName());
    db.setDatabaseName(dbName);
    // Without one, the client library reads PGPASSWORD (and ~/.pgpass).
    if (!password.isEmpty())
        db.setPassword(password);
    db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!db.open()) {
        *error = QStringLiteral("cannot open database %1: %2").arg(m_name, db.lastError().text());
        return false;
    }
    // The notices of "IF NOT EXISTS" are no news.
    exec(QStringLiteral("SET client_min_messages = warning"));
    return true;
}

bool DemoStore::isOpen() const
{
    return database().isOpen();
}

bool DemoStore::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database());
    return prepareAndRun(query, sql, values);
}

std::optional<qint64> DemoStore::insert(const QString &sql, const QVariantList &values)
{
    // The caller's INSERT must end where " RETURNING id" can follow. When no row comes back, as
    // with ON CONFLICT DO NOTHING, scalar is invalid and the result is nullopt.
    const QVariant id = scalar(sql + QStringLiteral(" RETURNING id"), values);
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

QList<QVariantMap> DemoStore::rows(const QString &sql, const QVariantList &values)
{
    QList<QVariantMap> result;
    QSqlQuery query(database());
    // Forward-only lets the driver hand over rows without keeping them for scrolling back.
    query.setForwardOnly(true);
    if (!prepareAndRun(query, sql, values))
        return result;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        result << row;
    }
    return result;
}

std::optional<QVariantMap> DemoStore::row(const QString &sql, const QVariantList &values)
{
    const QList<QVariantMap> all = rows(sql, values);
    if (all.isEmpty())
        return std::nullopt;
    return all.constFirst();
}

QVariant DemoStore::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!prepareAndRun(query, sql, values) || !query.next())
        return {};
    const QVariant value = query.value(0);
    // Reads the statement to its end: an INSERT ... RETURNING is done then.
    while (query.next()) { }
    return value;
}

bool DemoStore::transaction()
{
    // A nested call only counts: depth goes from 1 to 2 and no statement is sent.
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    // BEGIN IMMEDIATE takes SQLite's write lock at once rather than at the first write.
    if (!exec(m_engine == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        return false;
    m_depth = 1;
    // The flag is cleared only at the outermost begin, so a rollback at any inner level taints the
    // whole transaction.
    m_failedInside = false;
    return true;
}

bool DemoStore::commit()
{
    if (m_depth == 0)
        return false;
    // An inner commit sends nothing and reports whether any inner rollback has happened so far.
    if (--m_depth > 0)
        return !m_failedInside;
    // For example, begin, begin, rollback (depth 1, flag set), then commit: depth reaches 0,
    // ROLLBACK is sent and false is returned.
    if (m_failedInside) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (exec(QStringLiteral("COMMIT")))
        return true;
    // After a failed COMMIT, ROLLBACK is sent so that the connection leaves the transaction.
    exec(QStringLiteral("ROLLBACK"));
    return false;
}

void DemoStore::rollback()
{
    if (m_depth == 0)
        return;
    // An inner rollback only sets the flag; the statement is sent when the outermost level ends.
    if (--m_depth > 0) {
        m_failedInside = true;
        return;
    }
    exec(QStringLiteral("ROLLBACK"));
}

bool DemoStore::lockFor(qint64 key)
{
    // Outside a transaction lockFor fails, because the PostgreSQL lock belongs to the transaction
    // and is released at its end.
    if (m_depth == 0)
        return false;
    // SQLite: the transaction holds the file's write lock already.
    if (m_engine == Engine::Sqlite)
        return true;
    // pg_advisory_xact_lock blocks until no other session holds the key, and it is released at
    // commit or rollback.
    return exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {key});
}

bool DemoStore::idsInserted(const QString &table)
{
    // On SQLite nothing runs and true is returned. On PostgreSQL setval moves the sequence of the
    // id column to the largest id, and GREATEST gives 1 when the table is empty and MAX is NULL.
    if (m_engine == Engine::Sqlite)
        return true;
    // The table name is one of the schema's own, never from input.
    return scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'),"
                                 " GREATEST((SELECT MAX(id) FROM %1), 1))")
                      .arg(table))
        .isValid();
}
