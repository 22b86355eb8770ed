#include "service/ResponseCache.h"

#include <QDateTime>

bool ResponseCache::declaresFreshness(const QNetworkCacheMetaData &metaData)
{
    if (metaData.expirationDate().isValid())
        return true;
    for (const auto &[name, value] : metaData.rawHeaders()) {
        if (name.compare("Cache-Control", Qt::CaseInsensitive) == 0) {
            const QByteArray v = value.toLower();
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
    stale.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(-1));
    return QNetworkDiskCache::prepare(stale);
}
