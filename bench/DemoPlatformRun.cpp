/*
 * Runs the demo platform binary as a child process on port 0 and learns the port the platform
 * chose from its "listening on" line on standard output. stop ends the process and resets the port
 * to 0, and the destructor calls stop, so the process ends with the object.
 */
#include "DemoPlatformRun.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

DemoPlatformRun::~DemoPlatformRun()
{
    stop();
}

bool DemoPlatformRun::start(const QString &db, const QStringList &extraArguments, QString *error)
{
    // Ends a process left from an earlier start first.
    stop();
    m_process.setProgram(QStringLiteral(LUMENAR_DEMO_BINARY));
    m_process.setArguments(QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                       QStringLiteral("0"), QStringLiteral("--data"),
                                       QStringLiteral(LUMENAR_DEMO_DATA_DIR), QStringLiteral("--db"), db} +
                           extraArguments);
    // Its request log would only slow it down.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start();
    static const QRegularExpression line(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray output;
    const QDeadlineTimer deadline(30000);
    // The output is gathered across reads, so a line split between two reads still matches; the
    // loop ends on a match, an exit or the 30 s deadline.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        // At least 1 ms, so the wait never gets zero.
        if (m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            output += m_process.readAllStandardOutput();
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return true;
        }
    }
    *error = QStringLiteral("the demo platform did not start: ") + QString::fromUtf8(output);
    stop();
    return false;
}

void DemoPlatformRun::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // A polite end first, then a kill after 10 s.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    m_port = 0;
}
