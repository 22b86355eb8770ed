#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// How the client reads the services' JSON values: one parse, and the
// emptiness checks and number/text coercions every record uses.
class JsonValues
{
public:
    // YES for anything that is not a non-empty string other than "null" and
    // "(null)": absent values, numbers, arrays, objects and JSON null count as empty.
    static bool isEmpty(const QJsonValue &value);
    static bool isEmpty(const QVariant &value);
    static bool isEmpty(const QString &text);       // a null QString is "nothing"
    static bool isEmpty(const char *text) = delete; // say which kind of value is meant
    // YES exactly for a dictionary with at least one entry.
    static bool isDictEmpty(const QJsonValue &value);
    static bool isDictEmpty(const QVariant &value);
    // The string itself, or the empty string for a non-string or an empty one.
    static QString strEmptyReturn(const QJsonValue &value);
    static QString strEmptyReturn(const QVariant &value);

    // One parse for the whole client. Undefined on any parse error; a body
    // holding a single scalar yields that scalar.
    static QJsonValue parseJson(const QByteArray &body);
    // An object or array with at least one entry.
    static bool hasEntries(const QJsonValue &value);
    static bool isEmptyString(const QJsonValue &value);
    static bool isJsonNull(const QJsonValue &value);
    // Integer/float parsing as the services' values need it: numbers as they
    // are (integers truncated), strings by their leading number after leading
    // white space (0 when there is none), true as 1, anything else 0.
    static int intValue(const QJsonValue &value);
    static float floatValue(const QJsonValue &value);
    static double doubleValue(const QJsonValue &value);
    // Text of a string or number value (integers without ".0"); a null
    // QString for anything else.
    static QString stringValue(const QJsonValue &value);
};
