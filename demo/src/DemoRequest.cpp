/*
 * Builds DemoRequest from an HTTP request or from code, decoding its query once into a
 * key-to-value map. withQuery parses another query while keeping path, host, headers, client
 * address, method and body; the router uses it to hand handlers only the pieces a signature
 * covers.
 */
#include "DemoRequest.h"

#include <QHttpServerRequest>
#include <QUrl>

DemoRequest::DemoRequest(const QString &path, const QByteArray &rawQuery, const QString &host)
    : m_path(path),
      m_rawQuery(rawQuery),
      m_host(host)
{
    parseQuery();
}

DemoRequest DemoRequest::withQuery(const QByteArray &rawQuery) const
{
    DemoRequest narrowed(*this);
    narrowed.m_rawQuery = rawQuery;
    // Parameters must be cleared first, since parseQuery skips keys already present and would keep
    // the old values.
    narrowed.m_params.clear();
    narrowed.parseQuery();
    return narrowed;
}

void DemoRequest::parseQuery()
{
    for (const QByteArray &piece : m_rawQuery.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        const QString key = decode(eq < 0 ? piece : piece.left(eq));
        // The first occurrence wins: with "a=1&a=2" param("a") is "1"; pieces with an empty key
        // such as "=x" are dropped.
        if (key.isEmpty() || m_params.contains(key))
            continue;
        // A bare key such as "flag" maps to an empty, non-null string, so has() is true and
        // param() returns "".
        m_params.insert(key, eq < 0 ? QString(QLatin1String("")) : decode(piece.mid(eq + 1)));
    }
}

DemoRequest DemoRequest::fromHttp(const QHttpServerRequest &request)
{
    const QUrl url = request.url();
    // The fully encoded query keeps escaped delimiters (%26, %3D, %2B) escaped, so the
    // pieces split here are the pieces the client sent.
    const QByteArray rawQuery = url.query(QUrl::FullyEncoded).toUtf8();
    QString host = QString::fromUtf8(request.value("Host"));
    // Without a Host header the URL's host, plus its port when one is given, stands in.
    if (host.isEmpty()) {
        host = url.host();
        if (url.port() > 0)
            host += QLatin1Char(':') + QString::number(url.port());
    }
    DemoRequest result(url.path(), rawQuery, host);
    for (const auto &[name, value] : request.headers())
        result.setHeader(name, value);
    result.setClientAddress(request.remoteAddress().toString());
    // Any method other than POST is kept as "GET" with no body.
    if (request.method() == QHttpServerRequest::Method::Post) {
        result.setMethod("POST");
        result.setBody(request.body());
    }
    return result;
}

QString DemoRequest::decode(const QByteArray &raw)
{
    // fromPercentEncoding leaves "+" untouched, so "a+b" stays "a+b" while "a%20b" becomes "a b".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}
