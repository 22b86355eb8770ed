#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The user-defaults store: values stored in Library/Preferences/defaults.plist
// of the app home take precedence over the registration domain (registered
// from config.plist at each start). Lookups happen at call time. A value that
// is not usable for its setting (SettingRules) is passed over as if absent,
// with a log line: a stored one for the registered one, a registered one for
// the caller's fallback.
class Defaults
{
public:
    static void registerDefaults(const QVariantMap &values);
    static QVariant value(const QString &key);
    static QString string(const QString &key, const QString &fallback = QString());
    // The value's integer (SettingRules::integerOf), else the fallback.
    static int integer(const QString &key, int fallback = 0);

    static void setValue(const QString &key, const QVariant &value);
    static void removeValue(const QString &key);
    static bool synchronize();

    // Forget everything and read the stored values of the current app home
    // again (start-up and tests).
    static void reset();

    // The preferences file of the current app home.
    static QString filePath();
};
