// The demo platform's connection handling, over raw loopback sockets: silent
// connections and requests that never arrive in full are closed within the
// configured times, "Connection: close" (and HTTP/1.0 without keep-alive) ends
// the connection after its answer, requests the platform does not serve or
// cannot read are answered and closed at once, and one address holds only so
// many connections at once. Each case starts the platform with limits short
// enough to watch.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

namespace {

// Long enough never to fire while a case runs.
constexpr int kNever = 600000;
// A connection held open until the idle or request time, and the bound well
// under it within which an answered request must have been closed.
constexpr int kHoldMs = 5000;
constexpr int kPromptMs = 2000;

const QByteArray kProfile = "/api.php?m=business&a=intro&vantaid=1024&datatype=json";

// One client connection with what it has received so far.
class Connection
{
public:
    explicit Connection(quint16 port)
    {
        QObject::connect(&m_socket, &QIODevice::readyRead, [this] { m_received += m_socket.readAll(); });
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    bool connected()
    {
        return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, kWaitMs);
    }

    void send(const QByteArray &bytes) { m_socket.write(bytes); }

    void get(const QByteArray &target, const QByteArray &extraHeaders = {})
    {
        send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n");
    }

    // Waits for the platform to close the connection.
    bool closedByPeer(int timeoutMs = kWaitMs)
    {
        return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }

    // Waits for one whole answer (headers and the body they announce) and takes it;
    // empty when none arrives in time.
    QByteArray answer()
    {
        QByteArray whole;
        const bool arrived = QTest::qWaitFor(
            [&] {
                const qsizetype end = m_received.indexOf("\r\n\r\n");
                if (end < 0)
                    return false;
                qsizetype length = 0;
                for (const QByteArray &line : m_received.left(end).split('\n')) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                }
                if (m_received.size() < end + 4 + length)
                    return false;
                whole = m_received.left(end + 4 + length);
                m_received.remove(0, whole.size());
                return true;
            },
            kWaitMs);
        return arrived ? whole : QByteArray();
    }

    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void close() { m_socket.abort(); }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

bool answeredOk(const QByteArray &answer)
{
    return answer.startsWith("HTTP/1.1 200");
}

} // namespace

class TestDemoConnections : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<DemoProcess> m_platform;

    void start(int idleMs, int requestMs, int perAddress)
    {
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), DemoProcess::sampleDataDir(),
             QStringLiteral("--db"), m_dir.filePath(QStringLiteral("connections.sqlite")),
             QStringLiteral("--idle-timeout"), QString::number(idleMs), QStringLiteral("--request-timeout"),
             QString::number(requestMs), QStringLiteral("--max-connections"), QString::number(perAddress)}));
    }

