#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The platform's state in a database: an SQLite file (the embedded default) or
// a PostgreSQL server that several instances share. The schema is DemoSchema's;
// this class opens the connection, runs statements with bound values (never
// text made from input) and reports failures as warnings.
class DemoStore
{
public:
    enum class Engine {
        Sqlite,
        Postgres
    };

    DemoStore();
    ~DemoStore();
    DemoStore(const DemoStore &) = delete;
    DemoStore &operator=(const DemoStore &) = delete;

    // `database` is a file path, "sqlite:PATH" or "postgresql://USER@HOST:PORT/DB"
    // (options such as "?sslmode=require" are passed to the client library).
    // The password of a server comes from `password`, else from PGPASSWORD;
    // a URL that carries one is refused.
    bool open(const QString &database, QString *error, const QString &password = QString());
    bool isOpen() const;
    Engine engine() const { return m_engine; }
    // The database without any password, for messages.
    QString name() const { return m_name; }

    // Runs a statement; false (with a warning) when it fails.
    bool exec(const QString &sql, const QVariantList &values = {});
    // Runs an INSERT and answers the new row's id (RETURNING id); nothing when
    // it failed or, with ON CONFLICT DO NOTHING, inserted no row.
    std::optional<qint64> insert(const QString &sql, const QVariantList &values = {});
    // The rows of a query as column name -> value maps; empty on failure.
    QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {});
    // The first row, if any.
    std::optional<QVariantMap> row(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or an invalid variant.
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Transactions nest: only the outermost one begins and commits, and a
    // rollback inside makes the outermost commit roll back. On SQLite the
    // write lock is taken at the start, so that two processes never both
    // read and then both write.
    bool transaction();
    bool commit();
    void rollback();
    // Inside a transaction: waits until no other process is inside the
    // section of the same key (start-up, migrations); held until the end of
    // the transaction.
    bool lockFor(qint64 key);

    // After rows were inserted with explicit ids: new rows get ids past them.
    bool idsInserted(const QString &table);

private:
    QSqlDatabase database() const;

    QString m_connectionName;
    QString m_name;
    Engine m_engine = Engine::Sqlite;
    int m_depth = 0;
    bool m_failedInside = false;
};
