/*
 * Parses service bodies into QJsonValue and reads their fields leniently: the isEmpty family
 * decides whether a field counts as present text, and the value readers turn numbers, booleans and
 * strings into int, double, float or text, falling back to zero or a null QString instead of
 * failing.
 */
#include "service/JsonValues.h"

#include "util/TextNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <climits>
#include <cmath>

namespace {

// Saturates instead of overflowing. NaN gives 0, and values at or past the int range, infinities
// included, pin to INT_MAX or INT_MIN. The rest truncate, so 3.9 gives 3, -3.9 gives -3 and 1e12
// gives INT_MAX.
int clampToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v); // truncates toward zero
}

} // namespace

bool JsonValues::isEmpty(const QString &text)
{
    // A null QString and an empty one both fail the first test. The literal words "null" and
    // "(null)" also count as empty, so a field holding them reads as absent.
    return text.isEmpty() || text == QLatin1String("null") || text == QLatin1String("(null)");
}

bool JsonValues::isEmpty(const QJsonValue &value)
{
    if (!value.isString())
        return true;
    return isEmpty(value.toString());
}

bool JsonValues::isEmpty(const QVariant &value)
{
    // Only QString and QJsonValue variants can be non-empty; an int, a QByteArray or an invalid
    // variant all count as empty.
    switch (value.typeId()) {
    case QMetaType::QString: return isEmpty(value.toString());
    case QMetaType::QJsonValue: return isEmpty(value.toJsonValue());
    default: return true;
    }
}

bool JsonValues::isDictEmpty(const QJsonValue &value)
{
    return value.isObject() && !value.toObject().isEmpty();
}

bool JsonValues::isDictEmpty(const QVariant &value)
{
    // Maps, hashes and JSON objects count by their entries, and a wrapped QJsonValue follows the
    // overload above. Any other variant type gives false.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: return !value.toMap().isEmpty();
    case QMetaType::QVariantHash: return !value.toHash().isEmpty();
    case QMetaType::QJsonObject: return !value.toJsonObject().isEmpty();
    case QMetaType::QJsonValue: return isDictEmpty(value.toJsonValue());
    default: return false;
    }
}

QString JsonValues::strEmptyReturn(const QJsonValue &value)
{
    if (isEmpty(value))
        return QStringLiteral("");
    return value.toString();
}

QString JsonValues::strEmptyReturn(const QVariant &value)
{
    if (isEmpty(value))
        return QStringLiteral("");
    // A wrapped QJsonValue is unwrapped to take its string; any other non-empty variant, which can
    // only be a QString here, converts directly.
    return value.typeId() == QMetaType::QJsonValue ? value.toJsonValue().toString() : value.toString();
}

QJsonValue JsonValues::parseJson(const QByteArray &body)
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
    // Example: a body of 42 fails the first parse, and "[42]" gives one entry, 42. An empty body
    // becomes "[]" with no entry and "1,2" gives two entries, so both end as Undefined.
    const QJsonDocument wrapped = QJsonDocument::fromJson(QByteArray("[") + body + QByteArray("]"), &wrappedError);
    if (wrappedError.error == QJsonParseError::NoError && wrapped.isArray() && wrapped.array().size() == 1)
        return wrapped.array().first();
    return QJsonValue(QJsonValue::Undefined);
}

bool JsonValues::hasEntries(const QJsonValue &value)
{
    if (value.isObject())
        return !value.toObject().isEmpty();
    if (value.isArray())
        return !value.toArray().isEmpty();
    return false;
}

bool JsonValues::isEmptyString(const QJsonValue &value)
{
    return value.isString() && value.toString().isEmpty();
}

bool JsonValues::isJsonNull(const QJsonValue &value)
{
    return value.isNull();
}

// Doubles pass through clampToInt so large numbers saturate. Strings go to TextNumber::intOf,
// while null, arrays and objects give 0.
int JsonValues::intValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: return clampToInt(value.toDouble());
    case QJsonValue::Bool: return value.toBool() ? 1 : 0;
    case QJsonValue::String: return TextNumber::intOf(value.toString());
    default: return 0;
    }
}

double JsonValues::doubleValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::Bool: return value.toBool() ? 1.0 : 0.0;
    case QJsonValue::String: return TextNumber::doubleOf(value.toString());
    default: return 0.0;
    }
}

float JsonValues::floatValue(const QJsonValue &value)
{
    return float(doubleValue(value));
}

QString JsonValues::stringValue(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Integers up to 2^53 are exact in a double: write them without a point.
        if (std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0)
            return QString::number(qint64(d));
        // Fractions print in the shortest form that reads back as the same double, so 2.5 gives
        // "2.5" and 0.1 gives "0.1".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return QString();
}
