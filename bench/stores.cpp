// The stores module's hot paths: 10,000 stores built from an answer, sorted
// nearest first and listed must take under 50 ms; the store map with 1,000
// pins over tiles must draw a frame in under 8 ms while it pans. The exit
// code says whether both held.
//
//   lumenar-bench-stores [ROUNDS]   (default 5; offscreen, no network)
#include "app/ModelManager.h"
#include "app/NavigationController.h"
#include "platform/Durations.h"
#include "service/PagedListModel.h"
#include "stores/CityAnnotation.h"
#include "stores/LocationEngine.h"
#include "stores/MapIcons.h"
#include "stores/MapView.h"
#include "stores/StoreListModel.h"
#include "stores/StoresInfoViewController.h"
#include "widgets/ScrollTableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kStores = 10000;
constexpr int kPins = 1000;
constexpr int kFrames = 240;
constexpr double kListLimitMs = 50;
constexpr double kFrameLimitMs = 8;
// The device location and map centre; stores are spread up to half a degree around it.
constexpr double kLat = 39.9087;
constexpr double kLng = 116.3975;

QJsonObject answer(int count)
{
    // A fixed seed, so every run lists the same coordinates and the sort does the same work.
    QRandomGenerator random(7);
    QJsonArray stores;
    for (int i = 0; i < count; ++i) {
        stores.append(QJsonObject{
            {QStringLiteral("id"), QString::number(100000 + i)},
            {QStringLiteral("name"), QStringLiteral("鹿鸣汽车第%1分店").arg(i)},
            {QStringLiteral("address"), QStringLiteral("北京市朝阳区某某路%1号").arg(i)},
            {QStringLiteral("cityname"), QStringLiteral("北京")},
            {QStringLiteral("latitude"), QString::number(kLat - 0.5 + random.generateDouble(), 'f', 6)},
            {QStringLiteral("longitude"), QString::number(kLng - 0.5 + random.generateDouble(), 'f', 6)},
            {QStringLiteral("telephone"),
             QJsonArray{QJsonObject{{QStringLiteral("telephonetype"), QStringLiteral("销售热线")},
                                    {QStringLiteral("telephone"), QStringLiteral("010-6598%1").arg(i)}}}},
        });
    }
    return QJsonObject{
        {QStringLiteral("status"), 1}, {QStringLiteral("msg"), QString()}, {QStringLiteral("value"), stores}};
}

// Sorts a copy; 5 rounds give index 2, the middle, while 240 frames give index 120, the upper of
// the two middle values; no values give 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// A tile like the platform's: land, a grid of streets.
QImage tile()
{
    QImage image(MapView::kTileSize, MapView::kTileSize, QImage::Format_RGB32);
    image.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter p(&image);
    p.setPen(QPen(QColor(0xFF, 0xE0, 0x9A), 4));
    // Lines at 0, 64, 128, 192 and 256, five each way.
    for (int i = 0; i <= 256; i += 64) {
        p.drawLine(i, 0, i, 256);
        p.drawLine(0, i, 256, i);
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // A fresh temporary directory as LUMENAR_HOME, removed when main returns.
    QTemporaryDir home;
    qputenv("LUMENAR_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Durations::setScale(0);
    // A count that is not a number gives 0, raised to one round.
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    ModelManager store;
    // Set before any list is built, so nearest-first sorting measures from the centre of the
    // stores.
    LocationEngine::getInstance()->locationManagerDidUpdateToLocation(QGeoCoordinate(kLat, kLng));

    // ---- 10,000 stores built, sorted and listed ----
    const QJsonObject body = answer(kStores);
    QList<double> listMs;
    for (int round = 0; round < rounds; ++round) {
        auto *list = new StoresInfoViewController(QStringLiteral("门店查询"));
        NavigationController navigation(list);
        navigation.resize(320, 460);
        navigation.show();
        // Called before the clock starts, so its cost is not counted.
        list->model()->abandon();
        QElapsedTimer clock;
        clock.start();
        list->model()->receive(PagedListModel::Load::Refresh, body);
        QImage frame(320, 460, QImage::Format_ARGB32_Premultiplied);
        // The timing covers the receive and one full render of the screen, which lays out the
        // visible rows.
        navigation.render(&frame);
        listMs << clock.nsecsElapsed() / 1e6;
        // A wrong count exits with 2, apart from the 1 of a missed limit.
        if (list->modelArray().size() != kStores || list->storesTableView()->numberOfRows() != kStores) {
            std::fprintf(stderr, "the list shows %lld stores\n", qlonglong(list->modelArray().size()));
            return 2;
        }
    }

    // ---- 1,000 pins drawn while panning ----
    MapView map;
    map.resize(320, 366);
    map.show();
    map.setCenter(QGeoCoordinate(kLat, kLng), 12, false);
    QRandomGenerator random(11);
    // Pins fall within 0.08 degrees of longitude and 0.06 of latitude around the centre; indexes
    // 0, 7, 14 and so on, 143 in all, get the green icon.
    for (int i = 0; i < kPins; ++i) {
        auto pin = std::make_shared<CityAnnotation>(kLng - 0.08 + 0.16 * random.generateDouble(),
                                                    kLat - 0.06 + 0.12 * random.generateDouble());
        pin->setTitle(QStringLiteral("门店%1").arg(i));
        map.addAnnotation(pin, i % 7 ? MapIcons::kRed : MapIcons::kGreen);
    }
    QCoreApplication::processEvents(); // the drop ends
    const QImage sample = tile();
    // The tile holding the centre; the 9 by 9 block of tiles around it at zoom 12 is filled so
    // panning frames draw tiles.
    const QPointF centre = MapView::worldPoint(kLat, kLng, 12) / MapView::kTileSize;
    for (int x = int(centre.x()) - 4; x <= int(centre.x()) + 4; ++x)
        for (int y = int(centre.y()) - 4; y <= int(centre.y()) + 4; ++y)
            map.insertTile(12, x, y, sample);
    // One image reused by every frame, so no allocation is timed.
    QImage frame(map.size(), QImage::Format_ARGB32_Premultiplied);
    QList<double> frameMs;
    for (int i = 0; i < kFrames; ++i) {
        // A finger dragging right and down, then back.
        const double step = (i < kFrames / 2 ? 1 : -1) * 0.0004;
        const QGeoCoordinate c = map.centerCoordinate();
        map.setCenter(QGeoCoordinate(c.latitude() + step, c.longitude() + step), 12, false);
        QElapsedTimer clock;
        clock.start();
        // Only the render is timed; the setCenter above lies outside the clock.
        map.render(&frame);
        frameMs << clock.nsecsElapsed() / 1e6;
    }
    double worstFrame = *std::max_element(frameMs.cbegin(), frameMs.cend());
    QList<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    // For 240 frames this is index 228 of the ascending list.
    const double p95 = sorted.at(int(sorted.size() * 0.95));

    const double list = median(listMs);
    const double frameMedian = median(frameMs);
    std::printf("10,000 stores built, sorted and listed: median %.1f ms over %d rounds (limit %.0f ms)\n", list, rounds,
                kListLimitMs);
    std::printf("1,000 pins while panning: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms a frame over %d "
                "frames (limit %.0f ms)\n",
                frameMedian, p95, worstFrame, kFrames, kFrameLimitMs);
    // Only the list median and the frame 95th percentile decide the result; the worst and median
    // frame are printed only.
    const bool ok = list < kListLimitMs && p95 < kFrameLimitMs;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
