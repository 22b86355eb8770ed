/*
 * Gathers the app's shared helpers as static functions: the delegate and session through
 * AppContext::current(), file paths under the app's directories, tolerant reading of JSON and
 * QVariant values, date texts, input checks, the fading notice, fonts and location forwarding.
 * Functions that go through AppContext::current() or LocationService::current() fall back to null,
 * 0 or empty when no context or service is live. The only state kept here is the web-cache cleaner
 * installed by setWebCacheCleaner.
 */
#include "util/CommUtils.h"

#include "util/NoticeFrame.h"

#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "util/AppContext.h"
#include "util/LocationService.h"
#include "util/MessageView.h"
#include "util/TextNumber.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

int clampToInt(double v)
{
    // NaN becomes 0 and out-of-range values saturate. For example, 1e12 gives INT_MAX and -3.9
    // gives -3.
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v); // truncates toward zero
}

// Whole part of a number as printed by "%f" with the point and six
// decimals cut off.
QString truncatedNumber(double v)
{
    const QString text = QString::asprintf("%f", v);
    // Drops the point and six decimals. For example, 42.987 prints as "42.987000" and gives "42",
    // while -0.5 gives "-0".
    return text.left(text.size() - 7);
}

QString appendedTo(const QString &dir, const QString &name)
{
    // An empty name yields a null string, not the directory itself.
    if (name.isEmpty())
        return QString();
    return dir + QLatin1Char('/') + name;
}

} // namespace

LumenarAppDelegate *CommUtils::appDeletegate()
{
    AppContext *app = AppContext::current();
    return app ? app->appDelegate() : nullptr;
}

UserModel *CommUtils::userModel()
{
    AppContext *app = AppContext::current();
    return app ? app->userModel() : nullptr;
}

QString CommUtils::documentPath(const QString &name)
{
    return appendedTo(AppPaths::documentsDir(), name);
}

QString CommUtils::cachePath(const QString &name)
{
    return appendedTo(AppPaths::cachesDir(), name);
}

QString CommUtils::filePath(const QString &name)
{
    return documentPath(name);
}

namespace {
void (*s_webCacheCleaner)() = nullptr;
}

// Does nothing until setWebCacheCleaner has installed a cleaner.
void CommUtils::cleanWebCache()
{
    // Without a request layer there is no response cache to clean.
    if (s_webCacheCleaner)
        s_webCacheCleaner();
}

void CommUtils::setWebCacheCleaner(void (*cleaner)())
{
    s_webCacheCleaner = cleaner;
}

int CommUtils::intSetting(const QString &key)
{
    const QVariant v = Defaults::value(key);
    // A missing key reads as 0.
    if (!v.isValid())
        return 0;
    // Stored as a string or a number; both read with the leading-number parse.
    return intValue(QJsonValue(v.toString()));
}

bool CommUtils::isEmpty(const QString &text)
{
    // The texts "null" and "(null)" count as empty, along with the empty string.
    return text.isEmpty() || text == QLatin1String("null") || text == QLatin1String("(null)");
}

bool CommUtils::isEmpty(const QJsonValue &value)
{
    // Any value that is not a string, numbers and objects included, counts as empty.
    if (!value.isString())
        return true;
    return isEmpty(value.toString());
}

bool CommUtils::isEmpty(const QVariant &value)
{
    // Only QString and QJsonValue variants are checked; any other type, an int for one, counts as
    // empty.
    switch (value.typeId()) {
    case QMetaType::QString: return isEmpty(value.toString());
    case QMetaType::QJsonValue: return isEmpty(value.toJsonValue());
    default: return true;
    }
}

bool CommUtils::isDictEmpty(const QJsonValue &value)
{
    // True only for a JSON object with at least one key; every other value gives false.
    return value.isObject() && !value.toObject().isEmpty();
}

bool CommUtils::isDictEmpty(const QVariant &value)
{
    // True only for a map, hash or JSON object that has entries; any other type gives false.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: return !value.toMap().isEmpty();
    case QMetaType::QVariantHash: return !value.toHash().isEmpty();
    case QMetaType::QJsonObject: return !value.toJsonObject().isEmpty();
    case QMetaType::QJsonValue: return isDictEmpty(value.toJsonValue());
    default: return false;
    }
}

QString CommUtils::strEmptyReturn(const QJsonValue &value)
{
    // Empty input returns a non-null empty string, so callers always get a string.
    if (isEmpty(value))
        return QStringLiteral("");
    return value.toString();
}

QString CommUtils::strEmptyReturn(const QVariant &value)
{
    if (isEmpty(value))
        return QStringLiteral("");
    return value.typeId() == QMetaType::QJsonValue ? value.toJsonValue().toString() : value.toString();
}

QJsonValue CommUtils::parseJson(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isObject())
            return doc.object();
        if (doc.isArray())
            return doc.array();
        return QJsonValue(QJsonValue::Undefined);
    }
    // The document parser only takes objects and arrays; a body that is one
    // scalar parses as the single entry of an array around it.
    QJsonParseError wrappedError;
    // "42" fails on its own but parses as "[42]", giving 42. "1,2" wraps to a two-entry array and
    // is rejected, as is any body that still fails to parse.
    const QJsonDocument wrapped = QJsonDocument::fromJson(QByteArray("[") + body + QByteArray("]"), &wrappedError);
    if (wrappedError.error == QJsonParseError::NoError && wrapped.isArray() && wrapped.array().size() == 1)
        return wrapped.array().first();
    return QJsonValue(QJsonValue::Undefined);
}

bool CommUtils::hasEntries(const QJsonValue &value)
{
    if (value.isObject())
        return !value.toObject().isEmpty();
    if (value.isArray())
        return !value.toArray().isEmpty();
    return false;
}

