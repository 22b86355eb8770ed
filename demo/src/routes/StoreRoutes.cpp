// Branch stores and the map: the city list (every city with its short store
// records, one city without stores), the stores of one city (or of every city
// for "全部") with their telephone numbers, a store's detail, map tiles drawn
// on the fly and the web map's directions page. Stores come from
// stores/stores.json; nothing here changes state.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {

constexpr const char *kStoresFile = "stores/stores.json";
constexpr const char *kAllCities = "全部";
constexpr int kTileSize = 256;
constexpr int kMaxZoom = 19;
constexpr int kTileMaxAge = 7 * 24 * 3600;

QJsonArray cities(DemoContext &context)
{
    return context.data().object(QString::fromLatin1(kStoresFile)).value(QLatin1String("cities")).toArray();
}

QJsonObject storeRecord(const QJsonObject &store, const QString &city)
{
    return QJsonObject{
        {QStringLiteral("id"), store.value(QLatin1String("id"))},
        {QStringLiteral("name"), store.value(QLatin1String("name"))},
        {QStringLiteral("address"), store.value(QLatin1String("address"))},
        {QStringLiteral("cityname"), city},
        {QStringLiteral("latitude"), QString::number(store.value(QLatin1String("latitude")).toDouble(), 'f', 6)},
        {QStringLiteral("longitude"), QString::number(store.value(QLatin1String("longitude")).toDouble(), 'f', 6)},
        {QStringLiteral("telephone"), store.value(QLatin1String("telephone")).toArray()},
    };
}

DemoReply cityList(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    QJsonArray list;
    for (const QJsonValue &value : cities(context)) {
        const QJsonObject city = value.toObject();
        QJsonArray shops;
        for (const QJsonValue &s : city.value(QLatin1String("stores")).toArray()) {
            const QJsonObject store = s.toObject();
            shops.append(QJsonObject{
                {QStringLiteral("shopid"), store.value(QLatin1String("id"))},
                {QStringLiteral("shopname"), store.value(QLatin1String("name"))},
                {QStringLiteral("latitude"),
                 QString::number(store.value(QLatin1String("latitude")).toDouble(), 'f', 6)},
                {QStringLiteral("longitude"),
                 QString::number(store.value(QLatin1String("longitude")).toDouble(), 'f', 6)},
            });
        }
        list.append(QJsonObject{{QStringLiteral("cityid"), city.value(QLatin1String("cityid"))},
                                {QStringLiteral("cityname"), city.value(QLatin1String("cityname"))},
                                {QStringLiteral("cityshop"), shops}});
    }
    return DemoReply::success(list);
}

DemoReply storeList(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const QString wanted = request.trimmed(QStringLiteral("city_name"));
    if (wanted.isEmpty() || wanted == QLatin1String("(null)"))
        return DemoReply::failure(QStringLiteral("请选择城市"));
    QJsonArray list;
    for (const QJsonValue &value : cities(context)) {
        const QJsonObject city = value.toObject();
        const QString name = city.value(QLatin1String("cityname")).toString();
        if (wanted != QString::fromUtf8(kAllCities) && name != wanted)
            continue;
        for (const QJsonValue &store : city.value(QLatin1String("stores")).toArray())
            list.append(storeRecord(store.toObject(), name));
    }
    return DemoReply::success(list);
}

DemoReply storeInfo(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const QString id = request.trimmed(QStringLiteral("shop_id"));
    for (const QJsonValue &value : cities(context)) {
        for (const QJsonValue &s : value.toObject().value(QLatin1String("stores")).toArray()) {
            const QJsonObject store = s.toObject();
            if (id.isEmpty() || store.value(QLatin1String("id")).toString() != id)
                continue;
            return DemoReply::success(QJsonObject{
                {QStringLiteral("id"), store.value(QLatin1String("id"))},
                {QStringLiteral("address"), store.value(QLatin1String("address"))},
                {QStringLiteral("openinghours"), store.value(QLatin1String("openinghours"))},
                {QStringLiteral("transit"), store.value(QLatin1String("transit"))},
                {QStringLiteral("characteristic"), store.value(QLatin1String("characteristic"))},
                {QStringLiteral("latitude"),
                 QString::number(store.value(QLatin1String("latitude")).toDouble(), 'f', 6)},
                {QStringLiteral("longitude"),
                 QString::number(store.value(QLatin1String("longitude")).toDouble(), 'f', 6)},
                {QStringLiteral("telephone"), store.value(QLatin1String("telephone")).toArray()},
            });
        }
    }
    return DemoReply::failure(QStringLiteral("该分店不存在"));
}

