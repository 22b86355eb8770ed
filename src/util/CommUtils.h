#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QJsonValue>
#include <QString>
#include <QVariant>

class LumenarAppDelegate;
class UserModel;
class LocationEngine;

// Shared, stateless helpers used by every screen.
class CommUtils
{
public:
    static LumenarAppDelegate *appDeletegate();
    static UserModel *userModel();

    static QString documentPath(const QString &name);
    static QString cachePath(const QString &name);
    static QString filePath(const QString &name);
    static void cleanWebCache();

    // YES for anything that is not a non-empty string other than "null" and
    // "(null)": absent values, numbers, arrays, objects and JSON null count as empty.
    static bool isEmpty(const QJsonValue &value);
    static bool isEmpty(const QVariant &value);
    static bool isEmpty(const QString &text); // a null QString is "nothing"
    // YES exactly for a dictionary with at least one entry.
    static bool isDictEmpty(const QJsonValue &value);
    static bool isDictEmpty(const QVariant &value);
    static QString strEmptyReturn(const QJsonValue &value);

    // JSON: one parse for the whole client. Undefined on any parse error.
    static QJsonValue parseJson(const QByteArray &body);
    // An object or array with at least one entry.
    static bool hasEntries(const QJsonValue &value);
    static bool isEmptyString(const QJsonValue &value);
    static bool isJsonNull(const QJsonValue &value);
    // Integer/float parsing as the services' values need it: numbers as they
    // are, strings by their leading number (0 when there is none).
    static int intValue(const QJsonValue &value);
    static float floatValue(const QJsonValue &value);
    static double doubleValue(const QJsonValue &value);
    // Text of a string or number value; a null QString for anything else.
    static QString stringValue(const QJsonValue &value);

    static QString intervalSinceNow(const QString &dateText);
    static QString timeChangetoStr(const QDateTime &date);
    static float autoSizeString(const QString &text, const QFont &font);
    static bool validateEmail(const QString &text);
    static bool validateTel(const QString &text);
    static void showMessageWithStr(const QString &text);

    // The font of "size N" in the system font.
    static QFont systemFont(int pixelSize);
};
