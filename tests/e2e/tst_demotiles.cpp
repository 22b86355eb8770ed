// The demo platform's map tiles under load, over loopback: while several
// clients have tiles drawn, a question list is still answered promptly, and
// drawn tiles are kept in a cache that stays within its bound.
#include "support/DemoProcess.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QImage>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kTileWaitMs = 60000;
// The load: six clients, each asking for its own tiles (none drawn before),
// as many at once as a client opens connections.
constexpr int kTileClients = 6;
constexpr int kTilesPerClient = 24;
// Zoom 16 around Beijing: streets, avenues, water.
constexpr int kZoom = 16;
constexpr int kFirstX = 53800;
constexpr int kY = 24835;
// A question list is small work: even on a busy two-core machine the median
// answer while tiles are drawn stays well under this. With the drawing on the
// request thread it waits for the tiles queued before it (hundreds of ms).
constexpr double kTilePromptMs = 60;
// Enough answers to speak of a median.
constexpr int kMinSamples = 10;
constexpr int kProbeGapMs = 5;

const QByteArray kTileCacheHeader = "X-Tile-Cache";

QString questionList()
{
    return QStringLiteral("/api.php?m=ask&a=question_list&vantaid=1024&page=1&count=10&datatype=json");
}

QString tilePath(int z, int x, int y)
{
    return QStringLiteral("/tiles/%1/%2/%3.png").arg(z).arg(x).arg(y);
}

// Nearest-rank percentile of the samples.
double percentile(QList<double> samples, double p)
{
    std::sort(samples.begin(), samples.end());
    const qsizetype rank = qBound<qsizetype>(1, qsizetype(std::ceil(p / 100.0 * samples.size())), samples.size());
    return samples.at(rank - 1);
}

} // namespace

class TestDemoTiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;

    bool start(const QStringList &extra = {})
    {
        m_platform = std::make_unique<DemoProcess>();
        return m_platform->start(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                             DemoProcess::sampleDataDir(), QStringLiteral("--db"),
                                             m_dir.filePath(QStringLiteral("tiles.sqlite")),
                                             // Every connection of the load is let in.
                                             QStringLiteral("--max-connections"), QStringLiteral("64")} +
                                 extra);
    }

    QUrl url(const QString &path) const { return QUrl(m_platform->origin() + path); }

    struct Answer
    {
        int status = 0;
        QByteArray body;
        QByteArray cache;
    };

    Answer get(const QString &path)
    {
        std::unique_ptr<QNetworkReply> reply(m_network.get(QNetworkRequest(url(path))));
        Answer answer;
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kTileWaitMs))
            return answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.cache = reply->rawHeader(kTileCacheHeader);
        return answer;
    }

