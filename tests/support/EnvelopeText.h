#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The body of a service answer: {"status", "msg", "value"}. The services send
// the empty string where there is no value, so that is the default.
class EnvelopeText
{
public:
    static QByteArray make(int status, const QString &msg = QString(), const QJsonValue &value = QStringLiteral(""))
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("status"), status},
                                         {QStringLiteral("msg"), msg.isNull() ? QStringLiteral("") : msg},
                                         {QStringLiteral("value"), value}})
            .toJson(QJsonDocument::Compact);
    }

    // Wraps a value given as JSON text as it stands (numbers and numeric
    // strings, key order and all), for documents a parse would normalise.
    static QByteArray wrap(const QByteArray &valueJson, int status = 1)
    {
        return QByteArrayLiteral("{\"status\":") + QByteArray::number(status) +
            QByteArrayLiteral(",\"msg\":\"\",\"value\":") + valueJson + '}';
    }
};