bool CommUtils::isEmptyString(const QJsonValue &value)
{
    return value.isString() && value.toString().isEmpty();
}

bool CommUtils::isJsonNull(const QJsonValue &value)
{
    return value.isNull();
}

int CommUtils::intValue(const QJsonValue &value)
{
    // Numbers clamp and truncate, true is 1, and strings go through TextNumber::intOf; null,
    // arrays and objects give 0.
    switch (value.type()) {
    case QJsonValue::Double: return clampToInt(value.toDouble());
    case QJsonValue::Bool: return value.toBool() ? 1 : 0;
    case QJsonValue::String: return TextNumber::intOf(value.toString());
    default: return 0;
    }
}

double CommUtils::doubleValue(const QJsonValue &value)
{
    // The same cases as intValue, without clamping.
    switch (value.type()) {
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::Bool: return value.toBool() ? 1.0 : 0.0;
    case QJsonValue::String: return TextNumber::doubleOf(value.toString());
    default: return 0.0;
    }
}

float CommUtils::floatValue(const QJsonValue &value)
{
    // Narrows doubleValue, so very large or very precise values lose precision.
    return float(doubleValue(value));
}

QString CommUtils::stringValue(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Integers up to 2^53 are exact in a double: write them without a point.
        if (std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0)
            return QString::number(qint64(d));
        // 0.1 gives "0.1", and 1e20, beyond the exact range, gives "1e+20".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // Bools, null, arrays and objects give a null string.
    return QString();
}

QString CommUtils::intervalSinceNow(const QString &dateText)
{
    return intervalSinceNow(dateText, QDateTime::currentDateTime());
}

QString CommUtils::intervalSinceNow(const QString &dateText, const QDateTime &now)
{
    QDateTime then = QDateTime::fromString(dateText, QLatin1String(kDateFormat));
    // An unparseable date is taken as the epoch, so it reads as many days ago.
    if (!then.isValid())
        then = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    const double d = double(now.toMSecsSinceEpoch() - then.toMSecsSinceEpoch()) / 1000.0;
    const double hours = d / 3600.0;
    const double days = d / 86400.0;

    QString result;
    // 90 s ago gives hours of 0.025 and "1分钟前"; 5 h gives "5小时前"; 3.5 days gives "3天前". Each later
    // test overwrites the earlier result.
    if (hours < 1) {
        QString minutes = truncatedNumber(d / 60.0);
        // A date up to a minute in the future truncates to "-0", which is shown as "0".
        minutes.replace(QLatin1String("-0"), QLatin1String("0"));
        result = QStringLiteral("%1分钟前").arg(minutes);
    } else {
        result = QStringLiteral("");
    }
    if (hours > 1 && days < 1)
        result = QStringLiteral("%1小时前").arg(truncatedNumber(hours));
    if (days > 1)
        result = QStringLiteral("%1天前").arg(truncatedNumber(days));
    return result;
}

QString CommUtils::timeChangetoStr(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    // Formatted in local time; an invalid date gives a null string.
    return date.toLocalTime().toString(QLatin1String(kDateFormat));
}

float CommUtils::autoSizeString(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0.0f;
    // The width in pixels of the text on a single line, with fractional advances kept.
    return float(QFontMetricsF(font).horizontalAdvance(text));
}

bool CommUtils::validateEmail(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

bool CommUtils::validateTel(const QString &text)
{
    // The text must be 11 characters starting with 1. "13812345678" matches and "17012345678" does
    // not.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("^1[3,4,5,8]\\d{9}$")));
    return pattern.match(text).hasMatch();
}

void CommUtils::showMessageWithStr(const QString &text)
{
    AppContext *app = AppContext::current();
    MessageView *view = app ? app->messageView() : nullptr;
    if (!view)
        return; // launch has not finished yet
    // The view is sized to the text before the title is set and it fades in.
    view->setGeometry(NoticeFrame::forText(text));
    view->setTitleStr(text);
    view->fadeIn();
}

QFont CommUtils::systemFont(int pixelSize)
{
    QFont font = QGuiApplication::font();
    // Keeps the application font's family and style, and replaces its size with a pixel size.
    font.setPixelSize(pixelSize);
    return font;
}

// The same forwarding as CommLocation: null, 0, (0, 0) or a null name when no service is live.
LocationEngine *CommUtils::locationEngine()
{
    LocationService *service = LocationService::current();
    return service ? service->engine() : nullptr;
}

double CommUtils::distanceFrom(double lng, double lat)
{
    LocationService *service = LocationService::current();
    return service ? service->distanceFrom(lng, lat) : 0;
}

void CommUtils::currentLocation(double &lng, double &lat)
{
    LocationService *service = LocationService::current();
    const QGeoCoordinate c = service ? service->currentLocation() : QGeoCoordinate(0, 0);
    lng = c.longitude();
    lat = c.latitude();
}

QString CommUtils::currentLocationName()
{
    LocationService *service = LocationService::current();
    return service ? service->address() : QString();
}

QString CommUtils::distanceStrFrom(double lng, double lat)
{
    // 2500 m gives "2.5KM".
    return fixedText(distanceFrom(lng, lat) / 1000, 1) + QStringLiteral("KM");
}

QString CommUtils::fixedText(double value, int decimals)
{
    // Decimals are clamped to 0..20, and 400 bytes hold any double in fixed notation at that
    // precision. A failed conversion gives an empty string.
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, qBound(0, decimals, 20));
    return r.ec == std::errc() ? QString::fromLatin1(buffer, int(r.ptr - buffer)) : QString();
}
