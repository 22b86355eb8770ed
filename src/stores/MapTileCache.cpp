/*
 * Fetches, decodes and keeps map tiles for one map. A tile is named by a packed 64-bit key from z,
 * x and y. A key is in at most one of these states: cached (m_tiles), requested (m_inFlight and
 * m_requests), decoding (m_decoding), waiting for a slot (m_waiting) or resting after a failure
 * (m_failures). request moves a key into one of them. arrived and failed free a slot, then
 * startWaiting fills it from the newest wish. fail records the failure and, unless final, clears
 * the rest after a back-off and emits changed so the map asks again.
 */
#include "stores/MapTileCache.h"

#include "platform/Durations.h"
#include "service/HttpRequest.h"
#include "widgets/ImageDecoder.h"

#include <QTimer>

MapTileCache::MapTileCache(QObject *parent)
    : QObject(parent)
{
    // QCache counts cost in bytes (bytesOf), so the bound is on decoded size, not on tile count.
    m_tiles.setMaxCost(kMaxBytes);
}

MapTileCache::~MapTileCache()
{
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        // Delegates are cleared before deleting, so a cancelled request calls nothing back into a
        // half-destroyed cache.
        it.key()->clearDelegatesAndCancel();
        delete it.key();
    }
}

QUrl MapTileCache::tileUrl(const QString &urlTemplate, int z, int x, int y)
{
    QString text = urlTemplate;
    text.replace(QLatin1String("{z}"), QString::number(z));
    text.replace(QLatin1String("{x}"), QString::number(x));
    text.replace(QLatin1String("{y}"), QString::number(y));
    return QUrl(text);
}

MapTileCache::Key MapTileCache::key(int z, int x, int y)
{
    // z takes the top 8 bits and x and y take 28 bits each. For example, z 3, x 5, y 2 gives (3 <<
    // 56) | (5 << 28) | 2. Values outside 28 bits are cut by the mask, so drawTiles passes x
    // already wrapped into range.
    return (quint64(z) << 56) | (quint64(quint32(x) & 0x0FFFFFFF) << 28) | quint64(quint32(y) & 0x0FFFFFFF);
}

void MapTileCache::split(Key key, int *z, int *x, int *y)
{
    *z = int(key >> 56);
    *x = int((key >> 28) & 0x0FFFFFFF);
    *y = int(key & 0x0FFFFFFF);
}

qint64 MapTileCache::bytesOf(const QPixmap &pixmap)
{
    // A 256 by 256 tile at 32 bits costs 262144 bytes; a depth of 0 counts as 1 bit.
    return qint64(pixmap.width()) * pixmap.height() * qMax(1, pixmap.depth()) / 8;
}

int MapTileCache::retryDelayMs(int failures)
{
    qint64 delay = kRetryMs;
    // Failures 1 gives 1000 ms, 2 gives 2000 ms and 3 gives 4000 ms. Failure 7 would give 64000
    // ms, which is capped at 60000. Failures 0 also gives 1000 ms.
    for (int i = 1; i < failures && delay < kLongestRetryMs; ++i)
        delay *= 2;
    return int(qMin<qint64>(delay, kLongestRetryMs));
}

const QPixmap *MapTileCache::tile(int z, int x, int y)
{
    // QCache::object marks the tile most recently used, so tiles still on screen are the last to
    // be evicted.
    return m_tiles.object(key(z, x, y));
}

bool MapTileCache::contains(int z, int x, int y) const
{
    return m_tiles.contains(key(z, x, y));
}

void MapTileCache::insert(int z, int x, int y, const QImage &image)
{
    auto *pixmap = new QPixmap(QPixmap::fromImage(image));
    const Key k = key(z, x, y);
    // A tile that arrives clears its failure record, so a tile that once failed is no longer
    // resting.
    m_failures.remove(k);
    // The cache owns the pixmap from here. A tile dearer than the whole bound is not kept.
    m_tiles.insert(k, pixmap, bytesOf(*pixmap));
    Q_EMIT changed();
}

