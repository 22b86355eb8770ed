// The store maps and the map widget: pins, picking, my position and
// directions with their waits and notices, and tiles from the shared cache.
#include "StoresFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "platform/LocationProvider.h"
#include "service/HttpRequest.h"
#include "stores/CompanyDetailMapViewController.h"
#include "stores/MapIcons.h"
#include "stores/MapTileCache.h"
#include "stores/MapView.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoresInfoViewController.h"
#include "stores/VantaMapViewController.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Gives a store named 门店 followed by its id, at the given position. It is held by shared_ptr so
// that markers can point at the same object as the list.
std::shared_ptr<CompanyModel> store(const QString &id, double lat, double lng)
{
    auto s = std::make_shared<CompanyModel>();
    s->setId(id);
    s->setName(QStringLiteral("门店") + id);
    s->setLatitude(lat);
    s->setLongitude(lng);
    return s;
}

// Three stores of a city, nearest first, as the list leaves them.
void fillStores(StoresFixture &f)
{
    // Distances from the fixture's position 39.9087,116.3975: store 1 is about 2.4 km away, store
    // 2 about 5.3 km and store 3 about 10 km, so the order is nearest first.
    f.lists()->setCompanyArray({store(QStringLiteral("1"), 39.91, 116.37), store(QStringLiteral("2"), 39.91, 116.46),
                                store(QStringLiteral("3"), 40.00, 116.40)});
}

// The directions page opened: from (user) to (target), six decimals each.
QString directionsOf(const QUrl &url)
{
    // saddr is the start and daddr the destination; joining them with > lets one string comparison
    // check both.
    const QUrlQuery query(url);
    return query.queryItemValue(QStringLiteral("saddr")) + QLatin1Char('>') +
        query.queryItemValue(QStringLiteral("daddr"));
}

