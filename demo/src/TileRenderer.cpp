#include "TileRenderer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QtMath>
#include <cmath>

namespace {

// World position (Web Mercator, 0..1 on both axes) of a coordinate.
QPointF unitPoint(double lat, double lng)
{
    const double r = qDegreesToRadians(qBound(-85.0511, lat, 85.0511));
    return {(lng + 180) / 360, (1 - std::log(std::tan(r) + 1 / std::cos(r)) / M_PI) / 2};
}

double hash(qint64 x, qint64 y)
{
    quint64 h = quint64(x) * 0x9E3779B97F4A7C15ULL ^ (quint64(y) + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return double(h & 0xFFFFFF) / double(0xFFFFFF);
}

// Smooth value noise on a grid of cells of the given unit size.
double noise(double u, double v, double cell)
{
    const double x = u / cell, y = v / cell;
    const qint64 x0 = qint64(std::floor(x)), y0 = qint64(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash(x0, y0), b = hash(x0 + 1, y0), c = hash(x0, y0 + 1), d = hash(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Lakes of a few kilometres and a winding river: the same at every zoom.
// Lakes are where this smooth field rises above kLakeLevel.
constexpr double kLakeLevel = 0.78;
double lakeField(double u, double v)
{
    return 0.6 * noise(u, v, 1.0 / 16384) + 0.4 * noise(u, v, 1.0 / 65536);
}

// The rivers run where this smooth field crosses the middle of each band of
// kRiverPeriod, kRiverHalfWidth to either side.
constexpr double kRiverPeriod = 1.0 / 640;
constexpr double kRiverHalfWidth = 0.0000035;
double riverField(double u, double v)
{
    return v + std::sin(u * 2600 + 3 * noise(u, v, 1.0 / 4096)) * 0.00012;
}

// How much of a pixel a band covers: the band of the given half-width whose
// middle lies offset pixels from the pixel's centre, across a pixel one wide.
double bandCover(double offset, double halfWidth)
{
    return qMax(0.0, qMin(0.5, offset + halfWidth) - qMax(-0.5, offset - halfWidth));
}

// The part of each pixel under water, 0 to 1. The fields are sampled at the
// pixel centres (and one pixel around the tile); their slope turns a value
// into a distance in pixels from the shore, so a shore crossing a pixel
// gives it a share of both colours instead of a stair of whole pixels.
QList<float> waterCover(double left, double top, double world)
{
    constexpr int n = TileRenderer::kTileSize;
    constexpr int side = n + 2;
    QList<double> lake(side * side), river(side * side);
    for (int gy = 0; gy < side; ++gy) {
        const double v = (top + gy - 1 + 0.5) / world;
        for (int gx = 0; gx < side; ++gx) {
            const double u = (left + gx - 1 + 0.5) / world;
            lake[gy * side + gx] = lakeField(u, v);
            river[gy * side + gx] = riverField(u, v);
        }
    }
    const auto slope = [](const QList<double> &f, int i) {
        return std::hypot((f[i + 1] - f[i - 1]) / 2, (f[i + side] - f[i - side]) / 2);
    };
    QList<float> cover(n * n);
    for (int py = 0; py < n; ++py) {
        for (int px = 0; px < n; ++px) {
            const int i = (py + 1) * side + px + 1;
            // Lakes: the signed distance from the shore, in pixels.
            const double lakeRise = lake[i] - kLakeLevel;
            const double lakeSlope = slope(lake, i);
            const double inLake =
                lakeSlope > 1e-12 ? qBound(0.0, 0.5 + lakeRise / lakeSlope, 1.0) : (lakeRise > 0 ? 1.0 : 0.0);
            // Rivers: the offset from the nearest middle line, and the half
            // width, in pixels (a river thinner than a pixel tints it).
            const double h = river[i];
            const double offset = h - std::floor(h / kRiverPeriod) * kRiverPeriod - kRiverPeriod / 2;
            const double riverSlope = slope(river, i);
            const double inRiver = riverSlope > 1e-15 ? bandCover(offset / riverSlope, kRiverHalfWidth / riverSlope)
                                                      : (std::fabs(offset) < kRiverHalfWidth ? 1.0 : 0.0);
            cover[py * n + px] = float(qMax(inLake, inRiver));
        }
    }
    return cover;
}

} // namespace

TileRenderer::TileRenderer(int threads, qint64 cacheBytes, QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(qMax(1, threads));
    m_drawn.setMaxCost(qMax<qint64>(0, cacheBytes));
}

TileRenderer::~TileRenderer()
{
    // No drawing may outlive the renderer it reports to.
    m_pool.clear();
    m_pool.waitForDone();
}

int TileRenderer::defaultThreads()
{
    return qBound(1, QThread::idealThreadCount() - 1, 4);
}

QList<TileRenderer::Place> TileRenderer::placesOf(const QJsonObject &storesDocument)
{
    QList<Place> places;
    for (const char *list : {"cities", "places"}) {
        for (const QJsonValue &value : storesDocument.value(QLatin1String(list)).toArray()) {
            const QJsonObject place = value.toObject();
            const QString name = place.contains(QLatin1String("cityname"))
                ? place.value(QLatin1String("cityname")).toString()
                : place.value(QLatin1String("name")).toString();
            places.append(
                {name, place.value(QLatin1String("lat")).toDouble(), place.value(QLatin1String("lng")).toDouble()});
        }
    }
    return places;
}

void TileRenderer::setPlaces(const QList<Place> &places)
{
    if (places == m_places)
        return;
    m_places = places;
    ++m_generation;
    m_drawn.clear();
}

TileRenderer::Key TileRenderer::key(int z, int x, int y)
{
    return (quint64(z) << 56) | (quint64(quint32(x) & 0x0FFFFFFF) << 28) | quint64(quint32(y) & 0x0FFFFFFF);
}

std::optional<QByteArray> TileRenderer::cached(int z, int x, int y)
{
    if (const QByteArray *png = m_drawn.object(key(z, x, y)))
        return *png;
    return std::nullopt;
}

std::optional<QFuture<QByteArray>> TileRenderer::draw(int z, int x, int y)
{
    const Key k = key(z, x, y);
    auto waiting = m_waiting.find(k);
    if (waiting == m_waiting.end()) {
        if (m_waiting.size() >= kMaxWaitingTiles)
            return std::nullopt;
        waiting = m_waiting.insert(k, {});
        m_pool.start([this, places = m_places, generation = m_generation, k, z, x, y] {
            const QByteArray bytes = png(drawTile(places, z, x, y));
            // The renderer waits for its pool before it goes, so it is still here.
            QMetaObject::invokeMethod(
                this, [this, k, bytes, generation] { drawn(k, bytes, generation); }, Qt::QueuedConnection);
        });
    }
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    waiting->append(promise);
    return promise->future();
}

void TileRenderer::drawn(Key k, const QByteArray &bytes, quint64 generation)
{
    if (generation == m_generation && !bytes.isEmpty())
        m_drawn.insert(k, new QByteArray(bytes), bytes.size());
    const QList<std::shared_ptr<QPromise<QByteArray>>> promises = m_waiting.take(k);
    for (const auto &promise : promises) {
        promise->addResult(bytes);
        promise->finish();
    }
}

QByteArray TileRenderer::png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage TileRenderer::drawTile(const QList<Place> &places, int z, int x, int y)
{
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    image.fill(QColor(0xF2, 0xEF, 0xE9));
    const double world = double(kTileSize) * double(qint64(1) << z);
    const double left = double(x) * kTileSize, top = double(y) * kTileSize;
    QPainter p(&image);

    // Roads in a grid of world units: avenues from zoom 11, streets from 14.
    auto drawGrid = [&](double spacing, const QColor &colour, qreal widthPx) {
        const double step = spacing * world;
        if (step < 6)
            return;
        p.setPen(QPen(colour, widthPx));
        for (double gx = std::ceil(left / step) * step; gx < left + kTileSize; gx += step)
            p.drawLine(QPointF(gx - left, 0), QPointF(gx - left, kTileSize));
        for (double gy = std::ceil(top / step) * step; gy < top + kTileSize; gy += step)
            p.drawLine(QPointF(0, gy - top), QPointF(kTileSize, gy - top));
    };
    if (z >= 14)
        drawGrid(1.0 / (1 << 17), QColor(0xFF, 0xFF, 0xFF), z >= 16 ? 4 : 2);
    if (z >= 11)
        drawGrid(1.0 / (1 << 14), QColor(0xFF, 0xE0, 0x9A), z >= 14 ? 7 : 3);
    if (z >= 7)
        drawGrid(1.0 / (1 << 10), QColor(0xF5, 0xC4, 0x6E), z >= 11 ? 5 : 1.5);

    // Water over the land and the roads, its shores blended into them.
    const QRgb water = qRgb(0xAA, 0xD3, 0xDF);
    const QList<float> cover = waterCover(left, top, world);
    const auto mix = [](int under, int over, float amount) {
        return int(std::lround(under + (over - under) * amount));
    };
    for (int py = 0; py < kTileSize; ++py) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        for (int px = 0; px < kTileSize; ++px) {
            const float amount = cover[py * kTileSize + px];
            if (amount <= 0)
                continue;
            const QRgb under = line[px];
            line[px] = amount >= 1
                ? water
                : qRgb(mix(qRed(under), qRed(water), amount), mix(qGreen(under), qGreen(water), amount),
                       mix(qBlue(under), qBlue(water), amount));
        }
    }

    // City names from zoom 5, each drawn in every tile its label touches.
    if (z >= 5) {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(z >= 10 ? 16 : 12);
        font.setBold(true);
        p.setFont(font);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QFontMetricsF metrics(font);
        for (const Place &place : places) {
            const QPointF unit = unitPoint(place.latitude, place.longitude);
            const QPointF at(unit.x() * world - left, unit.y() * world - top);
            const qreal advance = metrics.horizontalAdvance(place.name);
            const QRectF box(at.x() - advance / 2 - 4, at.y() - 28, advance + 8, 34);
            if (!box.intersects(QRectF(0, 0, kTileSize, kTileSize)))
                continue;
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(QColor(0x55, 0x5B, 0x66));
            p.drawEllipse(at, 3.5, 3.5);
            QPainterPath text;
            text.addText(at.x() - advance / 2, at.y() - 8, font, place.name);
            p.setPen(QPen(QColor(255, 255, 255, 220), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(text);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x33, 0x37, 0x3F));
            p.drawPath(text);
        }
    }
    p.end();
    return image;
}
