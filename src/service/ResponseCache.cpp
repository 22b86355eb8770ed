/*
 * Stores and reads HTTP answers on disk for the request code, which calls storedEntry, isFresh and
 * validatorsOf before a request and storeAnswer or refreshAnswer after one. insertEntry strips
 * transfer headers, takes the expiration from max-age or Expires, and stamps each entry with its
 * body's length and SHA-256. prepare stores an answer with no freshness hint as already expired.
 * storedEntry checks both stamps and drops an entry that does not match them.
 */
#include "service/ResponseCache.h"

#include "platform/LogCategories.h"
#include "service/LogMask.h"
#include "service/NetURL.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QNetworkRequest>
#include <QTimeZone>
#include <QUrlQuery>
#include <memory>

namespace {
// Stored in each entry's metadata: the body's byte length and its digest, both checked again in
// storedEntry().
const auto kLengthAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const auto kDigestAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 2);

// Headers that describe the transfer rather than the stored body (the body
// is stored inflated), or that must not be kept.
bool isTransferHeader(const QByteArray &name)
{
    static const QByteArray names[] = {"content-encoding", "content-length", "transfer-encoding",
                                       "connection",       "keep-alive",     "set-cookie"};
    // The name is lower-cased first, so a header matches whatever case the server wrote it in.
    const QByteArray lower = name.toLower();
    for (const QByteArray &n : names) {
        if (lower == n)
            return true;
    }
    return false;
}

QByteArray headerOf(const ResponseCache::RawHeaders &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

QDateTime httpDate(const QByteArray &text)
{
    const QString s = QString::fromLatin1(text).trimmed();
    // The C locale makes English day and month names parse on any system, e.g. "Sun, 06 Nov 1994
    // 08:49:37 GMT"; RFC 2822 text is tried next.
    QDateTime date = QLocale::c().toDateTime(s, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!date.isValid())
        date = QDateTime::fromString(s, Qt::RFC2822Date);
    // 'GMT' is only literal text in the format, so the parsed fields are marked as UTC here.
    if (date.isValid())
        date.setTimeZone(QTimeZone::utc());
    return date;
}

// The value of a Cache-Control directive ("max-age=60"), or nothing.
std::optional<qint64> directiveSeconds(const QByteArray &cacheControl, const QByteArray &directive)
{
    for (const QByteArray &part : cacheControl.split(',')) {
        const QByteArray p = part.trimmed().toLower();
        // Only a part that starts with the directive and '=' counts; a negative number becomes 0,
        // and an unreadable one moves on to the next part, so "max-age=x, max-age=30" gives 30.
        if (!p.startsWith(directive + '='))
            continue;
        bool ok = false;
        const qint64 n = p.mid(directive.size() + 1).trimmed().toLongLong(&ok);
        if (ok)
            return std::max<qint64>(0, n);
    }
    return std::nullopt;
}

bool hasDirective(const QByteArray &cacheControl, const QByteArray &directive)
{
    for (const QByteArray &part : cacheControl.split(',')) {
        // An exact token match: "no-cache=Set-Cookie" does not count as no-cache.
        if (part.trimmed().toLower() == directive)
            return true;
    }
    return false;
}

QDateTime expirationOf(const ResponseCache::RawHeaders &headers, const QDateTime &now)
{
    const QByteArray cacheControl = headerOf(headers, "Cache-Control");
    if (const auto maxAge = directiveSeconds(cacheControl, "max-age")) {
        // Expiry is now plus max-age minus Age, capped at ten years. With max-age=600 and Age 100
        // it is now+500s; an Age above max-age gives a time already past. max-age wins over
        // Expires.
        const qint64 age = std::max<qint64>(0, headerOf(headers, "Age").trimmed().toLongLong());
        return now.addSecs(std::min<qint64>(*maxAge - age, 10LL * 365 * 24 * 3600));
    }
    const QByteArray expires = headerOf(headers, "Expires");
    if (!expires.isEmpty()) {
        const QDateTime date = httpDate(expires);
        // An Expires that cannot be read means already expired.
        return date.isValid() ? date : now.addSecs(-1);
    }
    // With neither header the date is invalid, which isFresh() treats as not fresh.
    return QDateTime();
}

// A request naming the user or this device asks for a personal answer
// (member status and application, bookings and their history, postings).
bool isPersonalKey(const QString &key)
{
    // Case-insensitive, so "UserId" or "UUID" also marks a request as personal.
    return key.compare(QLatin1String("userid"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("uuid"), Qt::CaseInsensitive) == 0;
}

QByteArray digestOf(const QByteArray &body)
{
    // The raw 32-byte hash, compared byte for byte against the stored attribute.
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}
}

bool ResponseCache::declaresFreshness(const QNetworkCacheMetaData &metaData)
{
    if (metaData.expirationDate().isValid())
        return true;
    for (const auto &[name, value] : metaData.rawHeaders()) {
        if (name.compare("Cache-Control", Qt::CaseInsensitive) == 0) {
            const QByteArray v = value.toLower();
            // This is a substring test, so any value mentioning max-age or no-cache counts, even
            // one directiveSeconds cannot read.
            if (v.contains("max-age") || v.contains("no-cache"))
                return true;
        }
    }
    return false;
}

QIODevice *ResponseCache::prepare(const QNetworkCacheMetaData &metaData)
{
    if (declaresFreshness(metaData))
        return QNetworkDiskCache::prepare(metaData);
    QNetworkCacheMetaData stale = metaData;
    // One second in the past, so isFresh() is false and the entry is only revalidated or used as a
    // fallback.
    stale.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(-1));
    return QNetworkDiskCache::prepare(stale);
}

