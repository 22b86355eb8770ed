/*
 * Starts and stops the demo platform binary as a child process, and maps the tests' state files to
 * the database engine under test. start passes any --db value through databaseFor, then gathers
 * standard output until the "listening" line gives the port. stop kills the process and drops the
 * output connection, and the destructor calls stop. pointClientHere writes origins built from the
 * port into Defaults, so it belongs after a successful start.
 */
#include "support/DemoProcess.h"

#include "platform/Defaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QTest>

DemoProcess::~DemoProcess()
{
    stop();
}

QString DemoProcess::sampleDataDir()
{
    return QStringLiteral(LUMENAR_SOURCE_DIR "/demo/data");
}

bool DemoProcess::start(const QString &db)
{
    // Port 0 asks for any free port; start reads the real one back from the listening line.
    return start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), sampleDataDir(),
                  QStringLiteral("--db"), db});
}

bool DemoProcess::onPostgres()
{
    return qEnvironmentVariable("LUMENAR_TEST_DB_ENGINE") == QLatin1String("postgresql");
}

QString DemoProcess::databaseFor(const QString &file)
{
    // A URL, or an SQLite file named as such ("sqlite:PATH"), stays as it is.
    if (!onPostgres() || file.contains(QLatin1String("://")) || file.startsWith(QLatin1String("sqlite:")))
        return file;
    // The absolute path is hashed, so one file reached by different relative paths gives one
    // database, named lumenar_ plus the first 20 hex digits of its SHA-1.
    const QString path = QFileInfo(file).absoluteFilePath();
    const QUrl server(qEnvironmentVariable("LUMENAR_TEST_POSTGRES_URL"));
    const QString name = QStringLiteral("lumenar_") +
        QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
    QUrl url = server;
    url.setPath(QLatin1Char('/') + name);
    // A missing file means fresh state: the database is dropped and created again, then the file
    // records its URL so later calls with that file reuse it.
    if (!QFileInfo::exists(path)) {
        // Names made from hex digits only: nothing to quote.
        QProcess psql;
        psql.start(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                    QStringLiteral("-d"), server.toString(), QStringLiteral("-c"),
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), QStringLiteral("-c"),
                    QStringLiteral("CREATE DATABASE %1").arg(name)});
        if (!psql.waitForFinished(kStartTimeoutMs) || psql.exitCode() != 0)
            qWarning("cannot make the database %s: %s", qPrintable(name), psql.readAllStandardError().constData());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile marker(path);
        if (marker.open(QIODevice::WriteOnly))
            marker.write(url.toString().toUtf8() + '\n');
    }
    return url.toString();
}

bool DemoProcess::start(const QStringList &given)
{
    // Stopping first also disconnects the previous output handler, so a second start does not
    // gather its output twice.
    stop();
    QStringList arguments = given;
    // Only the value after the first --db is rewritten; a --db with nothing after it is passed on
    // unchanged.
    const qsizetype db = arguments.indexOf(QStringLiteral("--db"));
    if (db >= 0 && db + 1 < arguments.size())
        arguments[db + 1] = databaseFor(arguments.at(db + 1));
    m_output.clear();
    m_errors.clear();
    m_port = 0;
    m_process.setProgram(QStringLiteral(LUMENAR_DEMO_BINARY));
    m_process.setArguments(arguments);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                     [this] { m_output += m_process.readAllStandardOutput(); });
    m_process.start();
    static const QRegularExpression line(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)\\n"));
    // The wait ends early when the line appears or the process exits; the match is taken again
    // below because an exit without the line is a failure.
    const bool ready = QTest::qWaitFor(
        [&] { return line.match(QString::fromUtf8(m_output)).hasMatch() || m_process.state() == QProcess::NotRunning; },
        kStartTimeoutMs);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(m_output));
    if (!ready || !match.hasMatch()) {
        qWarning("demo platform did not start: %s", m_process.readAllStandardError().constData());
        return false;
    }
    m_port = quint16(match.captured(1).toUInt());
    return m_port != 0;
}

void DemoProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kStartTimeoutMs);
    }
    // Disconnecting everything from the process removes the output lambda that captures this.
    QObject::disconnect(&m_process, nullptr, nullptr, nullptr);
}

QByteArray DemoProcess::errorOutput()
{
    // Standard error is drained into m_errors on each call, so the result is everything logged so
    // far, not only what is new.
    m_errors += m_process.readAllStandardError();
    return m_errors;
}

void DemoProcess::pointClientHere() const
{
    for (const char *key : {"CONTENT_ORIGIN", "ACCOUNT_ORIGIN", "CERT_ORIGIN", "WEATHER_ORIGIN", "MAP_ORIGIN"})
        Defaults::setValue(QLatin1String(key), origin());
    Defaults::setValue(QStringLiteral("REACHABILITY_HOST"), hostPort());
    Defaults::setValue(QStringLiteral("MAP_TILES"), origin() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
}
