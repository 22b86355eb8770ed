#include "DemoTcpServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr const char *kCloseAfterAnswer = "demoCloseAfterAnswer";

QByteArray plainAnswer(const QByteArray &statusLine, const QByteArray &text)
{
    return "HTTP/1.1 " + statusLine +
        "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n"
        "Content-Length: " +
        QByteArray::number(text.size()) + "\r\n\r\n" + text;
}

} // namespace

DemoTcpServer::DemoTcpServer(const Limits &limits, QObject *parent)
    : QTcpServer(parent),
      m_limits(limits)
{
}

void DemoTcpServer::closeAfterAnswer()
{
    if (m_reading)
        m_reading->setProperty(kCloseAfterAnswer, true);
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
    connect(socket, &QObject::destroyed, this, [this, peer] {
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
    socket->write(plainAnswer("503 Service Unavailable", "too many connections\n"));
    socket->disconnectFromHost();
}

void DemoTcpServer::watch(QTcpSocket *socket)
{
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_limits.idleTimeoutMs);
    auto *request = new QTimer(socket);
    request->setSingleShot(true);
    request->setInterval(m_limits.requestTimeoutMs);

    // Nothing either way for the idle time (or a closing peer that never reads): drop it.
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    // Bytes keep coming but the request never completes: say so and close.
    connect(request, &QTimer::timeout, socket, [socket] {
        socket->write(plainAnswer("408 Request Timeout", "request incomplete\n"));
        socket->disconnectFromHost();
    });
    // Connected before the HTTP server's own handler, so this runs first and
    // knows which connection the answer that follows belongs to.
    connect(socket, &QIODevice::readyRead, this, [this, socket, idle, request] {
        m_reading = socket;
        idle->start();
        if (!request->isActive())
            request->start();
    });
    connect(socket, &QIODevice::bytesWritten, socket, [socket, idle, request] {
        idle->start();
        if (socket->bytesToWrite() > 0)
            return;
        request->stop();
        if (socket->property(kCloseAfterAnswer).toBool())
            socket->disconnectFromHost();
    });
    idle->start();
}
