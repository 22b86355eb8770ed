#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the demo platform binary on a free port, ready once it printed
// its "listening" line; stopped when destroyed.
//
// The engine under test: SQLite files as the tests name them, or, when
// LUMENAR_TEST_DB_ENGINE=postgresql, one database of the server in
// LUMENAR_TEST_POSTGRES_URL per file name. The file then holds the database's
// URL: a missing file means a new, empty database, as it does for SQLite.
class DemoProcess
{
public:
    static constexpr int kStartTimeoutMs = 30000;

    ~DemoProcess();

    // With the shipped sample data and the state kept in db.
    bool start(const QString &db);
    bool start(const QStringList &arguments);
    void stop();

    quint16 port() const { return m_port; }
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString origin() const { return QStringLiteral("http://") + hostPort(); }

    // Points every origin of the client, its map tiles and its reachability check here.
    void pointClientHere() const;

    static QString sampleDataDir();

    // True when the tests run on PostgreSQL.
    static bool onPostgres();
    // What --db gets for the state the tests keep in `file`: the file itself,
    // or the URL of its PostgreSQL database (made empty when the file is missing).
    // "sqlite:PATH" always names that SQLite file.
    static QString databaseFor(const QString &file);

    // What the platform wrote to its log (standard error) so far.
    QByteArray errorOutput();

private:
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
    quint16 m_port = 0;
};
