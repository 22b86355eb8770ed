/*
 * Builds DemoReply values: the envelope factories serialise a {status, msg, value} object as
 * compact JSON, the others set a raw body and content type, and later() wraps a future whose
 * result is sent once ready. isSuccess is true for envelope status 1, HTML pages with HTTP 200,
 * json and bytes, and false for notFound and busy. maxAge is left at kNoStore here.
 */
#include "DemoReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray toJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: wrap and unwrap so it is serialised the same way.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Strips the brackets again, e.g. the value 5 gives "[5]" and mid(1, 1) keeps "5"; the string
    // a gives "[\"a\"]" and keeps the quoted "\"a\"".
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

DemoReply DemoReply::envelope(int status, const QString &msg, const QJsonValue &value)
{
    QJsonObject object;
    object.insert(QStringLiteral("status"), status);
    // A null msg and an undefined or null value are both sent as "", so clients always get all
    // three keys.
    object.insert(QStringLiteral("msg"), msg.isNull() ? QStringLiteral("") : msg);
    object.insert(QStringLiteral("value"),
                  value.isUndefined() || value.isNull() ? QJsonValue(QStringLiteral("")) : value);
    DemoReply reply;
    reply.m_contentType = kJsonType;
    reply.m_body = toJson(object);
    // Only status 1 counts as success, so any other status leaves the answer marked unsuccessful,
    // and the router then never lets it be stored.
    reply.m_success = status == 1;
    return reply;
}

DemoReply DemoReply::success(const QJsonValue &value, const QString &msg)
{
    return envelope(1, msg, value);
}

DemoReply DemoReply::failure(const QString &msg, int httpStatus)
{
    DemoReply reply = envelope(0, msg);
    // The body stays an envelope with status 0 whatever HTTP status is chosen.
    reply.m_httpStatus = httpStatus;
    return reply;
}

DemoReply DemoReply::json(const QJsonValue &document)
{
    DemoReply reply;
    reply.m_contentType = kJsonType;
    reply.m_body = toJson(document);
    reply.m_success = true;
    return reply;
}

DemoReply DemoReply::html(const QString &page, int httpStatus)
{
    DemoReply reply;
    reply.m_httpStatus = httpStatus;
    reply.m_contentType = kHtmlType;
    reply.m_body = page.toUtf8();
    reply.m_success = httpStatus == 200;
    return reply;
}

DemoReply DemoReply::bytes(const QByteArray &body, const QByteArray &contentType)
{
    DemoReply reply;
    reply.m_contentType = contentType;
    reply.m_body = body;
    reply.m_success = true;
    return reply;
}

DemoReply DemoReply::notFound()
{
    DemoReply reply;
    reply.m_httpStatus = 404;
    reply.m_contentType = kTextType;
    reply.m_body = "404 Not Found\n";
    return reply;
}

DemoReply DemoReply::busy()
{
    DemoReply reply;
    reply.m_httpStatus = 503;
    reply.m_contentType = kTextType;
    reply.m_body = "503 Service Unavailable: busy\n";
    reply.header("Retry-After", "1");
    return reply;
}

DemoReply DemoReply::later(QFuture<DemoReply> answer)
{
    DemoReply reply;
    // Held through shared_ptr so copies of the reply share one future object.
    reply.m_later = std::make_shared<QFuture<DemoReply>>(std::move(answer));
    return reply;
}

QFuture<DemoReply> DemoReply::laterAnswer() const
{
    // A reply not made by later() yields a default-constructed QFuture.
    return m_later ? *m_later : QFuture<DemoReply>();
}
