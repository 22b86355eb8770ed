#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// What a usable value of each of the client's settings is, so that a value
// read from the preferences file or from config.plist that is not one (an
// origin stored as a number, a timeout stored as a date) is passed over
// rather than used. Keys without a rule take any value.
class SettingRules
{
public:
    // Origins: a text "http(s)://host[:port]" and nothing more. Integers
    // (VANTA_ID, REQUEST_TIMEOUT): a number, or a text that starts with one.
    // Texts: a text (SIGN_SUFFIX and DEVICE_MODEL not empty). MAP_TILES: empty
    // or an http(s) template with {z}, {x} and {y}. LOCATION_SOURCE: "system",
    // "off", "fixed:..." or "nmea:...".
    static bool isUsable(const QString &key, const QVariant &value);
    // An integer setting's value: a number (its whole part, clamped to int), or
    // a text's leading integer after white space; nothing for anything else.
    static std::optional<int> integerOf(const QVariant &value);
};
