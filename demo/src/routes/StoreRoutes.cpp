// Branch stores and the map: the city list (every city with its short store
// records, one city without stores), the stores of one city (or of every city
// for "全部") with their telephone numbers, a store's detail, map tiles (drawn
// off the request thread by TileRenderer) and the web map's directions page.
// Stores come from stores/stores.json; nothing here changes state.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "TileRenderer.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr const char *kStoresFile = "stores/stores.json";
constexpr const char *kAllCities = "全部";
constexpr int kTileMaxAge = 7 * 24 * 3600;
constexpr const char *kTileCacheHeader = "X-Tile-Cache";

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

// Drawn off the request thread; a tile drawn before comes from the renderer's
// cache. X-Tile-Cache says which ("hit" or "miss").
DemoReply tile(const DemoRequest &request, DemoContext &context)
{
    bool okZ = false, okX = false, okY = false;
    const int z = request.pathArgs().value(0).toInt(&okZ);
    const qint64 x = request.pathArgs().value(1).toLongLong(&okX);
    const qint64 y = request.pathArgs().value(2).toLongLong(&okY);
    if (!okZ || !okX || !okY || z < 0 || z > TileRenderer::kMaxZoom || x < 0 || y < 0 || x >= (qint64(1) << z) ||
        y >= (qint64(1) << z))
        return DemoReply::notFound();
    TileRenderer &tiles = context.tiles();
    tiles.setPlaces(TileRenderer::placesOf(context.data().object(QString::fromLatin1(TileRenderer::kPlacesFile))));
    if (const std::optional<QByteArray> png = tiles.cached(z, int(x), int(y)))
        return DemoReply::bytes(*png, "image/png").header(kTileCacheHeader, "hit");
    std::optional<QFuture<QByteArray>> drawing = tiles.draw(z, int(x), int(y));
    if (!drawing)
        return DemoReply::busy();
    return DemoReply::later(drawing->then(
        [](QByteArray png) { return DemoReply::bytes(png, "image/png").header(kTileCacheHeader, "miss"); }));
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
