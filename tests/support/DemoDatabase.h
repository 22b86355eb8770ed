#pragma once

#include "support/DemoProcess.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>

// The demo platform's state seen from a test, on the engine under test (see
// DemoProcess): header only, for the test programs that link Qt's SQL module.
class DemoDatabase
{
public:
    // A connection named `name` to the state kept for `file`, not yet opened.
    static QSqlDatabase add(const QString &name, const QString &file)
    {
        const QString database = DemoProcess::databaseFor(file);
        if (!database.contains(QLatin1String("://"))) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(database);
            return db;
        }
        const QUrl url(database);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        db.setUserName(url.userName());
        db.setDatabaseName(url.path().mid(1));
        return db;
    }

    // The names of the platform's tables, sorted.
    static QStringList tables(const QSqlDatabase &db)
    {
        QSqlQuery query(db);
        query.exec(db.driverName() == QLatin1String("QSQLITE")
                       ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")
                       : QStringLiteral("SELECT table_name FROM information_schema.tables"
                                        " WHERE table_schema = 'public' ORDER BY table_name"));
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        return names;
    }

    // Every row of every table as text lines "table|value|...", sorted: all
    // the state, whatever the engine keeps on disk.
    static QStringList rows(const QString &file)
    {
        QStringList all;
        {
            QSqlDatabase db = add(QStringLiteral("demo-rows"), file);
            if (db.open()) {
                for (const QString &table : tables(db)) {
                    QSqlQuery query(db);
                    // Table names come from the database's own catalogue.
                    query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
                    while (query.next()) {
                        QStringList values{table};
                        for (int i = 0; i < query.record().count(); ++i)
                            values << query.value(i).toString();
                        all << values.join(QLatin1Char('|'));
                    }
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demo-rows"));
        all.sort();
        return all;
    }
};