bool MapTileCache::isBusy(Key k) const
{
    return m_tiles.contains(k) || m_inFlight.contains(k) || m_decoding.contains(k);
}

void MapTileCache::request(int z, int x, int y)
{
    const Key k = key(z, x, y);
    // An empty template means no map source: nothing is ever requested.
    if (m_urlTemplate.isEmpty() || isBusy(k))
        return;
    if (auto failure = m_failures.constFind(k); failure != m_failures.cend() && failure->resting)
        return;
    if (m_requests.size() < kMaxRequests) {
        start(k);
        return;
    }
    // In line, as the latest wish.
    m_waiting.removeOne(k);
    m_waiting.append(k);
    // Past kMaxWaiting the oldest wishes are dropped, usually tiles the map has moved away from.
    while (m_waiting.size() > kMaxWaiting)
        m_waiting.removeFirst();
}

void MapTileCache::start(Key k)
{
    int z = 0, x = 0, y = 0;
    split(k, &z, &x, &y);
    const QUrl url = tileUrl(m_urlTemplate, z, x, y);
    // A template that makes no valid URL fails for good; no request is made.
    if (!url.isValid()) {
        fail(k, true);
        return;
    }
    auto *request = new HttpRequest(url, this);
    request->setDelegate(this, &MapTileCache::arrived, &MapTileCache::failed);
    m_requests.insert(request, k);
    m_inFlight.insert(k);
    request->startAsynchronous();
}

void MapTileCache::startWaiting()
{
    while (m_requests.size() < kMaxRequests && !m_waiting.isEmpty()) {
        // Newest first (takeLast). A key that meanwhile arrived, started or began resting is
        // dropped from the line instead of started.
        const Key k = m_waiting.takeLast();
        auto failure = m_failures.constFind(k);
        if (!isBusy(k) && (failure == m_failures.cend() || !failure->resting))
            start(k);
    }
}

void MapTileCache::arrived(HttpRequest *request)
{
    const Key k = m_requests.take(request);
    m_inFlight.remove(k);
    const QByteArray data = request->responseData();
    // deleteLater, not delete: this runs inside the request's own callback.
    request->deleteLater();
    // Until the picture is decoded the tile counts as on its way: a map
    // drawing meanwhile must not ask for it again.
    m_decoding.insert(k);
    ImageDecoder::decode(data, this, [this, k](const QImage &image) {
        m_decoding.remove(k);
        if (image.isNull()) {
            fail(k, true);
            return;
        }
        int z = 0, x = 0, y = 0;
        split(k, &z, &x, &y);
        insert(z, x, y, image);
    });
    // The slot is free as soon as the bytes are in, not when decoding ends.
    startWaiting();
}

void MapTileCache::failed(HttpRequest *request)
{
    const Key k = m_requests.take(request);
    m_inFlight.remove(k);
    const int status = request->responseStatusCode();
    request->deleteLater();
    // The server has no such tile: asking again would not change that.
    const bool final = status >= 400 && status < 500 && status != 408 && status != 429;
    fail(k, final);
    startWaiting();
}

void MapTileCache::fail(Key k, bool final)
{
    // operator[] creates the record on a tile's first failure; the count keeps growing across
    // retries until the tile arrives.
    Failure &failure = m_failures[k];
    ++failure.count;
    failure.resting = true;
    int z = 0, x = 0, y = 0;
    split(k, &z, &x, &y);
    if (!final) {
        // The delay goes through Durations::hold. When it ends only the rest flag clears; the tile
        // is not fetched here. changed makes the map redraw, and the redraw requests it.
        QTimer::singleShot(Durations::hold(retryDelayMs(failure.count)), this, [this, k] {
            auto it = m_failures.find(k);
            if (it == m_failures.end())
                return;
            it->resting = false;
            Q_EMIT changed();
        });
    }
    Q_EMIT tileFailed(z, x, y, final);
}
