#pragma once

#include <QByteArray>
#include <QCache>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThreadPool>
#include <memory>
#include <optional>

// The map tiles of the platform (256-pixel Web Mercator PNGs: land, water,
// roads by zoom, place names). Drawing one takes many milliseconds, so it never
// runs on the thread that answers requests: tiles are drawn on a small pool of
// their own, every request for a tile being drawn shares that one drawing, and
// drawn tiles are kept in a cache bounded by bytes, least recently used going
// first. Used on the server's thread; answers come back there.
class TileRenderer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTileSize = 256;
    static constexpr int kMaxZoom = 19;
    static constexpr qint64 kDefaultCacheBytes = 32LL * 1024 * 1024;
    // Tiles waiting for the pool at most; beyond that a request is turned away
    // (the client retries), so a flood cannot queue work without end.
    static constexpr int kMaxWaitingTiles = 96;
    // The data file with the places drawn on the tiles.
    static constexpr const char *kPlacesFile = "stores/stores.json";

    struct Place
    {
        QString name;
        double latitude = 0;
        double longitude = 0;
        bool operator==(const Place &other) const = default;
    };

    // threads: the pool's size (at least 1); cacheBytes: PNG bytes kept.
    TileRenderer(int threads, qint64 cacheBytes, QObject *parent = nullptr);
    ~TileRenderer() override;

    // A pool as large as the machine allows while leaving a core to the
    // request thread.
    static int defaultThreads();
    // The cities and places of the stores file, as the tiles name them.
    static QList<Place> placesOf(const QJsonObject &storesDocument);

    // The places drawn from now on; when they change, the tiles drawn with
    // the old ones are dropped.
    void setPlaces(const QList<Place> &places);

    // The tile's PNG when it has been drawn already (then it counts as used).
    std::optional<QByteArray> cached(int z, int x, int y);
    // The tile's PNG once drawn; nothing when too many tiles wait already.
    std::optional<QFuture<QByteArray>> draw(int z, int x, int y);

    qint64 cachedBytes() const { return m_drawn.totalCost(); }
    int waitingTiles() const { return int(m_waiting.size()); }

    // The drawing itself, on the calling thread.
    static QImage drawTile(const QList<Place> &places, int z, int x, int y);
    static QByteArray png(const QImage &image);

private:
    using Key = quint64;
    static Key key(int z, int x, int y);
    void drawn(Key key, const QByteArray &png, quint64 generation);

    QThreadPool m_pool;
    QCache<Key, QByteArray> m_drawn;
    QHash<Key, QList<std::shared_ptr<QPromise<QByteArray>>>> m_waiting;
    QList<Place> m_places;
    // Changes with the places: a drawing started before does not enter the cache.
    quint64 m_generation = 0;
};
