#pragma once

#include <QNetworkDiskCache>

// The permanent response cache. A response that says nothing about its
// freshness (no Expires, no max-age) is stored as already stale: it is asked
// for again (with its validators) rather than reused on a guess, so a list
// never hides what was posted a moment ago. Stored responses still serve as
// the fallback when a request fails.
class ResponseCache : public QNetworkDiskCache
{
    Q_OBJECT
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;

    static bool declaresFreshness(const QNetworkCacheMetaData &metaData);
};