// ---- tiles ----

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
bool isWater(double u, double v)
{
    const double lakes = 0.6 * noise(u, v, 1.0 / 16384) + 0.4 * noise(u, v, 1.0 / 65536);
    if (lakes > 0.78)
        return true;
    const double river = std::sin(u * 2600 + 3 * noise(u, v, 1.0 / 4096)) * 0.00012;
    return std::fabs(std::fmod(v + river, 1.0 / 640) - 1.0 / 1280) < 0.0000035;
}

QImage drawTile(DemoContext &context, int z, int x, int y)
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

    // Water over the land and the roads.
    const QRgb water = qRgb(0xAA, 0xD3, 0xDF);
    for (int py = 0; py < kTileSize; ++py) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        const double v = (top + py + 0.5) / world;
        for (int px = 0; px < kTileSize; ++px) {
            if (isWater((left + px + 0.5) / world, v))
                line[px] = water;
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
        QList<QJsonObject> places;
        const QJsonObject data = context.data().object(QString::fromLatin1(kStoresFile));
        for (const QJsonValue &c : data.value(QLatin1String("cities")).toArray())
            places.append(c.toObject());
        for (const QJsonValue &c : data.value(QLatin1String("places")).toArray())
            places.append(c.toObject());
        for (const QJsonObject &place : places) {
            const QString name = place.contains(QLatin1String("cityname"))
                ? place.value(QLatin1String("cityname")).toString()
                : place.value(QLatin1String("name")).toString();
            const QPointF unit =
                unitPoint(place.value(QLatin1String("lat")).toDouble(), place.value(QLatin1String("lng")).toDouble());
            const QPointF at(unit.x() * world - left, unit.y() * world - top);
            const QRectF box(at.x() - metrics.horizontalAdvance(name) / 2 - 4, at.y() - 28,
                             metrics.horizontalAdvance(name) + 8, 34);
            if (!box.intersects(QRectF(0, 0, kTileSize, kTileSize)))
                continue;
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(QColor(0x55, 0x5B, 0x66));
            p.drawEllipse(at, 3.5, 3.5);
            QPainterPath text;
            text.addText(at.x() - metrics.horizontalAdvance(name) / 2, at.y() - 8, font, name);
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

DemoReply tile(const DemoRequest &request, DemoContext &context)
{
    bool okZ = false, okX = false, okY = false;
    const int z = request.pathArgs().value(0).toInt(&okZ);
    const qint64 x = request.pathArgs().value(1).toLongLong(&okX);
    const qint64 y = request.pathArgs().value(2).toLongLong(&okY);
    if (!okZ || !okX || !okY || z < 0 || z > kMaxZoom || x < 0 || y < 0 || x >= (qint64(1) << z) ||
        y >= (qint64(1) << z))
        return DemoReply::notFound();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    drawTile(context, z, int(x), int(y)).save(&buffer, "PNG");
    return DemoReply::bytes(png, "image/png");
}

// The web map's directions page: where from, where to.
DemoReply directions(const DemoRequest &request, DemoContext &)
{
    const QString from = request.param(QStringLiteral("saddr")).toHtmlEscaped();
    const QString to = request.param(QStringLiteral("daddr")).toHtmlEscaped();
    if (from.isEmpty() || to.isEmpty())
        return DemoReply::html(QStringLiteral("<html><body><p>缺少起点或终点</p></body></html>"), 400);
    return DemoReply::html(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>路线</title></head><body>"
                                          "<h1>路线规划</h1><p>起点：%1</p><p>终点：%2</p></body></html>")
                               .arg(from, to));
}

} // namespace

DEMO_ROUTES(StoreRoutes)
{
    router.api(QStringLiteral("vanta"), QStringLiteral("get_shop_city_list"), &cityList);
    router.api(QStringLiteral("vanta"), QStringLiteral("get_shop_list"), &storeList);
    router.api(QStringLiteral("vanta"), QStringLiteral("get_shop_info"), &storeInfo);
    router.pathPattern(QStringLiteral("/tiles/([0-9]{1,2})/([0-9]{1,7})/([0-9]{1,7})\\.png"), &tile)
        .maxAge(kTileMaxAge);
    router.path(QStringLiteral("/maps"), &directions);
}