// A large, busy picture: it takes a while to decode, as tiles do on a phone.
QByteArray slowPng()
{
    // Each pixel comes from a different mix of its coordinates, so PNG compression gains little
    // and decoding takes real time.
    QImage image(1024, 1024, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestStoreMap : public QObject
{
    Q_OBJECT

    struct Screen
    {
        StoresInfoViewController *list = nullptr;
        VantaMapViewController *map = nullptr;
    };

    // The store list with its map open (the list's own load never answers).
    static Screen open(StoresFixture &f)
    {
        // The list's own request gets its answer only after 60 seconds, longer than any wait here,
        // so that answer never replaces the stores filled below.
        f.route(QStringLiteral("a=get_shop_list"), EnvelopeText::make(1), 60000);
        Screen s;
        s.list = new StoresInfoViewController;
        auto *navigation = new NavigationController(s.list, f.window.get());
        // Leaves 20 pixels at the top of the 320x480 window and gives the rest to the navigation.
        navigation->setGeometry(0, 20, 320, 460);
        f.window->show();
        navigation->show();
        // The list's load is what fills the shared stores in the app; here the test does.
        fillStores(f);
        // Built after fillStores, so its pins come from the three shared stores; the list is its
        // delegate, and the map covers the list's whole rect.
        s.map = new VantaMapViewController(s.list);
        s.map->setDelegate(s.list);
        s.map->setGeometry(s.list->rect());
        s.map->show();
        return s;
    }

private Q_SLOTS:
    void everyStoreIsAPinCentredOnTheNearest()
    {
        StoresFixture f;
        Screen s = open(f);
        QCOMPARE(s.map->titleText(), QStringLiteral("地图导航"));
        QCOMPARE(s.map->Modelarray().size(), 3);
        QCOMPARE(s.map->mapView()->annotations().size(), 3);
        QCOMPARE(s.map->Modelarray().at(1)->title(), QStringLiteral("门店2"));
        // The marker points at the very store object held in the shared list, as the pointer
        // equality shows.
        QVERIFY(s.map->Modelarray().at(1)->comModel() == f.lists()->CompanyArray().at(1));
        for (const auto &marker : s.map->Modelarray())
            QCOMPARE(s.map->mapView()->pinColor(marker.get()), MapIcons::kRed);
        QVERIFY(s.map->companyModel() == f.lists()->CompanyArray().first());
        // Centred on store 1 at 39.91, 116.37, the nearest of the three.
        QVERIFY(qAbs(s.map->mapView()->centerCoordinate().latitude() - 39.91) < 1e-6);
        QVERIFY(qAbs(s.map->mapView()->centerCoordinate().longitude() - 116.37) < 1e-6);
        // About 0.1 degree across.
        QVERIFY(qAbs(s.map->mapView()->span().height() - 0.1) < 0.03);
        QVERIFY(!s.map->mapView()->isUserTracking());
        // Mode 0 is the mode in which picking a pin changes the chosen store; myPosition switches
        // to mode 1.
        QCOMPARE(s.map->mode(), 0);
    }

    void pickingPinsAndTheModes()
    {
        StoresFixture f;
        Screen s = open(f);
        MapView *view = s.map->mapView();
        MapAnnotation *second = s.map->Modelarray().at(1).get();
        MapAnnotation *third = s.map->Modelarray().at(2).get();
        // A tap on the pin's picture chooses it.
        view->setCenter(second->coordinate(), 14, false);
        // At zoom 14 the pins stand apart. The click lands half a pin height above the coordinate,
        // on the picture rather than the tip.
        QTest::mouseClick(view, Qt::LeftButton, {},
                          view->pointForCoordinate(second->coordinate()).toPoint() -
                              QPoint(0, MapIcons::kPinHeight / 2));
        QCOMPARE(view->selectedAnnotation(), second);
        // The chosen pin turns green, and the map's chosen store follows it.
        QCOMPARE(view->pinColor(second), MapIcons::kGreen);
        QCOMPARE(s.map->companyModel()->Id(), QStringLiteral("2"));
        QVERIFY(view->callout()->isVisible());
        view->deselectAnnotation();
        QCOMPARE(view->pinColor(second), MapIcons::kRed);

        // After my position, picking changes nothing.
        s.map->myPosition();
        QCOMPARE(s.map->mode(), 1);
        view->selectAnnotation(third);
        // In mode 1, a selected pin stays red and the chosen store remains store 2.
        QCOMPARE(view->pinColor(third), MapIcons::kRed);
        QCOMPARE(s.map->companyModel()->Id(), QStringLiteral("2"));
        view->deselectAnnotation();

        // Back to the store: picking works again.
        s.map->backToStore();
        QCOMPARE(s.map->mode(), 0);
        // backToStore turns user tracking off as it returns to mode 0.
        QVERIFY(!view->isUserTracking());
        view->selectAnnotation(third);
        QCOMPARE(s.map->companyModel()->Id(), QStringLiteral("3"));
        QCOMPARE(view->pinColor(third), MapIcons::kGreen);
    }

    void directionsBeforeAndAfterThePosition()
    {
        StoresFixture f;
        Screen s = open(f);
        // Asked before the map knows where the user is: it waits.
        s.map->directions();
        // With no position yet, directions turns user tracking on and shows a notice, and opens
        // nothing until the first report.
        QVERIFY(s.map->isWaitingForDirections());
        QVERIFY(s.map->mapView()->isUserTracking());
        QVERIFY(f.notices.shown(QStringLiteral("正在定位中，请等待")));
        QVERIFY(UrlOpener::opened().isEmpty());
        // The first position report opens the page, once.
        QTRY_COMPARE_WITH_TIMEOUT(UrlOpener::opened().size(), 1, kWaitMs);
        QVERIFY(!s.map->isWaitingForDirections());
        QVERIFY(!s.map->mapView()->isUserTracking());
        const QUrl page = UrlOpener::opened().first();
        QCOMPARE(page.path(), QStringLiteral("/maps"));
        // From the device to store 1, the nearest, each with six decimals.
        QCOMPARE(directionsOf(page), QStringLiteral("39.908700,116.397500>39.910000,116.370000"));
        QCOMPARE(f.position()->lat(), 39.9087);
        QCOMPARE(f.position()->lng(), 116.3975);
        // A later report comes when nothing is waiting, so no second page opens.
        s.map->mapView()->updateUserLocation(QGeoCoordinate(39.95, 116.30));
        QCOMPARE(UrlOpener::opened().size(), 1);

        // Known position: the page opens at once, to the store picked.
        s.map->mapView()->selectAnnotation(s.map->Modelarray().at(2).get());
        s.map->directions();
        QCOMPARE(UrlOpener::opened().size(), 2);
        // The start is now the last reported position, and the destination is store 3, picked just
        // before.
        QCOMPARE(directionsOf(UrlOpener::opened().at(1)), QStringLiteral("39.950000,116.300000>40.000000,116.400000"));
    }

    void myPositionWaitsForTheFirstReport()
    {
        StoresFixture f;
        Screen s = open(f);
        s.map->myPosition();
        QVERIFY(s.map->isWaitingForPosition());
        QVERIFY(f.notices.shown(QStringLiteral("正在定位中，请等待")));
        QTRY_VERIFY_WITH_TIMEOUT(!s.map->isWaitingForPosition(), kWaitMs);
        // The map animates to the position, so the centre and the span of about 0.01 degree are
        // read only after the animation ends.
        QTRY_VERIFY_WITH_TIMEOUT(!s.map->mapView()->isAnimating(), kWaitMs);
        QVERIFY(qAbs(s.map->mapView()->centerCoordinate().latitude() - 39.9087) < 1e-6);
        QVERIFY(qAbs(s.map->mapView()->span().height() - 0.01) < 0.004);
    }

    void servicesOffAndNoStores()
    {
        StoresFixture f;
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("off"));
        Screen s = open(f);
        // Opening asks for no position, so location being off says nothing yet.
        QTRY_VERIFY_WITH_TIMEOUT(!LocationProvider::instance().isRunning(), kWaitMs);
        QCoreApplication::processEvents();
        QVERIFY(!f.notices.shown(QStringLiteral("获得当前位置失败")));
        QVERIFY(!s.map->mapView()->showsUserLocation());
        s.map->myPosition();
        // With location off, myPosition shows an alert instead of waiting, and the map stays in
        // mode 0.
        QVERIFY(AlertProbe::shows(QStringLiteral("请开启“设置->定位服务”中的相关选项。")));
        QCOMPARE(AlertView::visibleAlerts().first()->title(), QStringLiteral("定位失败"));
        QCOMPARE(s.map->mode(), 0);
        AlertView::visibleAlerts().first()->clickButton(0);
        s.map->directions();
        // The first alert was closed, so the single alert showing now was raised by directions,
        // which also does not wait.
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        QVERIFY(!s.map->isWaitingForDirections());
        AlertView::visibleAlerts().first()->clickButton(0);
        // The alert is all: the map still asked for nothing.
        QVERIFY(!s.map->mapView()->isUserTracking());
        QVERIFY(!f.notices.shown(QStringLiteral("获得当前位置失败")));

        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("fixed:39.9,116.4"));
        // With no stores, directions shows a notice, even with location back on, and neither waits
        // nor opens a page.
        f.lists()->setCompanyArray({});
        s.map->directions();
        QVERIFY(f.notices.shown(QStringLiteral("附近暂无连锁店")));
        QVERIFY(!s.map->isWaitingForDirections());
        QVERIFY(UrlOpener::opened().isEmpty());
    }

    void calloutButtonAndListButton()
    {
        StoresFixture f;
        Screen s = open(f);
        MapAnnotation *second = s.map->Modelarray().at(1).get();
        s.map->mapView()->selectAnnotation(second);
        // isVisibleTo checks that the button is shown within the callout relative to the map view,
        // whatever the state of the top window.
        QVERIFY(s.map->mapView()->calloutDetailButton()->isVisibleTo(s.map->mapView()));
        QTest::mouseClick(s.map->mapView()->calloutDetailButton(), Qt::LeftButton);
        auto *detail = qobject_cast<ShopDetailViewController *>(s.list->navigationController()->topViewController());
        QVERIFY(detail);
        // The detail screen pushed onto the list's navigation stack records that it came from the
        // map, and it carries store 2.
        QCOMPARE(detail->typeEntert(), ShopDetailViewController::kFromMap);
        QCOMPARE(detail->companyModel()->Id(), QStringLiteral("2"));

        QTest::mouseClick(s.map->listButton(), Qt::LeftButton);
        // The list button closes the map; the list drops its map controller later, hence QTRY.
        QTRY_VERIFY(!s.list->mapVC());
    }

    void singleStoreMapWaitsForTheFirstPosition()
    {
        StoresFixture f;
        auto *map = new CompanyDetailMapViewController;
        map->initWithModel(store(QStringLiteral("9"), 31.2290, 121.5200));
        auto *navigation = new NavigationController(map, f.window.get());
        navigation->setGeometry(0, 20, 320, 460);
        f.window->show();
        navigation->show();
        QCOMPARE(map->mapView()->annotations().size(), 1);
        // A single store is shown closer in, about 0.005 degree high.
        QVERIFY(qAbs(map->mapView()->span().height() - 0.005) < 0.002);
        map->directions();
        QVERIFY(map->isWaitingForDirections());
        QTRY_COMPARE_WITH_TIMEOUT(UrlOpener::opened().size(), 1, kWaitMs);
        QCOMPARE(directionsOf(UrlOpener::opened().first()),
                 QStringLiteral("39.908700,116.397500>31.229000,121.520000"));
        // A short wait gives any further report the chance to open a second page; none must open.
        QTest::qWait(20);
        QCOMPARE(UrlOpener::opened().size(), 1);
    }

    // The single-store map draws every frame of its slide and its pin's drop
    // while its first tiles arrive: each tile still goes over the wire once,
    // also while it is being decoded. The server asks for revalidation, so a
    // second request would reach it.
    void singleStoreMapAsksOncePerTile()
    {
        StoresFixture f;
        const double lat = 31.2290, lng = 121.5200;
        // A separate stub serves the tiles, so tile requests are counted apart from API calls.
        StubServer tiles;
        StubServer::Reply reply;
        reply.body = slowPng();
        // Because the reply carries an ETag and no-cache, any reuse would need revalidation, so a
        // duplicate fetch would show up in requests().
        reply.etag = "\"tile\"";
        reply.header("Content-Type", "image/png").header("Cache-Control", "no-cache");
        for (int z = 15; z <= 17; ++z) {
            // The world point divided by the tile size gives the column and row of the tile that
            // holds the store at zoom z.
            const QPointF centre = MapView::worldPoint(lat, lng, z) / MapView::kTileSize;
            // Routes a 7x7 block of tiles around that tile for each of zoom levels 15 to 17.
            for (int x = int(centre.x()) - 3; x <= int(centre.x()) + 3; ++x)
                for (int y = int(centre.y()) - 3; y <= int(centre.y()) + 3; ++y)
                    tiles.route(QStringLiteral("/tiles/%1/%2/%3.png").arg(z).arg(x).arg(y), reply);
        }
        Defaults::setValue(QStringLiteral("MAP_TILES"),
                           QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png").arg(tiles.port()));
        auto *map = new CompanyDetailMapViewController;
        map->initWithModel(store(QStringLiteral("9"), lat, lng));
        auto *navigation = new NavigationController(map, f.window.get());
        navigation->setGeometry(0, 20, 320, 460);
        f.window->show();
        navigation->show();
        // A frame at every turn of the event loop, as while the screen slides in.
        QTimer frames;
        // A zero-interval timer repaints the map at every turn of the event loop.
        connect(&frames, &QTimer::timeout, map->mapView(), qOverload<>(&QWidget::repaint));
        frames.start(0);
        // Waits until at least one tile has been asked for and none is still pending.
        QTRY_VERIFY_WITH_TIMEOUT(!tiles.requests().isEmpty() && map->mapView()->pendingTiles() == 0, kWaitMs);
        frames.stop();
        // Counts requests per path; any count above one means a tile went over the wire twice.
        QMap<QString, int> asked;
        for (const StubServer::Request &r : tiles.requests())
            ++asked[r.path()];
        QVERIFY(!asked.isEmpty());
        for (auto it = asked.cbegin(); it != asked.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1 asked %2 times").arg(it.key()).arg(it.value())));
        const QImage shown = map->mapView()->grab().toImage();
        // The grab must show, at the corner, something other than this flat colour.
        QVERIFY(shown.pixelColor(5, 5) != QColor(0xF2, 0xEF, 0xE9));
    }
};

LUMENAR_TEST(TestStoreMap)

class TestMapView : public QObject
{
    Q_OBJECT

    static QByteArray png(const QColor &colour)
    {
        // A tile of one solid colour, so any pixel of a grab tells which tile was drawn.
        QImage image(MapView::kTileSize, MapView::kTileSize, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private Q_SLOTS:
    void projectionRoundTrip_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::newRow("Beijing") << 39.9087 << 116.3975;
        QTest::newRow("Wellington") << -41.32 << 174.81;
        QTest::newRow("null island") << 0.0 << 0.0;
    }

    void projectionRoundTrip()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        MapView view;
        view.resize(320, 400);
        view.setCenter(QGeoCoordinate(lat, lng), 12, false);
        // In a 320x400 view, the centre coordinate maps to the middle point (160, 200).
        QCOMPARE(view.pointForCoordinate(QGeoCoordinate(lat, lng)), QPointF(160, 200));
        const QGeoCoordinate back = view.coordinateForPoint(QPointF(37, 311));
        const QPointF again = view.pointForCoordinate(back);
        // A point taken to a coordinate and back lands within 1e-6 pixel of where it started.
        QVERIFY(qAbs(again.x() - 37) < 1e-6 && qAbs(again.y() - 311) < 1e-6);
        // Tile 0/0/0 is the whole world.
        QCOMPARE(MapView::worldPoint(0, 0, 0), QPointF(128, 128));
    }

    void dragAndWheel()
    {
        MapView view;
        view.resize(320, 400);
        view.show();
        view.setCenter(QGeoCoordinate(39.9, 116.4), 12, false);
        // The coordinate under the press must follow the pointer: after ten moves of (6, 4) it
        // sits at (160, 140), where the release happens.
        const QGeoCoordinate underFinger = view.coordinateForPoint(QPointF(100, 100));
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(&view, QPoint(100 + 6 * i, 100 + 4 * i));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(160, 140));
        const QPointF moved = view.pointForCoordinate(underFinger);
        QVERIFY2(qAbs(moved.x() - 160) < 1e-6 && qAbs(moved.y() - 140) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y())));
        // A drag chooses no pin.
        QVERIFY(!view.selectedAnnotation());

        const QGeoCoordinate anchor = view.coordinateForPoint(QPointF(80, 300));
        // A vertical delta of 240 is two 120-unit notches, yet the zoom goes from 12 to exactly
        // 13, and the point under the cursor stays at (80, 300).
        QWheelEvent wheel(QPointF(80, 300), view.mapToGlobal(QPointF(80, 300)), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QCOMPARE(view.zoomLevel(), 13.0);
        const QPointF still = view.pointForCoordinate(anchor);
        QVERIFY(qAbs(still.x() - 80) < 1e-6 && qAbs(still.y() - 300) < 1e-6);
    }

    // The + and - buttons go one whole level in or out (from between two
    // levels, to the next whole one), never past the map's limits, and each
    // is disabled at its limit.
    void zoomButtons_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("in");
        QTest::addColumn<double>("to");
        // Rows starting on a whole level move by one. From 12.4, in goes to 13 and out to 12. The
        // last rows take 19 and 2 as the map's limits.
        QTest::newRow("in from 12") << 12.0 << true << 13.0;
        QTest::newRow("out from 12") << 12.0 << false << 11.0;
        QTest::newRow("in from between levels") << 12.4 << true << 13.0;
        QTest::newRow("out from between levels") << 12.4 << false << 12.0;
        QTest::newRow("in to the top") << 18.5 << true << 19.0;
        QTest::newRow("in at the top") << 19.0 << true << 19.0;
        QTest::newRow("out to the bottom") << 2.5 << false << 2.0;
        QTest::newRow("out at the bottom") << 2.0 << false << 2.0;
    }
    void zoomButtons()
    {
        QFETCH(double, from);
        QFETCH(bool, in);
        QFETCH(double, to);
        MapView view;
        view.resize(320, 396);
        view.show();
        const QGeoCoordinate centre(39.9, 116.4);
        view.setCenter(centre, from, false);
        QPushButton *button = in ? view.zoomInButton() : view.zoomOutButton();
        QCOMPARE(button->accessibleName(), in ? QStringLiteral("放大") : QStringLiteral("缩小"));
        QVERIFY(button->isVisible());
        // Inside the map, clear of its edges.
        const QRect at(button->mapTo(&view, QPoint(0, 0)), button->size());
        // The button lies at least 4 pixels inside every edge of the 320x396 view.
        QVERIFY(QRect(0, 0, 320, 396).adjusted(4, 4, -4, -4).contains(at));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!view.isAnimating());
        QCOMPARE(view.zoomLevel(), to);
        QVERIFY(qAbs(view.centerCoordinate().latitude() - centre.latitude()) < 1e-9);
        QVERIFY(qAbs(view.centerCoordinate().longitude() - centre.longitude()) < 1e-9);
        // Each button's enabled state follows the resulting level against the map's limits.
        QCOMPARE(view.zoomInButton()->isEnabled(), to < MapView::kMaxZoom);
        QCOMPARE(view.zoomOutButton()->isEnabled(), to > MapView::kMinZoom);
    }

    // A double tap zooms in one level with the point tapped brought to the
    // middle; at the top level it only brings the point to the middle.
    void doubleTapZoomsIn_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<QPoint>("tap");
        QTest::addColumn<double>("to");
        // (160, 198) is the middle of the 320x396 view, where the tapped coordinate must end up in
        // every row.
        QTest::newRow("off the middle") << 12.0 << QPoint(80, 300) << 13.0;
        QTest::newRow("between levels") << 14.6 << QPoint(250, 60) << 15.0;
        QTest::newRow("at the middle") << 12.0 << QPoint(160, 198) << 13.0;
        QTest::newRow("at the top level") << 19.0 << QPoint(40, 40) << 19.0;
    }
    void doubleTapZoomsIn()
    {
        QFETCH(double, from);
        QFETCH(QPoint, tap);
        QFETCH(double, to);
        MapView view;
        view.resize(320, 396);
        view.show();
        view.setCenter(QGeoCoordinate(39.9, 116.4), from, false);
        const QGeoCoordinate tapped = view.coordinateForPoint(tap);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, tap);
        QTRY_VERIFY(!view.isAnimating());
        QCOMPARE(view.zoomLevel(), to);
        const QPointF now = view.pointForCoordinate(tapped);
        QVERIFY2(qAbs(now.x() - 160) < 1e-6 && qAbs(now.y() - 198) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2").arg(now.x()).arg(now.y())));
    }

    void tilesComeThroughTheCacheAndShowOffline()
    {
        StoresFixture f;
        auto *tiles = new StubServer;
        StubServer::Reply reply;
        reply.body = png(QColor(0x33, 0x99, 0x33));
        reply.header("Content-Type", "image/png").header("Cache-Control", "max-age=86400");
        tiles->route(QStringLiteral("/tiles/4/13/6.png"), reply);
        const QString urlTemplate = QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png").arg(tiles->port());
        // The first request of a run stays out of the cache.
        {
            // The warm-up path has no route on the stub, so waiting for failed is enough before
            // the tile is requested.
            HttpRequest warmUp(tiles->url(QStringLiteral("/warm-up")));
            QSignalSpy done(&warmUp, &HttpRequest::failed);
            warmUp.startAsynchronous();
            QVERIFY(done.wait(kWaitMs));
        }
        // The middle of tile (13, 6) at zoom 4, in world pixels: 13.5 and 6.5 tiles of 256 pixels.
        const QGeoCoordinate inTile = MapView::worldCoordinate(QPointF(13.5 * 256, 6.5 * 256), 4);
        {
            MapView view;
            view.setTileTemplate(urlTemplate);
            view.resize(64, 64);
            view.setCenter(inTile, 4, false);
            view.show();
            QTRY_VERIFY_WITH_TIMEOUT(view.hasTile(4, 13, 6), kWaitMs);
            QCOMPARE(view.grab().toImage().pixelColor(32, 32), QColor(0x33, 0x99, 0x33));
        }
        // The tile went over the wire once, although the first view drew it.
        QCOMPARE(tiles->countFor(QStringLiteral("/tiles/4/13/6.png")), 1);
        // The server is stopped and deleted, so the second view can only get the tile from the
        // cache the first one filled.
        tiles->stop();
        delete tiles;

        MapView offline;
        offline.setTileTemplate(urlTemplate);
        offline.resize(64, 64);
        offline.setCenter(inTile, 4, false);
        offline.show();
        QTRY_VERIFY_WITH_TIMEOUT(offline.hasTile(4, 13, 6), kWaitMs);
        QCOMPARE(offline.grab().toImage().pixelColor(32, 32), QColor(0x33, 0x99, 0x33));
    }

    // A tile whose request fails is asked for again once its back-off has
    // passed (durations are scaled to nothing here), and drawn then; while it
    // waits out its back-off, drawing the map does not ask for it.
    void failedTileIsAskedForAgainAfterTheBackOff_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("failures");
        // failures counts the requests that fail before the route switches to the good reply.
        QTest::newRow("server error") << 503 << false << 1;
        QTest::newRow("server error twice") << 500 << false << 2;
        // The network library itself sends a request again once after a
        // dropped connection.
        QTest::newRow("connection dropped") << 200 << true << 2;
    }

    void failedTileIsAskedForAgainAfterTheBackOff()
    {
        QFETCH(int, status);
        QFETCH(bool, drop);
        QFETCH(int, failures);
        StubServer tiles;
        const QString path = QStringLiteral("/tiles/4/13/6.png");
        StubServer::Reply failing;
        failing.status = status;
        failing.drop = drop;
        tiles.route(path, failing);
        StubServer::Reply good;
        good.body = png(QColor(0x33, 0x99, 0x33));
        good.header("Content-Type", "image/png");
        // Once the request count reaches failures, the route is swapped, so the next request gets
        // the good tile.
        connect(&tiles, &StubServer::requestReceived, &tiles, [&] {
            if (tiles.countFor(path) == failures)
                tiles.route(path, good);
        });

        MapView view;
        view.setTileTemplate(QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png").arg(tiles.port()));
        view.resize(64, 64);
        view.setCenter(MapView::worldCoordinate(QPointF(13.5 * 256, 6.5 * 256), 4), 4, false);
        int failed = 0;
        bool askedWhileResting = false;
        connect(view.tileCache(), &MapTileCache::tileFailed, &view, [&](int z, int x, int y, bool final) {
            ++failed;
            // final is false, so the cache means to try the tile again.
            QVERIFY(!final);
            view.repaint();
            // A repaint in the failure handler must neither start a request nor find the tile
            // present while it waits out its back-off.
            askedWhileResting = askedWhileResting || view.pendingTiles() != 0 || view.hasTile(z, x, y);
        });
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(view.hasTile(4, 13, 6), kWaitMs);
        QCOMPARE(view.grab().toImage().pixelColor(32, 32), QColor(0x33, 0x99, 0x33));
        // One request for each failure, plus the one that succeeded.
        QCOMPARE(tiles.countFor(path), failures + 1);
        QVERIFY(failed >= 1);
        QVERIFY(!askedWhileResting);
    }

    // More tiles in view than requests may run at once: the ones held back
    // are asked for as slots free, even when the requests before them fail,
    // and are drawn.
    void tilesHeldBackByTheCapAreDrawnWhenASlotFrees()
    {
        StubServer tiles;
        // Tiles of zoom 10 around (500, 300); the view shows columns 497..502
        // and rows 297..302. Only the bottom row exists on the server: the
        // rest answer 404 and are never asked again.
        constexpr int kZ = 10;
        StubServer::Reply good;
        good.body = png(QColor(0x33, 0x99, 0x33));
        good.header("Content-Type", "image/png");
        for (int x = 497; x <= 502; ++x)
            tiles.route(QStringLiteral("/tiles/%1/%2/302.png").arg(kZ).arg(x), good);
        MapView view;
        view.setTileTemplate(QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png").arg(tiles.port()));
        view.resize(1280, 1280);
        view.setCenter(MapView::worldCoordinate(QPointF(500 * 256 + 10, 300 * 256 + 10), kZ), kZ, false);
        view.show();
        // The 6x6 visible tiles exceed the cap on requests running at once, so some are held back.
        QVERIFY(36 > MapTileCache::kMaxRequests);
        for (int x = 497; x <= 502; ++x)
            QTRY_VERIFY_WITH_TIMEOUT(view.hasTile(kZ, x, 302), kWaitMs);
        // Tile (500, 302) starts at (630, 1142) in the view.
        QCOMPARE(view.grab().toImage().pixelColor(700, 1200), QColor(0x33, 0x99, 0x33));
        QTRY_COMPARE_WITH_TIMEOUT(view.pendingTiles(), 0, kWaitMs);
        // 36 requests, all for different paths: each tile was asked for once, and the 404s were
        // never asked for again.
        QCOMPARE(tiles.requests().size(), 36);
        QSet<QString> distinct;
        for (const StubServer::Request &r : tiles.requests())
            distinct.insert(r.path());
        QCOMPARE(distinct.size(), 36);
    }

    // Decoded tiles are kept up to a number of bytes, whatever their size;
    // past it the least recently drawn goes first.
    void tileMemoryIsBoundedByBytesAndKeepsTheRecentlyDrawn_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("256-pixel tiles") << 256;
        QTest::newRow("512-pixel tiles") << 512;
    }

    void tileMemoryIsBoundedByBytesAndKeepsTheRecentlyDrawn()
    {
        QFETCH(int, side);
        constexpr qint64 kMaxBytes = 48LL * 1024 * 1024;
        QCOMPARE(MapTileCache::kMaxBytes, kMaxBytes);
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(QColor(0x33, 0x99, 0x33));
        // 48 MiB divided by side × side × 4 bytes: 192 tiles of 256 pixels, or 48 tiles of 512.
        const int fits = int(kMaxBytes / (qint64(side) * side * 4));
        MapView view;
        view.resize(64, 64);
        // The view shows tile 12/100/100 only.
        view.setCenter(MapView::worldCoordinate(QPointF(100.5 * 256, 100.5 * 256), 12), 12, false);
        // The one visible tile plus fits - 1 tiles off screen fill the budget exactly.
        view.insertTile(12, 100, 100, picture);
        for (int i = 1; i < fits; ++i)
            view.insertTile(14, i, 0, picture);
        QVERIFY(view.hasTile(12, 100, 100));
        QVERIFY(view.hasTile(14, 1, 0));
        // Drawn: now the most recently used.
        view.grab();
        // One more tile forces an eviction: 14/1/0, the oldest undrawn tile, goes, while
        // 12/100/100, just drawn, stays.
        view.insertTile(14, fits, 0, picture);
        QVERIFY(view.hasTile(12, 100, 100));
        QVERIFY(!view.hasTile(14, 1, 0));
        QVERIFY(view.hasTile(14, 2, 0));
        QVERIFY(view.hasTile(14, fits, 0));
        QVERIFY(view.tileCache()->bytes() <= kMaxBytes);
    }

    void tileUrlTemplate()
    {
        // The {z}, {x} and {y} placeholders are replaced by the level, column and row.
        QCOMPARE(MapView::tileUrl(QStringLiteral("http://127.0.0.1:8700/tiles/{z}/{x}/{y}.png"), 12, 3372, 1552),
                 QUrl(QStringLiteral("http://127.0.0.1:8700/tiles/12/3372/1552.png")));
    }
};

LUMENAR_TEST(TestMapView)

#include "tst_storemaps.moc"
