#pragma once

#include <QHash>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// The listening socket of the demo platform, handed to QHttpServer::bind. It keeps
// each connection on a leash the HTTP server itself does not hold: a connection that
// stays silent is closed, a request that does not arrive in full within its time is
// answered 408 and closed, one address holds at most a few connections at once (the
// rest are answered 503 and closed), and an answer to "Connection: close" ends the
// connection once it is sent.
class DemoTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Limits
    {
        int idleTimeoutMs = 15000;
        int requestTimeoutMs = 10000;
        int maxPerAddress = 32;
    };

    explicit DemoTcpServer(const Limits &limits, QObject *parent = nullptr);

    // Marks the connection whose request is being answered right now to be closed
    // once its answer has been written. Call it from the request handler: the HTTP
    // server answers inside the read notification of that connection.
    void closeAfterAnswer();

    int connectionsFrom(const QString &address) const { return m_perAddress.value(address); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void refuse(QTcpSocket *socket);
    void watch(QTcpSocket *socket);

    Limits m_limits;
    QHash<QString, int> m_perAddress;
    QPointer<QTcpSocket> m_reading;
};
