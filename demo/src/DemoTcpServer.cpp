#include "DemoTcpServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray plainAnswer(const RequestHeadReader::Refusal &answer)
{
    return "HTTP/1.1 " + answer.statusLine + "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n" +
        answer.headers + "Content-Length: " + QByteArray::number(answer.text.size()) + "\r\n\r\n" + answer.text;
}

} // namespace

DemoTcpServer::DemoTcpServer(const Limits &limits, QObject *parent)
    : QTcpServer(parent),
      m_limits(limits)
{
}

bool DemoTcpServer::closesAfterAnswer() const
{
    const auto it = m_reading ? m_connections.constFind(m_reading.data()) : m_connections.constEnd();
    return it != m_connections.constEnd() && it->heads.closesAfterAnswer();
}

void DemoTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QString peer = socket->peerAddress().toString();
    if (m_perAddress.value(peer) >= m_limits.maxPerAddress) {
        refuse(socket);
        return;
    }
    ++m_perAddress[peer];
    connect(socket, &QObject::destroyed, this, [this, peer, socket] {
        m_connections.remove(socket);
        if (--m_perAddress[peer] <= 0)
            m_perAddress.remove(peer);
    });
    watch(socket);
    addPendingConnection(socket);
}

void DemoTcpServer::refuse(QTcpSocket *socket)
{
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that does not take the answer is dropped all the same.
    QTimer::singleShot(m_limits.idleTimeoutMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->write(plainAnswer({"503 Service Unavailable", "too many connections\n", {}}));
    socket->disconnectFromHost();
}

void DemoTcpServer::watch(QTcpSocket *socket)
{
    Connection &connection = m_connections[socket];
    connection.idle = new QTimer(socket);
    connection.idle->setSingleShot(true);
    connection.idle->setInterval(m_limits.idleTimeoutMs);
    connection.request = new QTimer(socket);
    connection.request->setSingleShot(true);
    connection.request->setInterval(m_limits.requestTimeoutMs);

    // Nothing either way for the idle time (or a closing peer that never reads): drop it.
    connect(connection.idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    // Bytes keep coming but the request never completes: say so and close.
    connect(connection.request, &QTimer::timeout, socket, [this, socket] {
        endWith(socket, {"408 Request Timeout", "request incomplete\n", {}});
    });
    // Connected before the HTTP server's own handler, so this runs first: it sees
    // the bytes before the HTTP server reads them, and knows which connection the
    // answer that follows belongs to.
    connect(socket, &QIODevice::readyRead, this, [this, socket] { arrived(socket); });
    connect(socket, &QIODevice::bytesWritten, socket, [this, socket] { written(socket); });
    connection.idle->start();
}

void DemoTcpServer::arrived(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection &connection = *it;
    m_reading = socket;
    connection.idle->start();
    if (connection.ending) {
        // Answered and closing: whatever else comes is not read.
        socket->readAll();
        return;
    }
    if (!connection.request->isActive())
        connection.request->start();
    if (const std::optional<RequestHeadReader::Refusal> refusal =
            connection.heads.take(socket->peek(socket->bytesAvailable()))) {
        // Taken from under the HTTP server, which never sees the bad head.
        socket->readAll();
        endWith(socket, *refusal);
    }
}

void DemoTcpServer::written(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection &connection = *it;
    connection.idle->start();
    if (socket->bytesToWrite() > 0 || connection.heads.isMidRequest())
        return;
    connection.request->stop();
    if (connection.heads.closesAfterAnswer() && !connection.ending) {
        connection.ending = true;
        socket->disconnectFromHost();
    }
}

void DemoTcpServer::endWith(QTcpSocket *socket, const RequestHeadReader::Refusal &answer)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->ending)
        return;
    it->ending = true;
    it->request->stop();
    socket->write(plainAnswer(answer));
    socket->disconnectFromHost();
}
