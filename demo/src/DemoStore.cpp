#include "DemoStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql)) {
        qWarning("sql prepare failed: %s (%s)", qPrintable(query.lastError().text()), qPrintable(sql));
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning("sql failed: %s (%s)", qPrintable(query.lastError().text()), qPrintable(sql));
        return false;
    }
    return true;
}

} // namespace

DemoStore::DemoStore()
    : m_connectionName(QStringLiteral("demo-store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

DemoStore::~DemoStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool DemoStore::open(const QString &path, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = QStringLiteral("cannot open database %1: %2").arg(path, db.lastError().text());
        return false;
    }
    // Wait briefly instead of failing when another process holds the file.
    exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return true;
}

bool DemoStore::isOpen() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

bool DemoStore::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!prepareAndRun(query, sql, values))
        return false;
    const QVariant id = query.lastInsertId();
    m_lastInsertId = id.isValid() ? id.toLongLong() : -1;
    return true;
}

QList<QVariantMap> DemoStore::rows(const QString &sql, const QVariantList &values)
{
    QList<QVariantMap> result;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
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
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!prepareAndRun(query, sql, values) || !query.next())
        return {};
    return query.value(0);
}

bool DemoStore::transaction()
{
    return QSqlDatabase::database(m_connectionName, false).transaction();
}

bool DemoStore::commit()
{
    return QSqlDatabase::database(m_connectionName, false).commit();
}

void DemoStore::rollback()
{
    QSqlDatabase::database(m_connectionName, false).rollback();
}
