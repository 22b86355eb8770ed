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

    const DemoConfig &config = m_context.config();
    const bool staffApart = !config.staffHost.isEmpty();
    if (!listen(*m_http, config.host, config.port, staffApart ? Serves::ApiOnly : Serves::All, m_tcp, &m_port, error))
        return false;
    if (staffApart) {
        m_staffHttp = std::make_unique<QHttpServer>();
        if (!listen(*m_staffHttp, config.staffHost, config.staffPort, Serves::StaffOnly, m_staffTcp, &m_staffPort,
                    error))
            return false;
    }
    return true;
}

bool DemoServer::listen(QHttpServer &http, const QString &host, quint16 port, Serves serves,
                        QPointer<DemoTcpServer> &tcpOut, quint16 *bound, QString *error)
{
    const DemoConfig &config = m_context.config();
    auto tcp = std::make_unique<DemoTcpServer>(
        DemoTcpServer::Limits{config.idleTimeoutMs, config.requestTimeoutMs, config.maxConnectionsPerAddress});
    if (!tcp->listen(QHostAddress(host), port)) {
        *error = QStringLiteral("cannot listen on %1:%2").arg(host).arg(port);
        return false;
    }
    *bound = tcp->serverPort();
    tcpOut = tcp.release();
    const DemoTcpServer *guard = tcpOut.data();
    // One catch-all rule: the router does its own lookup (and answers 404
    // itself). Only the staff desk takes POST; the connection's guard refuses
    // it elsewhere.
    http.route(
        QStringLiteral("/<arg>"), QHttpServerRequest::Method::Get | QHttpServerRequest::Method::Post,
        [this, serves, guard](const QUrl &, const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            respond(request, std::move(responder), serves, guard);
        });
    http.bind(tcpOut);
    return true;
}

void DemoServer::respond(const QHttpServerRequest &request, QHttpServerResponder &&responder, Serves serves,
                         const DemoTcpServer *tcp)
{
    const DemoRequest demoRequest = DemoRequest::fromHttp(request);
    // The listening socket ends the connection once this answer is sent when the
    // request asked so; say it in the answer too.
    const bool closeAfter = tcp && tcp->closesAfterAnswer();
    const bool staffPath =
        demoRequest.path() == QLatin1String("/staff") || demoRequest.path().startsWith(QLatin1String("/staff/"));
    DemoReply reply = DemoReply::notFound();
    try {
        if (serves == Serves::All || (serves == Serves::StaffOnly) == staffPath)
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
    // Added, not set: a reply may carry several cookies.
    for (const auto &[name, value] : reply.headers())
        response.addHeader(QByteArray(name), QByteArray(value));
    // Only the route is logged: queries carry passwords, codes and signatures.
    QString route = demoRequest.path();
    if (route == QLatin1String(DemoRouter::kApiPath))
        route += QStringLiteral(" m=%1 a=%2")
                     .arg(demoRequest.param(QStringLiteral("m")), demoRequest.param(QStringLiteral("a")));
    // One line a request: "GET <path>[ m=<m> a=<a>] -> <status>[ bearer]". The
    // " bearer" mark tells that an "Authorization: Bearer" header came; the
    // token itself is never written.
    const bool bearer = !UserAuthority::bearerToken(demoRequest).isNull();
    qInfo("%s %s -> %d%s", demoRequest.method().constData(), qPrintable(route), reply.httpStatus(),
          bearer ? " bearer" : "");
    return finish(std::move(response));
}