private Q_SLOTS:
    void cleanup() { m_platform.reset(); }

    // A connection that says nothing is dropped, and its place is free again.
    void silentConnectionIsClosed()
    {
        start(300, kNever, 1);
        Connection silent(m_platform->port());
        QVERIFY(silent.connected());
        QVERIFY(silent.closedByPeer());

        Connection next(m_platform->port());
        QVERIFY(next.connected());
        next.get(kProfile);
        QVERIFY(answeredOk(next.answer()));
    }

    // A request dribbled out faster than the idle time but never finished is cut
    // off at the request time, with a 408.
    void halfSentRequestIsClosed()
    {
        start(kNever, 300, 4);
        Connection slow(m_platform->port());
        QVERIFY(slow.connected());
        slow.send("GET /api.php?m=business&a=intro HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        QTimer dribble;
        QObject::connect(&dribble, &QTimer::timeout, [&slow] {
            if (slow.isOpen())
                slow.send("X");
        });
        dribble.start(50);
        QVERIFY(slow.closedByPeer());
        dribble.stop();
        QVERIFY(slow.answer().startsWith("HTTP/1.1 408"));
    }

    // Kept alive by default (HTTP/1.0 when it asks); closed after the answer
    // when the client asks.
    void connectionCloseIsHonoured()
    {
        start(kNever, kNever, 4);
        Connection kept(m_platform->port());
        QVERIFY(kept.connected());
        kept.get(kProfile);
        QVERIFY(answeredOk(kept.answer()));
        kept.get(kProfile);
        QVERIFY(answeredOk(kept.answer()));
        QVERIFY(kept.isOpen());
        Connection keptOld(m_platform->port());
        QVERIFY(keptOld.connected());
        for (int i = 0; i < 2; ++i) {
            keptOld.send("GET " + kProfile + " HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: Keep-Alive\r\n\r\n");
            QVERIFY(answeredOk(keptOld.answer()));
        }
        QVERIFY(keptOld.isOpen());

        Connection closing(m_platform->port());
        QVERIFY(closing.connected());
        closing.get(kProfile, "Connection: close\r\n");
        const QByteArray answer = closing.answer();
        QVERIFY(answeredOk(answer));
        QVERIFY(answer.toLower().contains("connection: close"));
        QVERIFY(closing.closedByPeer());
    }

    // Requests that are not a plain GET without a body, or that the platform
    // cannot read, are answered (a refusal says why) and the connection ends at
    // once, not after the idle or request time; its place is free again.
    void unservedRequestsAreAnsweredAndClosed_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        const QByteArray host = "Host: 127.0.0.1\r\n";
        const QByteArray close = "Connection: close\r\n";
        QByteArray headers;
        for (int i = 0; i < 5000; ++i)
            headers += "X" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("POST") << "POST " + kProfile + " HTTP/1.1\r\n" + host + close + "Content-Length: 2\r\n\r\nab"
                              << QByteArray("405");
        QTest::newRow("DELETE, kept alive") << "DELETE " + kProfile + " HTTP/1.1\r\n" + host + "\r\n"
                                            << QByteArray("405");
        QTest::newRow("HEAD") << "HEAD " + kProfile + " HTTP/1.1\r\n" + host + close + "\r\n" << QByteArray("405");
        QTest::newRow("unknown method") << "BREW /pot HTTP/1.1\r\n" + host + close + "\r\n" << QByteArray("405");
        QTest::newRow("header line without a colon") << "GET " + kProfile + " HTTP/1.1\r\n" + host +
                "no colon here\r\n" + close + "\r\n" << QByteArray("400");
        QTest::newRow("folded header line") << "GET " + kProfile + " HTTP/1.1\r\n" + host + "X-A: 1\r\n  folded\r\n" +
                close + "\r\n" << QByteArray("400");
        QTest::newRow("5000 headers") << "GET " + kProfile + " HTTP/1.1\r\n" + host + headers + close + "\r\n"
                                      << QByteArray("400");
        QTest::newRow("chunked garbage") << "GET " + kProfile + " HTTP/1.1\r\n" + host +
                "Transfer-Encoding: chunked\r\n" + close + "\r\nzz\r\nnot a chunk\r\n"
                                         << QByteArray("400");
        QTest::newRow("negative Content-Length")
            << "GET " + kProfile + " HTTP/1.1\r\n" + host + "Content-Length: -5\r\n" + close + "\r\n"
            << QByteArray("400");
        QTest::newRow("GET with a body") << "GET " + kProfile + " HTTP/1.1\r\n" + host +
                "Content-Length: 5\r\n\r\nhello"
                                         << QByteArray("400");
        QTest::newRow("HTTP/2.0") << "GET " + kProfile + " HTTP/2.0\r\n" + host + "\r\n" << QByteArray("400");
        QTest::newRow("target not a path") << "GET nowhere HTTP/1.1\r\n" + host + close + "\r\n" << QByteArray("400");
        QTest::newRow("HTTP/1.0 without keep-alive") << "GET " + kProfile + " HTTP/1.0\r\n" + host + "\r\n"
                                                     << QByteArray("200");
    }
    void unservedRequestsAreAnsweredAndClosed()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        // The hold a client would otherwise wait out; one connection at a time.
        start(kHoldMs, kHoldMs, 1);
        Connection connection(m_platform->port());
        QVERIFY(connection.connected());
        connection.send(request);
        QVERIFY(connection.closedByPeer(kPromptMs));
        const QByteArray answer = connection.answer();
        QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.constData());
        QVERIFY(answer.toLower().contains("connection: close"));

        // The platform notices the close on its own time: retry until it has.
        QVERIFY(QTest::qWaitFor(
            [this] {
                Connection next(m_platform->port());
                if (!next.connected())
                    return false;
                next.get(kProfile);
                return answeredOk(next.answer());
            },
            kWaitMs));
    }

    // One address holds at most the configured number of connections; the next
    // is turned away with a 503 until one of them ends.
    void connectionsPerAddressAreCapped()
    {
        start(kNever, kNever, 3);
        std::vector<std::unique_ptr<Connection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<Connection>(m_platform->port()));
            QVERIFY(held.back()->connected());
            held.back()->get(kProfile);
            QVERIFY(answeredOk(held.back()->answer()));
        }
        Connection extra(m_platform->port());
        QVERIFY(extra.closedByPeer());
        QVERIFY(extra.answer().startsWith("HTTP/1.1 503"));
        for (const auto &connection : held)
            QVERIFY(connection->isOpen());

        held.front()->close();
        // The platform notices the close on its own time: retry until it has.
        QVERIFY(QTest::qWaitFor(
            [this] {
                Connection again(m_platform->port());
                if (!again.connected())
                    return false;
                again.get(kProfile);
                return answeredOk(again.answer());
            },
            kWaitMs));
    }
};

LUMENAR_TEST(TestDemoConnections)

#include "tst_democonnections.moc"
