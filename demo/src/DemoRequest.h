#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class QHttpServerRequest;

// What a route handler sees of a request: the path, the raw query as it came over the
// wire, its parameters decoded once (first occurrence of a key wins; "+" stays "+",
// since the clients escape spaces as %20) and the Host header the clients signed with.
class DemoRequest
{
public:
    DemoRequest() = default;
    DemoRequest(const QString &path, const QByteArray &rawQuery, const QString &host);
    static DemoRequest fromHttp(const QHttpServerRequest &request);
    // The same request with another query (headers, host and path kept).
    DemoRequest withQuery(const QByteArray &rawQuery) const;

    const QString &path() const { return m_path; }
    const QByteArray &rawQuery() const { return m_rawQuery; }
    const QString &host() const { return m_host; }

    bool has(const QString &key) const { return m_params.contains(key); }
    // The decoded value; a null string when the key is absent.
    QString param(const QString &key) const { return m_params.value(key); }
    // The value trimmed of surrounding white space.
    QString trimmed(const QString &key) const { return m_params.value(key).trimmed(); }

    // Captures of the path pattern that matched (set by the router).
    const QStringList &pathArgs() const { return m_pathArgs; }
    void setPathArgs(const QStringList &args) { m_pathArgs = args; }

    // "GET", or "POST" for the staff desk's forms (the only requests with a body).
    const QByteArray &method() const { return m_method; }
    void setMethod(const QByteArray &method) { m_method = method; }
    bool isPost() const { return m_method == "POST"; }
    const QByteArray &body() const { return m_body; }
    void setBody(const QByteArray &body) { m_body = body; }

    QByteArray header(const QByteArray &name) const { return m_headers.value(name.toLower()); }
    // The address the request came from (empty for requests made in code).
    const QString &clientAddress() const { return m_clientAddress; }
    void setClientAddress(const QString &address) { m_clientAddress = address; }
    void setHeader(const QByteArray &name, const QByteArray &value) { m_headers.insert(name.toLower(), value); }

    // Percent-decodes raw query text (UTF-8) without turning "+" into a space.
    static QString decode(const QByteArray &raw);

private:
    void parseQuery();

    QString m_path;
    QByteArray m_rawQuery;
    QString m_host;
    QHash<QString, QString> m_params;
    QHash<QByteArray, QByteArray> m_headers;
    QStringList m_pathArgs;
    QString m_clientAddress;
    QByteArray m_method = "GET";
    QByteArray m_body;
};
