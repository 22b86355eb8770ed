/*
 * Masks values before the HTTP debug lines are written. The two key predicates decide which names
 * are hidden. maskedUrl rewrites a URL's query text piece by piece, and maskedValue walks a JSON
 * tree replacing secret entries. The two log functions print the results on the lcHttp category.
 */
#include "service/LogMask.h"

#include "platform/LogCategories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

bool LogMask::isSecretKey(const QString &key)
{
    // Keys are trimmed and lowered first, so " Password" and "PASSWORD" match, and "newPassword"
    // matches through the contains test.
    const QString k = key.trimmed().toLower();
    return k == QLatin1String("sign") || k == QLatin1String("kvuser") || k == QLatin1String("kuduser") ||
        k == QLatin1String("capcha") || k.contains(QLatin1String("password"));
}

bool LogMask::isPersonalKey(const QString &key)
{
    const QString k = key.trimmed().toLower();
    // Exact matches only, and these are used by maskedUrl alone: a "name" entry inside logged JSON
    // is printed unmasked.
    return k == QLatin1String("name") || k == QLatin1String("telephone") || k == QLatin1String("remark");
}

QString LogMask::maskedUrl(const QUrl &url)
{
    return maskedUrl(url.toString(QUrl::FullyEncoded));
}

QString LogMask::maskedUrl(const QString &urlText)
{
    // Work on the text itself rather than a parsed query so that doubled
    // "&&", keys without "=" and the escaping stay exactly as sent.
    const qsizetype queryStart = urlText.indexOf(QLatin1Char('?'));
    if (queryStart < 0)
        return urlText;
    qsizetype queryEnd = urlText.indexOf(QLatin1Char('#'), queryStart);
    if (queryEnd < 0)
        queryEnd = urlText.size();

    // Example: "h/p?a=1&password=x&&b#f" keeps "h/p?" and rewrites the query to
    // "a=1&password=***&&b". It then appends "#f". The empty piece from "&&" and the bare key "b"
    // are copied as they are.
    QString out = urlText.left(queryStart + 1);
    const QStringList pieces = urlText.mid(queryStart + 1, queryEnd - queryStart - 1).split(QLatin1Char('&'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('&');
        const QString &piece = pieces.at(i);
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq < 0) {
            out += piece;
            continue;
        }
        // The key is percent-decoded only for matching, so an escaped secret key is still caught,
        // while the text written out keeps the key exactly as sent.
        const QString key = QUrl::fromPercentEncoding(piece.left(eq).toUtf8());
        if (isSecretKey(key) || isPersonalKey(key))
            out += piece.left(eq + 1) + QLatin1String(kMask);
        else
            out += piece;
    }
    out += urlText.mid(queryEnd);
    return out;
}

namespace {
// Deeper than any answer of the services; containers below are masked whole
// rather than walked.
constexpr int kMaxDepth = 64;

QJsonValue maskedAt(const QJsonValue &value, int depth)
{
    if (!value.isObject() && !value.isArray())
        return value;
    // At depth 64 a whole container becomes the mask string, which also bounds the recursion on
    // very deep input. Scalars at any depth have already returned unchanged.
    if (depth >= kMaxDepth)
        return QLatin1String(LogMask::kMask);
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (LogMask::isSecretKey(it.key()))
                it.value() = QLatin1String(LogMask::kMask);
            else
                it.value() = maskedAt(it.value(), depth + 1);
        }
        return object;
    }
    QJsonArray array;
    for (const QJsonValue &item : value.toArray())
        array.append(maskedAt(item, depth + 1));
    return array;
}
}

QJsonValue LogMask::maskedValue(const QJsonValue &value)
{
    return maskedAt(value, 0);
}

QString LogMask::maskedText(const QJsonValue &value)
{
    const QJsonValue masked = maskedValue(value);
    // Undefined, which parseJson yields on bad input, prints "(null)". JSON null prints "<null>",
    // booleans print "1" or "0", and numbers use their shortest form.
    switch (masked.type()) {
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(masked.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(masked.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::String: return masked.toString();
    case QJsonValue::Double: return QString::number(masked.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return masked.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Null: return QStringLiteral("<null>");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("(null)");
}

void LogMask::logRequestUrl(const QUrl &url)
{
    qCDebug(lcHttp).noquote() << QStringLiteral("requesturl = %1").arg(maskedUrl(url));
}

void LogMask::logDictionary(const QJsonValue &value)
{
    qCDebug(lcHttp).noquote() << QStringLiteral("dictionary = %1").arg(maskedText(value));
}
