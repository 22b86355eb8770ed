/*
 * Serves scripted HTTP answers on a loopback port for tests. The bytes of each accepted socket
 * collect in a socket property until the headers and the announced body are in. The request is
 * then recorded, routed (query-substring routes first) and answered, at once or after the reply's
 * delay. Each answer applies the conditional rules, optional gzip and a Date header, then closes
 * the connection, while counters tally connections, requests and bytes.
 */
#include "support/StubServer.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// A header block still unterminated past 64 KiB aborts the connection instead of buffering without
// end.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
const char *kBufferProperty = "stubBuffer";

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Bitwise CRC-32 as gzip's trailer needs it, one bit per inner step, with no table; an empty input
// returns 0.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendLittleEndian32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Matches any comma-separated entry, the wildcard, or a weak W/ form of the same tag; entries are
// compared whole, quotes included.
bool etagMatches(const QByteArray &ifNoneMatch, const QByteArray &etag)
{
    for (const QByteArray &candidate : ifNoneMatch.split(',')) {
        const QByteArray c = candidate.trimmed();
        if (c == etag || c == "*" || (c.startsWith("W/") && c.mid(2) == etag))
            return true;
    }
    return false;
}
}

// Header names compare case-insensitively; the first match wins and an absent header gives an
// empty array.
QByteArray StubServer::Request::header(const QByteArray &name) const
{
    for (const Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool StubServer::Request::hasHeader(const QByteArray &name) const
{
    for (const Header &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The target up to its first '?', decoded as UTF-8 but not percent-decoded, so routes must name
// paths as sent.
QString StubServer::Request::path() const
{
    const qsizetype q = target.indexOf('?');
    return QString::fromUtf8(q < 0 ? target : target.left(q));
}

StubServer::StubServer(QObject *parent)
    : QObject(parent),
      m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &StubServer::onNewConnection);
    // Port 0 lets the system pick a free port; if listening fails, m_port stays 0 and isListening
    // reports false.
    if (m_server->listen(QHostAddress::LocalHost, 0))
        m_port = m_server->serverPort();
}

StubServer::~StubServer()
{
    stop();
}

bool StubServer::isListening() const
{
    return m_server->isListening();
}

void StubServer::stop()
{
    m_server->close();
    for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>()) {
        socket->abort();
        socket->deleteLater();
    }
}

QUrl StubServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery), QUrl::StrictMode);
}

void StubServer::route(const QString &path, const Reply &reply)
{
    route(path, QString(), reply);
}

// The same path and query substring replace the earlier reply in place, keeping its position in
// m_routes; any other pair is appended.
void StubServer::route(const QString &path, const QString &querySubstring, const Reply &reply)
{
    for (Route &r : m_routes) {
        if (r.path == path && r.query == querySubstring) {
            r.reply = reply;
            return;
        }
    }
    m_routes.append({path, querySubstring, reply});
}

int StubServer::countFor(const QString &path) const
{
    int n = 0;
    for (const Request &r : m_requests)
        n += r.path() == path ? 1 : 0;
    return n;
}

StubServer::Request StubServer::lastFor(const QString &path) const
{
    for (qsizetype i = m_requests.size() - 1; i >= 0; --i) {
        if (m_requests.at(i).path() == path)
            return m_requests.at(i);
    }
    return Request();
}

QByteArray StubServer::gzip(const QByteArray &data)
{
    // qCompress gives a 4-byte size, then a zlib stream: a 2-byte header,
    // the raw deflate data and a 4-byte Adler-32. gzip wants the raw deflate
    // data between its own header and a CRC-32 / size trailer.
    QByteArray deflate;
    if (data.isEmpty()) {
        deflate = QByteArray::fromHex("0300"); // one empty final block
    } else {
        const QByteArray z = qCompress(data, 9);
        // Example: a 100-byte qCompress result is 4 size bytes, 2 header bytes, 90 deflate bytes
        // and 4 Adler bytes, so mid(6, 90) keeps just the deflate data.
        deflate = z.mid(4 + 2, z.size() - 4 - 2 - 4);
    }
    QByteArray out = QByteArray::fromHex("1f8b08000000000000ff");
    out += deflate;
    appendLittleEndian32(out, crc32(data));
    appendLittleEndian32(out, quint32(data.size()));
    return out;
}

