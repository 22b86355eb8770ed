#pragma once

#include "RequestHeadReader.h"

#include <QHash>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;
class QTimer;

// The listening socket of the demo platform, handed to QHttpServer::bind. It keeps
// each connection on a leash the HTTP server itself does not hold: a connection that
// stays silent is closed, a request that does not arrive in full within its time is
// answered 408 and closed, one address holds at most a few connections at once (the
// rest are answered 503 and closed), and a connection whose request asked to end
// ("Connection: close", or HTTP/1.0 without keep-alive) ends once its answer is sent.
// Request heads are read here before the HTTP server parses them: one it would choke
// on (and then hold the connection, unanswered, until the idle time), a method other
// than GET or a body is answered 400 or 405 here, and the connection closed (see
// RequestHeadReader).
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

    // Whether the connection whose request is being answered right now ends once
    // the answer is sent. Call it from the request handler: the HTTP server answers
    // inside the read notification of that connection.
    bool closesAfterAnswer() const;

    int connectionsFrom(const QString &address) const { return m_perAddress.value(address); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection
    {
        RequestHeadReader heads;
        QTimer *idle = nullptr;
        QTimer *request = nullptr;
        // Answered for the last time and closing.
        bool ending = false;
    };

    void refuse(QTcpSocket *socket);
    void watch(QTcpSocket *socket);
    void arrived(QTcpSocket *socket);
    void written(QTcpSocket *socket);
    void endWith(QTcpSocket *socket, const RequestHeadReader::Refusal &answer);

    Limits m_limits;
    QHash<QString, int> m_perAddress;
    QHash<const QTcpSocket *, Connection> m_connections;
    QPointer<QTcpSocket> m_reading;
};
