#include "DemoServer.h"

#include "DemoRequest.h"
#include "DemoSchema.h"
#include "DemoTcpServer.h"
#include "UserAuthority.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>
#include <exception>

DemoServer::DemoServer(const DemoConfig &config, QObject *parent)
    : QObject(parent),
      m_context(config),
      m_router(DemoRouter::withAllModules()),
      m_http(std::make_unique<QHttpServer>())
{
}

DemoServer::~DemoServer() = default;

bool DemoServer::start(QString *error)
{
    DemoStore &store = m_context.store();
    if (!store.open(m_context.config().database, error, m_context.config().dbPassword))
        return false;
    // Instances that start at once take turns: the schema is brought up to
    // date and the sample rows added once.
    if (!store.transaction() || !store.lockFor(DemoSchema::kStartUpLock)) {
        *error = QStringLiteral("cannot start a transaction on %1").arg(store.name());
        return false;
    }
    if (!DemoSchema::upgrade(store, error)) {
        store.rollback();
        return false;
    }
    if (!m_router.runSetup(m_context) || !store.commit()) {
        store.rollback();
        *error = QStringLiteral("setting up the database %1 failed").arg(store.name());
        return false;
    }

    // One catch-all rule: the router does its own lookup (and answers 404 itself).
    m_http->route(QStringLiteral("/<arg>"), QHttpServerRequest::Method::Get,
                  [this](const QUrl &, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                      respond(request, std::move(responder));
                  });

    const DemoConfig &config = m_context.config();
    auto tcp = std::make_unique<DemoTcpServer>(
        DemoTcpServer::Limits{config.idleTimeoutMs, config.requestTimeoutMs, config.maxConnectionsPerAddress});
    if (!tcp->listen(QHostAddress(config.host), config.port)) {
        *error = QStringLiteral("cannot listen on %1:%2").arg(config.host).arg(config.port);
        return false;
    }
    m_port = tcp->serverPort();
    m_tcp = tcp.release();
    m_http->bind(m_tcp);
    return true;
}

void DemoServer::respond(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    const DemoRequest demoRequest = DemoRequest::fromHttp(request);
    // The listening socket ends the connection once this answer is sent when the
    // request asked so; say it in the answer too.
    const bool closeAfter = m_tcp && m_tcp->closesAfterAnswer();
    DemoReply reply = DemoReply::notFound();
    try {
        reply = m_router.dispatch(demoRequest, m_context);
    } catch (const std::exception &e) {
        qWarning("handler for %s failed: %s", qPrintable(demoRequest.path()), e.what());
        reply = DemoReply::failure(QStringLiteral("服务器内部错误"));
    }
    if (!reply.isLater()) {
        answer(demoRequest, reply, closeAfter).write(std::move(responder));
        return;
    }
    // Made off this thread: sent once ready, unless the client has gone by then
    // (a responder dropped unused does not touch its connection).
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    const QPointer<QTcpSocket> socket = held->socket();
    reply.laterAnswer().then(this, [this, held, socket, demoRequest, closeAfter](DemoReply late) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            answer(demoRequest, late, closeAfter).write(std::move(*held));
    });
}

QHttpServerResponse DemoServer::answer(const DemoRequest &demoRequest, const DemoReply &reply, bool closeAfter) const
{
    auto finish = [closeAfter](QHttpServerResponse &&response) {
        if (closeAfter)
            response.setHeader("Connection", "close");
        return std::move(response);
    };
    const QByteArray cacheControl =
        reply.maxAge() > 0 ? "max-age=" + QByteArray::number(reply.maxAge()) : QByteArray("no-cache");
    QByteArray etag;
    if (reply.maxAge() != DemoReply::kNoStore) {
        etag = '"' + QCryptographicHash::hash(reply.body(), QCryptographicHash::Md5).toHex() + '"';
        if (demoRequest.header("If-None-Match") == etag) {
            QHttpServerResponse notModified(QHttpServerResponse::StatusCode::NotModified);
            notModified.setHeader("ETag", etag);
            notModified.setHeader("Cache-Control", cacheControl);
            return finish(std::move(notModified));
        }
    }

    QHttpServerResponse response(reply.contentType(), reply.body(),
                                 QHttpServerResponse::StatusCode(reply.httpStatus()));
    if (reply.maxAge() != DemoReply::kNoStore) {
        response.setHeader("Cache-Control", cacheControl);
        response.setHeader("ETag", etag);
    } else {
        response.setHeader("Cache-Control", "no-store");
    }
    if (reply.httpStatus() == UserAuthority::kRefusalStatus)
        response.setHeader("WWW-Authenticate", "Bearer");
    for (const auto &[name, value] : reply.headers())
        response.setHeader(name, value);
    // Only the route is logged: queries carry passwords, codes and signatures.
    QString route = demoRequest.path();
    if (route == QLatin1String(DemoRouter::kApiPath))
        route += QStringLiteral(" m=%1 a=%2")
                     .arg(demoRequest.param(QStringLiteral("m")), demoRequest.param(QStringLiteral("a")));
    // One line a request: "GET <path>[ m=<m> a=<a>] -> <status>[ bearer]". The
    // " bearer" mark tells that an "Authorization: Bearer" header came; the
    // token itself is never written.
    const bool bearer = !UserAuthority::bearerToken(demoRequest).isNull();
    qInfo("GET %s -> %d%s", qPrintable(route), reply.httpStatus(), bearer ? " bearer" : "");
    return finish(std::move(response));
}
