#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the demo platform binary for a benchmark: on a free loopback port,
// with the shipped sample data and the state in the given SQLite file.
class DemoPlatformRun
{
public:
    ~DemoPlatformRun();

    // Starts it and waits for its "listening" line; extra arguments go after the usual ones.
    bool start(const QString &db, const QStringList &extraArguments, QString *error);
    void stop();

    quint16 port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};