bool ResponseCache::isPrivate(const QUrl &url)
{
    const QString text = url.toString(QUrl::FullyEncoded);
    if (text.startsWith(NetURL::accountBase()))
        return true;
    // Keys are compared after decoding, so a percent-escaped key name is still caught.
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &item : items) {
        if (LogMask::isSecretKey(item.first) || isPersonalKey(item.first))
            return true;
    }
    return false;
}

std::optional<ResponseCache::Entry> ResponseCache::storedEntry(const QUrl &url)
{
    const QNetworkCacheMetaData meta = metaData(url);
    if (!meta.isValid())
        return std::nullopt;
    // The device returned by data() is deleted when this scope ends.
    std::unique_ptr<QIODevice> device(data(url));
    const QByteArray body = device ? device->readAll() : QByteArray();
    const QHash<QNetworkRequest::Attribute, QVariant> attributes = meta.attributes();
    const QVariant length = attributes.value(kLengthAttribute);
    // An entry without the length attribute fails too, as does one with no readable device.
    const bool intact = device && length.isValid() && length.toLongLong() == body.size() &&
        attributes.value(kDigestAttribute).toByteArray() == digestOf(body);
    if (!intact) {
        qCWarning(lcCache, "dropping a damaged cache entry: %s", qPrintable(LogMask::maskedUrl(url)));
        remove(url);
        return std::nullopt;
    }
    return Entry{meta, body};
}

bool ResponseCache::isFresh(const QNetworkCacheMetaData &metaData)
{
    const QByteArray cacheControl = headerOf(metaData.rawHeaders(), "Cache-Control");
    if (hasDirective(cacheControl, "no-cache") || hasDirective(headerOf(metaData.rawHeaders(), "Pragma"), "no-cache"))
        return false;
    const QDateTime expires = metaData.expirationDate();
    return expires.isValid() && expires > QDateTime::currentDateTimeUtc();
}

ResponseCache::RawHeaders ResponseCache::validatorsOf(const QNetworkCacheMetaData &metaData)
{
    // Values are copied as received; an answer with neither validator gives an empty list, so the
    // next request is unconditional.
    RawHeaders out;
    const QByteArray etag = headerOf(metaData.rawHeaders(), "ETag");
    if (!etag.isEmpty())
        out.append({"If-None-Match", etag});
    const QByteArray lastModified = headerOf(metaData.rawHeaders(), "Last-Modified");
    if (!lastModified.isEmpty())
        out.append({"If-Modified-Since", lastModified});
    return out;
}

void ResponseCache::storeAnswer(const QUrl &url, const RawHeaders &headers, const QByteArray &body)
{
    if (hasDirective(headerOf(headers, "Cache-Control"), "no-store")) {
        // The earlier copy goes too, so an answer the server has since forbidden is never served.
        remove(url);
        return;
    }
    insertEntry(url, headers, body);
}

void ResponseCache::refreshAnswer(const QUrl &url, const Entry &entry, const RawHeaders &notModifiedHeaders)
{
    RawHeaders merged = entry.metaData.rawHeaders();
    for (const auto &[name, value] : notModifiedHeaders) {
        if (isTransferHeader(name))
            continue;
        bool replaced = false;
        // Every stored header of the same name, compared without case, takes the new value; a name
        // not yet stored is appended.
        for (auto &[key, old] : merged) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                old = value;
                replaced = true;
            }
        }
        if (!replaced)
            merged.append({name, value});
    }
    // Stored through storeAnswer, so the expiry is computed again from the merged headers
    // (max-age=60 replaced by max-age=300 gives now+300s), and a no-store in the 304 removes the
    // entry.
    storeAnswer(url, merged, entry.body);
}

void ResponseCache::insertEntry(const QUrl &url, const RawHeaders &headers, const QByteArray &body)
{
    RawHeaders kept;
    for (const auto &header : headers) {
        if (!isTransferHeader(header.first))
            kept.append(header);
    }
    // One timestamp serves both the max-age arithmetic and the Age offset.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    meta.setRawHeaders(kept);
    meta.setLastModified(httpDate(headerOf(kept, "Last-Modified")));
    meta.setExpirationDate(expirationOf(kept, now));
    QHash<QNetworkRequest::Attribute, QVariant> attributes;
    // The status is recorded as 200, the only status ever stored.
    attributes.insert(QNetworkRequest::HttpStatusCodeAttribute, 200);
    attributes.insert(kLengthAttribute, qlonglong(body.size()));
    attributes.insert(kDigestAttribute, digestOf(body));
    meta.setAttributes(attributes);

    QIODevice *device = prepare(meta);
    // Null when the disk cache declines the entry; nothing is stored then.
    if (!device)
        return;
    // A short write removes the URL's entry rather than inserting a partial body.
    if (device->write(body) != body.size()) {
        remove(url);
        return;
    }
    // The entry becomes visible to metaData() and data() only once it is inserted here.
    insert(device);
}
