/*
 * Checks setting values by key against a fixed table that maps each key to a Kind. isUsable looks
 * the key up and runs the check for that Kind, and a key missing from the table passes. Integer
 * settings are judged by integerOf, which also turns numbers and numeric text into an int. Text
 * checks accept only a QString variant and never convert other types.
 */
#include "platform/SettingRules.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Each enumerator selects one case of isUsable's switch.
enum class Kind {
    Origin,
    Integer,
    Text,
    NonEmptyText,
    TileTemplate,
    LocationSource
};

const QHash<QString, Kind> &rules()
{
    // Built once on first call; keys match exactly and case-sensitively.
    static const QHash<QString, Kind> table{
        {QStringLiteral("CONTENT_ORIGIN"), Kind::Origin},
        {QStringLiteral("ACCOUNT_ORIGIN"), Kind::Origin},
        {QStringLiteral("CERT_ORIGIN"), Kind::Origin},
        {QStringLiteral("WEATHER_ORIGIN"), Kind::Origin},
        {QStringLiteral("MAP_ORIGIN"), Kind::Origin},
        {QStringLiteral("VANTA_ID"), Kind::Integer},
        {QStringLiteral("REQUEST_TIMEOUT"), Kind::Integer},
        {QStringLiteral("VANTA_NAME"), Kind::Text},
        {QStringLiteral("UMENG_KEY"), Kind::Text},
        {QStringLiteral("UMENG_CHANNEL"), Kind::Text},
        {QStringLiteral("ADTOUCH_ID"), Kind::Text},
        // Empty: an identifier is made and kept.
        {QStringLiteral("DEVICE_ID"), Kind::Text},
        // Empty: no link counts as a platform picture.
        {QStringLiteral("IMAGE_HOST_LABEL"), Kind::Text},
        // Empty: no network check.
        {QStringLiteral("REACHABILITY_HOST"), Kind::Text},
        // Not empty: without it every signature is wrong.
        {QStringLiteral("SIGN_SUFFIX"), Kind::NonEmptyText},
        {QStringLiteral("DEVICE_MODEL"), Kind::NonEmptyText},
        {QStringLiteral("MAP_TILES"), Kind::TileTemplate},
        {QStringLiteral("LOCATION_SOURCE"), Kind::LocationSource},
    };
    return table;
}

bool isText(const QVariant &value)
{
    // A number or a QByteArray holding text fails here; no conversion is tried.
    return value.typeId() == QMetaType::QString;
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty() && url.userInfo().isEmpty();
}

bool isOrigin(const QVariant &value)
{
    if (!isText(value))
        return false;
    const QString text = value.toString();
    const QUrl url(text, QUrl::StrictMode);
    // The services' paths are added to it as they stand.
    return text == text.trimmed() && isWebUrl(url) && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

bool isTileTemplate(const QVariant &value)
{
    if (!isText(value))
        return false;
    const QString text = value.toString();
    if (text.isEmpty())
        return true; // no tiles
    // A template missing any one placeholder, such as {y}, fails before its address is checked.
    for (const char *place : {"{z}", "{x}", "{y}"}) {
        if (!text.contains(QLatin1String(place)))
            return false;
    }
    return isWebUrl(QUrl(text));
}

bool isLocationSource(const QVariant &value)
{
    if (!isText(value))
        return false;
    const QString text = value.toString();
    const QString trimmed = text.trimmed();
    // The words are compared after trimming but the prefixes are not, so " off " passes and "
    // fixed:1,2" fails.
    return trimmed == QLatin1String("system") || trimmed == QLatin1String("off") ||
        text.startsWith(QLatin1String("fixed:")) || text.startsWith(QLatin1String("nmea:"));
}
}

bool SettingRules::isUsable(const QString &key, const QVariant &value)
{
    const auto rule = rules().constFind(key);
    if (rule == rules().cend())
        return true;
    switch (*rule) {
    case Kind::Origin: return isOrigin(value);
    case Kind::Integer: return integerOf(value).has_value();
    case Kind::Text: return isText(value);
    case Kind::NonEmptyText: return isText(value) && !value.toString().isEmpty();
    case Kind::TileTemplate: return isTileTemplate(value);
    case Kind::LocationSource: return isLocationSource(value);
    }
    // Reached only by a Kind value outside the enumerators.
    return false;
}

std::optional<int> SettingRules::integerOf(const QVariant &value)
{
    // Types not listed here, such as bool, float or a date, give nothing.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        // The whole part is taken toward zero and then clamped: -2.7 gives -2, and 1e12 gives
        // INT_MAX. Infinity and NaN are refused just before.
        return int(std::clamp(std::trunc(number), double(INT_MIN), double(INT_MAX)));
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // At most one sign is skipped, and digits marks where the digit run must begin.
        qsizetype end = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
        const qsizetype digits = end;
        while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
            ++end;
        // Text with no digit right after the optional sign, such as "", "-", "+-5" or "abc", gives
        // nothing.
        if (end == digits)
            return std::nullopt;
        // Past int's range: the nearest end of it.
        return int(std::clamp(text.left(end).toDouble(), double(INT_MIN), double(INT_MAX)));
    }
    default: return std::nullopt;
    }
}
