#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>

// The diagnostic lines "requesturl = %@" and "dictionary = %@", with every
// secret value (passwords and their digests, signatures, login tokens,
// verification codes) replaced by "***" so that logs never carry them.
class LogMask
{
public:
    static constexpr const char *kMask = "***";

    // password, sign, kvuser (also its session-file key Kuduser), capcha, and
    // any key containing "password"; case-insensitive.
    static bool isSecretKey(const QString &key);
    // What a person typed about themselves into a request (the member
    // application's and the booking's "name", "telephone" and "remark"):
    // masked in logged URLs, case-insensitive.
    static bool isPersonalKey(const QString &key);

    // The URL as sent (fully encoded) with secret and personal query values
    // masked; the rest of the text is left byte for byte.
    static QString maskedUrl(const QUrl &url);
    static QString maskedUrl(const QString &urlText);
    // A compact text of the value with secret entries masked at any depth.
    static QJsonValue maskedValue(const QJsonValue &value);
    static QString maskedText(const QJsonValue &value);

    static void logRequestUrl(const QUrl &url);
    static void logDictionary(const QJsonValue &value);
};
