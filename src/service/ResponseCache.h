#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QUrl>
#include <optional>

// The permanent response cache. The request conduct reads and writes it
// itself (the network layer never sees it), so that only an answer of HTTP
// 200 is ever stored and a stored answer is only used for what the conduct
// decides: a fresh hit, a 304, or a request that got no HTTP answer at all.
//
// A response that says nothing about its freshness (no Expires, no max-age)
// is stored as already stale: it is asked for again (with its validators)
// rather than reused on a guess, so a list never hides what was posted a
// moment ago. Every entry records the length and digest of its body; an entry
// whose body no longer matches them is removed on sight.
class ResponseCache : public QNetworkDiskCache
{
    Q_OBJECT
public:
    using RawHeaders = QList<QNetworkReply::RawHeaderPair>;

    struct Entry
    {
        QNetworkCacheMetaData metaData;
        QByteArray body;
    };

    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;

    static bool declaresFreshness(const QNetworkCacheMetaData &metaData);

    // Account operations, anything carrying a password, a signature, a login
    // token or a verification code, and personal answers (requests naming
    // the user or the device: "userid", "uuid"): never stored nor served,
    // whatever the server's headers say. Requests sent with the session's
    // token are kept out by the request conduct as well.
    static bool isPrivate(const QUrl &url);

    // The intact stored answer of the URL; a damaged one is removed.
    std::optional<Entry> storedEntry(const QUrl &url);
    static bool isFresh(const QNetworkCacheMetaData &metaData);
    // The validators of a stored answer, as request headers.
    static RawHeaders validatorsOf(const QNetworkCacheMetaData &metaData);

    // Stores an answer of HTTP 200 unless it forbids it (no-store).
    void storeAnswer(const QUrl &url, const RawHeaders &headers, const QByteArray &body);
    // After a 304: the stored answer takes the new freshness headers (stored
    // again if the entry went away meanwhile).
    void refreshAnswer(const QUrl &url, const Entry &entry, const RawHeaders &notModifiedHeaders);

private:
    void insertEntry(const QUrl &url, const RawHeaders &headers, const QByteArray &body);
};
