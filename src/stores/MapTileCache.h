#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QUrl>

class HttpRequest;

// The raster tiles of one map: fetched from the URL template ("{z}/{x}/{y}")
// through the shared HTTP cache, decoded off the main thread and kept decoded
// in memory, least recently used going first once the pictures pass a byte
// bound. One request per tile at a time (a tile on its way, being decoded or
// waiting for a slot is not asked for again); at most kMaxRequests at once,
// the rest waiting in line, the most recently wanted first, for a slot to
// free. A tile that fails is asked again after a back-off that doubles with
// each failure, unless the server said it has no such tile.
class MapTileCache : public QObject
{
    Q_OBJECT
public:
    // About 48 MiB of decoded pictures (192 tiles of 256 x 256) per map.
    static constexpr qint64 kMaxBytes = 48LL * 1024 * 1024;
    static constexpr int kMaxRequests = 24;
    // Tiles waiting for a slot; a map that moved on drops the oldest wishes.
    static constexpr int kMaxWaiting = 64;
    // Back-off after a tile's first failure; each further failure doubles it
    // up to the longest.
    static constexpr int kRetryMs = 1000;
    static constexpr int kLongestRetryMs = 60000;

    explicit MapTileCache(QObject *parent = nullptr);
    ~MapTileCache() override;

    void setUrlTemplate(const QString &urlTemplate) { m_urlTemplate = urlTemplate; }
    QString urlTemplate() const { return m_urlTemplate; }
    static QUrl tileUrl(const QString &urlTemplate, int z, int x, int y);

    // The decoded tile, or null; a tile found counts as just used.
    const QPixmap *tile(int z, int x, int y);
    bool contains(int z, int x, int y) const;
    void insert(int z, int x, int y, const QImage &image);
    // Asks for the tile unless it is here, on its way or waiting out a back-off.
    void request(int z, int x, int y);

    // Tiles asked for and not yet here or failed: on their way, waiting for a
    // slot or being decoded.
    int pending() const { return int(m_requests.size() + m_waiting.size() + m_decoding.size()); }
    int requestsInFlight() const { return int(m_requests.size()); }
    qint64 bytes() const { return m_tiles.totalCost(); }
    qint64 maxBytes() const { return m_tiles.maxCost(); }
    void setMaxBytes(qint64 bytes) { m_tiles.setMaxCost(bytes); }
    static qint64 bytesOf(const QPixmap &pixmap);
    // The nominal back-off after the given number of failures in a row.
    static int retryDelayMs(int failures);

Q_SIGNALS:
    // A tile arrived, or one that failed may be asked for again: the map
    // draws again and asks for what it still lacks.
    void changed();
    // A tile failed; it is asked for again after its back-off unless final.
    void tileFailed(int z, int x, int y, bool final);

private:
    using Key = quint64;
    static Key key(int z, int x, int y);
    static void split(Key key, int *z, int *x, int *y);
    bool isBusy(Key key) const;
    void start(Key key);
    void startWaiting();
    void arrived(HttpRequest *request);
    void failed(HttpRequest *request);
    void fail(Key key, bool final);

    struct Failure
    {
        int count = 0;
        // Not asked for until the back-off ends (for ever when final).
        bool resting = false;
    };

    QString m_urlTemplate;
    QCache<Key, QPixmap> m_tiles;
    QHash<HttpRequest *, Key> m_requests;
    QSet<Key> m_inFlight;
    QSet<Key> m_decoding;
    QList<Key> m_waiting;
    QHash<Key, Failure> m_failures;
};
