/*
 * Wraps a parsed JSON answer and reads its status, msg and value fields. A root that is not an
 * object becomes an empty object, so every reader returns its default.
 */
#include "service/ResponseEnvelope.h"

#include "service/HttpRequest.h"
#include "service/JsonValues.h"

ResponseEnvelope::ResponseEnvelope(const QJsonValue &root)
    : m_object(root.isObject() ? root.toObject() : QJsonObject())
{
}

QJsonValue ResponseEnvelope::parse(const HttpRequest &request)
{
    // The response text is encoded back to UTF-8 before parsing.
    return JsonValues::parseJson(request.responseString().toUtf8());
}

bool ResponseEnvelope::isValid() const
{
    // An empty object {} is as invalid as a root that was not an object.
    return !m_object.isEmpty();
}

int ResponseEnvelope::status() const
{
    // An absent "status" reads as 0, so the envelope does not count as succeeded.
    return JsonValues::intValue(m_object.value(QLatin1String("status")));
}

QString ResponseEnvelope::msg() const
{
    const QJsonValue msg = m_object.value(QLatin1String("msg"));
    return msg.isString() ? msg.toString() : QString();
}

bool ResponseEnvelope::hasMessage() const
{
    return !JsonValues::isEmpty(m_object.value(QLatin1String("msg")));
}

QJsonValue ResponseEnvelope::value() const
{
    return m_object.value(QLatin1String("value"));
}