QByteArray StubServer::httpDate(const QDateTime &time)
{
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

void StubServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Reparenting to m_server is what lets stop() find every open connection through
        // findChildren.
        socket->setParent(m_server);
        ++m_counters.connections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void StubServer::onReadyRead(QTcpSocket *socket)
{
    // Bytes are read and counted even after a request is handled, so later data shows in
    // bytesReceived but is ignored.
    const QByteArray arrived = socket->readAll();
    m_counters.bytesReceived += arrived.size();
    if (socket->property("stubHandled").toBool())
        return;
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + arrived;
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // Without the blank line yet, the bytes are kept for the next read unless they exceed the
    // header limit.
    if (headerEnd < 0) {
        if (buffer.size() > kMaxHeaderBytes)
            socket->abort();
        else
            socket->setProperty(kBufferProperty, buffer);
        return;
    }

    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    qint64 contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const Header h{line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
        if (h.first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = h.second.toLongLong();
        request.headers.append(h);
    }
    // Example: headerEnd 50 and 60 bytes buffered leave 6 body bytes; with Content-Length 20 the
    // socket waits for more.
    if (buffer.size() - (headerEnd + 4) < contentLength) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    // Marking the socket handled before answering keeps a later readyRead from parsing a second
    // request on it.
    socket->setProperty("stubHandled", true);
    socket->setProperty(kBufferProperty, QVariant());
    handle(socket, request);
}

const StubServer::Reply *StubServer::findReply(const Request &request) const
{
    const QString path = request.path();
    const qsizetype q = request.target.indexOf('?');
    // The query is everything after the first '?', matched below as a plain substring, not as
    // parsed parameters.
    const QString query = q < 0 ? QString() : QString::fromUtf8(request.target.mid(q + 1));
    // A route with a query substring is more specific than one without.
    for (const Route &r : m_routes) {
        if (!r.query.isEmpty() && r.path == path && query.contains(r.query))
            return &r.reply;
    }
    for (const Route &r : m_routes) {
        if (r.query.isEmpty() && r.path == path)
            return &r.reply;
    }
    return nullptr;
}

void StubServer::handle(QTcpSocket *socket, const Request &request)
{
    m_requests.append(request);
    ++m_counters.requests;
    Reply reply;
    if (const Reply *scripted = findReply(request)) {
        reply = *scripted;
    } else {
        reply.status = 404;
        reply.body = "no script for this path";
    }
    // Emitted before any delay, so requestReceived fires even for dropped or delayed replies.
    emit requestReceived(request.target);

    QPointer<QTcpSocket> guard(socket);
    if (reply.delayMs > 0) {
        // The socket is the timer's context, so the timer is cancelled if the socket is destroyed;
        // the guard re-checks it when the lambda runs.
        QTimer::singleShot(reply.delayMs, socket, [this, guard, request, reply] {
            if (guard)
                answer(guard, request, reply);
        });
    } else {
        answer(socket, request, reply);
    }
}

void StubServer::answer(QTcpSocket *socket, const Request &request, const Reply &reply)
{
    // A dropped reply aborts without a response and without the answered signal.
    if (reply.drop) {
        socket->abort();
        socket->deleteLater();
        return;
    }

    int status = reply.status;
    QByteArray body = reply.body;
    const QByteArray ifNoneMatch = request.header("If-None-Match");
    const QByteArray ifModifiedSince = request.header("If-Modified-Since");
    // An ETag, when present, decides alone and If-Modified-Since is then ignored; without one,
    // Last-Modified must match byte for byte.
    const bool notModified = !reply.etag.isEmpty()
        ? (!ifNoneMatch.isEmpty() && etagMatches(ifNoneMatch, reply.etag))
        : (!reply.lastModified.isEmpty() && ifModifiedSince == reply.lastModified);
    if (notModified) {
        status = 304;
        body.clear();
    }

    QList<Header> headers;
    bool hasDate = false;
    for (const Header &h : reply.headers) {
        hasDate = hasDate || h.first.compare("Date", Qt::CaseInsensitive) == 0;
        // A 304 carries no Content-Type from the script; other scripted headers still go out.
        if (notModified && (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0))
            continue;
        headers.append(h);
    }
    if (!hasDate)
        headers.append(Header{"Date", httpDate(QDateTime::currentDateTimeUtc())});
    if (!reply.etag.isEmpty())
        headers.append(Header{"ETag", reply.etag});
    if (!reply.lastModified.isEmpty())
        headers.append(Header{"Last-Modified", reply.lastModified});
    if (reply.gzip && !notModified) {
        body = gzip(body);
        headers.append(Header{"Content-Encoding", "gzip"});
    }

    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const Header &h : headers)
        out += h.first + ": " + h.second + "\r\n";
    // Content-Length is the real body size even for HEAD, where the body itself is left out below.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (request.method != "HEAD") {
        out += body;
        m_counters.bodyBytesSent += body.size();
    }
    m_counters.bytesSent += socket->write(out);
    m_counters.notModified += status == 304 ? 1 : 0;
    // disconnectFromHost closes after pending data is written; the disconnected connection from
    // onNewConnection then deletes the socket.
    socket->disconnectFromHost();
    emit answered(request.target);
}