private Q_SLOTS:
    void cleanup() { m_platform.reset(); }

    void questionListStaysPromptWhileTilesAreDrawn()
    {
        QVERIFY(start());
        // The first answers of a run open the database and load the fonts.
        QCOMPARE(get(questionList()).status, 200);
        QCOMPARE(get(tilePath(kZoom, kFirstX - 1, kY)).status, 200);

        std::vector<std::unique_ptr<QNetworkAccessManager>> clients;
        int tilesLeft = 0;
        int tilesFailed = 0;
        // Gone before the clients and the counters: no late answer reaches them.
        QObject guard;
        QElapsedTimer loadClock;
        loadClock.start();
        for (int c = 0; c < kTileClients; ++c) {
            clients.push_back(std::make_unique<QNetworkAccessManager>());
            for (int i = 0; i < kTilesPerClient; ++i) {
                QNetworkReply *reply =
                    clients.back()->get(QNetworkRequest(url(tilePath(kZoom, kFirstX + c * kTilesPerClient + i, kY))));
                ++tilesLeft;
                connect(reply, &QNetworkReply::finished, &guard, [&, reply] {
                    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
                        ++tilesFailed;
                    --tilesLeft;
                    reply->deleteLater();
                });
            }
        }

        // The question list, asked again and again while tiles are still owed.
        QEventLoop loop;
        QList<double> latencies;
        QElapsedTimer probeClock;
        std::function<void()> probe = [&] {
            if (tilesLeft == 0) {
                loop.quit();
                return;
            }
            probeClock.start();
            QNetworkReply *reply = m_network.get(QNetworkRequest(url(questionList())));
            connect(reply, &QNetworkReply::finished, &guard, [&, reply] {
                const double ms = probeClock.nsecsElapsed() / 1e6;
                // Only answers given while the drawing went on count.
                if (tilesLeft > 0 && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
                    latencies << ms;
                reply->deleteLater();
                QTimer::singleShot(kProbeGapMs, &guard, probe);
            });
        };
        QTimer::singleShot(0, &guard, probe);
        QTimer::singleShot(kTileWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
        const qint64 loadMs = loadClock.elapsed();

        QCOMPARE(tilesLeft, 0);
        QCOMPARE(tilesFailed, 0);
        QVERIFY(!latencies.isEmpty());
        const double median = percentile(latencies, 50);
        qInfo("%d tiles in %lld ms; question list over %d answers: p50 %.1f ms, p99 %.1f ms, max %.1f ms",
              kTileClients * kTilesPerClient, loadMs, int(latencies.size()), median, percentile(latencies, 99),
              percentile(latencies, 100));
        QVERIFY2(median < kTilePromptMs, qPrintable(QStringLiteral("median %1 ms").arg(median)));
        QVERIFY2(latencies.size() >= kMinSamples, qPrintable(QString::number(latencies.size())));
    }

    // A tile asked for again comes from the cache; once more tiles than the
    // cache holds have been drawn, the oldest is drawn anew and the latest
    // still comes from the cache.
    void drawnTilesAreKeptInABoundedCache()
    {
        constexpr int kCacheKiB = 64;
        QVERIFY(start({QStringLiteral("--tile-cache-kib"), QString::number(kCacheKiB)}));
        const QString first = tilePath(kZoom, kFirstX, kY);
        const Answer drawn = get(first);
        QCOMPARE(drawn.status, 200);
        QCOMPARE(drawn.cache, QByteArray("miss"));
        const Answer again = get(first);
        QCOMPARE(again.cache, QByteArray("hit"));
        QCOMPARE(again.body, drawn.body);

        // Different tiles until twice the cache's bytes went by.
        qint64 bytes = drawn.body.size();
        QString last;
        for (int x = kFirstX + 1; bytes < 2 * kCacheKiB * 1024; ++x) {
            last = tilePath(kZoom, x, kY);
            const Answer next = get(last);
            QCOMPARE(next.status, 200);
            QCOMPARE(next.cache, QByteArray("miss"));
            QVERIFY(next.body.size() > 0);
            bytes += next.body.size();
        }
        QCOMPARE(get(last).cache, QByteArray("hit"));
        const Answer redrawn = get(first);
        QCOMPARE(redrawn.cache, QByteArray("miss"));
        QCOMPARE(redrawn.body, drawn.body);
    }

    // Shores are drawn smooth: where water meets land the pixels on the
    // shore take a share of both colours, so the sharp steps of whole pixels
    // (water right beside land) all but vanish. The tile (zoom 12, east of
    // Beijing) holds a river and lakes and no place names.
    void shoresAreAntialiased()
    {
        QVERIFY(start());
        const Answer tile = get(tilePath(12, 3373, 1552));
        QCOMPARE(tile.status, 200);
        QImage image;
        QVERIFY(image.loadFromData(tile.body, "PNG"));
        image = image.convertToFormat(QImage::Format_RGB32);
        const QColor land(0xF2, 0xEF, 0xE9);
        const QColor water(0xAA, 0xD3, 0xDF);
        // A colour on the way from land to water, red and green at the same
        // point of the way, blue between the two.
        const auto between = [&](const QColor &c) {
            const double r = double(land.red() - c.red()) / (land.red() - water.red());
            const double g = double(land.green() - c.green()) / (land.green() - water.green());
            return r > 0.05 && r < 0.95 && std::fabs(r - g) < 0.1 && c.blue() >= water.blue() &&
                c.blue() <= land.blue();
        };
        int waterPixels = 0, shorePixels = 0, sharpSteps = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                waterPixels += c == water ? 1 : 0;
                shorePixels += between(c) ? 1 : 0;
                for (const QPoint &next : {QPoint(x + 1, y), QPoint(x, y + 1)}) {
                    if (!image.rect().contains(next))
                        continue;
                    const QColor n = image.pixelColor(next);
                    sharpSteps += ((c == water && n == land) || (c == land && n == water)) ? 1 : 0;
                }
            }
        }
        QVERIFY2(waterPixels > 1000, qPrintable(QString::number(waterPixels)));
        QVERIFY2(shorePixels > 300, qPrintable(QString::number(shorePixels)));
        QVERIFY2(sharpSteps * 20 < shorePixels,
                 qPrintable(QStringLiteral("%1 sharp steps, %2 shore pixels").arg(sharpSteps).arg(shorePixels)));
    }
};

LUMENAR_TEST(TestDemoTiles)

#include "tst_demotiles.moc"
