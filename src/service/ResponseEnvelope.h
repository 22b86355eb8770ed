#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class HttpRequest;

// The common answer of the content API and the account service:
// {"status": 1|0, "msg": text for the user, "value": payload}.
class ResponseEnvelope
{
public:
    static constexpr int kStatusSuccess = 1;

    // From the parsed body (JsonValues::parseJson); anything but an object
    // gives an invalid envelope with status 0 and no message or value.
    explicit ResponseEnvelope(const QJsonValue &root);

    // The request's body taken as text (its declared charset, UTF-8 by
    // default) and parsed once; undefined when it does not parse.
    static QJsonValue parse(const HttpRequest &request);

    // An object with at least one entry: the screens stop otherwise.
    bool isValid() const;
    // "status" read with integer parsing; 0 when absent or not readable.
    int status() const;
    bool succeeded() const { return status() == kStatusSuccess; }
    // "msg" when it is a string; a null QString otherwise.
    QString msg() const;
    // "msg" present and not empty by JsonValues::isEmpty.
    bool hasMessage() const;
    // "value" as sent (undefined when absent).
    QJsonValue value() const;
    QJsonObject object() const { return m_object; }

private:
    QJsonObject m_object;
};
