#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the demo platform binary on a free port, ready once it printed
// its "listening" line; stopped when destroyed.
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

    // What the platform wrote to its log (standard error) so far.
    QByteArray errorOutput();

private:
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
    quint16 m_port = 0;
};
