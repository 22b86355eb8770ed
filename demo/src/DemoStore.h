#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

// The platform's state in one SQLite file: users, verification codes and whatever the
// route modules add. Each module creates its own tables in its setup step; this class
// only runs statements with bound values and reports failures as warnings.
class DemoStore
{
public:
    DemoStore();
    ~DemoStore();
    DemoStore(const DemoStore &) = delete;
    DemoStore &operator=(const DemoStore &) = delete;

    bool open(const QString &path, QString *error);
    bool isOpen() const;

    // Runs a statement; false (with a warning) when it fails.
    bool exec(const QString &sql, const QVariantList &values = {});
    // The rows of a query as column name -> value maps; empty on failure.
    QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {});
    // The first row, if any.
    std::optional<QVariantMap> row(const QString &sql, const QVariantList &values = {});
    // The first column of the first row, or an invalid variant.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // The row id of the last insert of exec().
    qint64 lastInsertId() const { return m_lastInsertId; }

    bool transaction();
    bool commit();
    void rollback();

private:
    QString m_connectionName;
    qint64 m_lastInsertId = -1;
};
