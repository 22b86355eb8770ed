// Store coordinates off the globe (1e20, latitude 95, NaN, inf, texts) and
// the maps' own position: a store without a position is listed but has no
// pin, no distance and is never the nearest, and no screen hangs on one; a
// map locates the user only once my position or directions asks it to.
#include "StoresFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "appointments/WantAdvisorViewController.h"
#include "platform/LocationProvider.h"
#include "stores/CompanyDetailMapViewController.h"
#include "stores/CompanyDetailViewController.h"
#include "stores/CompanyModel.h"
#include "stores/MapView.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoreCell.h"
#include "stores/StoreDetailRow.h"
#include "stores/StoreDistance.h"
#include "stores/StoresInfoViewController.h"
#include "stores/VantaMapViewController.h"
#include "util/DevicePosition.h"
#include "widgets/ScrollTableView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QUrlQuery>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr const char *kHostileId = "666";

// A store near the device and the store under test, as the service sends them.
QByteArray storeListBody(const QByteArray &lat, const QByteArray &lng)
{
    // Raw string literals keep the JSON readable. The store under test gets its latitude and
    // longitude bytes spliced in unquoted, so a row can pass a bare number, a quoted text, null,
    // an array or an object exactly as the service would. Store "1" always has a fixed position
    // near the device, so the maps always have a placed store to fall back on.
    return R"({"status":1,"msg":"","value":[)"
           R"({"id":"1","name":"西单店","address":"西单北大街120号","cityname":"北京","latitude":39.91,"longitude":116.37},)"
           R"({"id":"666","name":"坐标异常店","address":"某路1号","cityname":"北京","latitude":)" +
        lat + R"(,"longitude":)" + lng + "}]}";
}

// Detail body for the same id with the same spliced coordinates, so the detail screen and its
// single-store map see the same position as the list did.
QByteArray positionDetailBody(const QByteArray &lat, const QByteArray &lng)
{
    return R"({"status":1,"msg":"","value":{"id":"666","address":"某路1号","openinghours":"9:00-18:00","latitude":)" +
        lat + R"(,"longitude":)" + lng + "}}";
}

// The only city holds only the store under test, so the booking form's current store is that store
// (checked by shopid below).
QByteArray cityListBody(const QByteArray &lat, const QByteArray &lng)
{
    return R"({"status":1,"msg":"","value":[{"cityid":"11","cityname":"北京","cityshop":[)"
           R"({"shopid":"666","shopname":"坐标异常店","latitude":)" +
        lat + R"(,"longitude":)" + lng + "}]}]}";
}

// Builds a store directly, bypassing JSON parsing; id "2" gives the name "门店2". Distance is left
// at its default and is set by the caller where order matters.
std::shared_ptr<CompanyModel> storeAt(const QString &id, double lat, double lng)
{
    auto store = std::make_shared<CompanyModel>();
    store->setId(id);
    store->setName(QStringLiteral("门店") + id);
    store->setLatitude(lat);
    store->setLongitude(lng);
    return store;
}

// Hosts a screen in a navigation stack under the fixture's window, bar hidden, in a fixed 320x460
// frame at y 20, and shows both, so map code sees a real size. Callers that only need the screen
// shown ignore the returned controller.
template <typename Screen>
NavigationController *positionStack(StoresFixture &f, Screen *screen)
{
    auto *navigation = new NavigationController(screen, f.window.get());
    navigation->setNavigationBarHidden(true);
    navigation->setGeometry(0, 20, 320, 460);
    f.window->show();
    navigation->show();
    return navigation;
}

// The check every map centre must pass: both parts finite and within ±90 latitude and ±180
// longitude inclusive, so -90/-180 and 90/180 count as on the globe.
bool finiteOnTheGlobe(const QGeoCoordinate &c)
{
    return std::isfinite(c.latitude()) && std::isfinite(c.longitude()) && qAbs(c.latitude()) <= 90 &&
        qAbs(c.longitude()) <= 180;
}

// Destination parameter of a directions URL; an absent parameter gives an empty string, which
// fails the comparisons below.
QString daddrOf(const QUrl &url)
{
    return QUrlQuery(url).queryItemValue(QStringLiteral("daddr"));
}

} // namespace

// Coordinates as numbers (NaN and inf as no JSON text can carry them): the
// record, its distance, the order and the map's pins.
class TestStorePositionRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows pair a coordinate with whether the rule must count it as a position. Every non-finite
    // value and every value past a bound is unplaced; the exact bounds and (0, 0) are placed, so
    // (0, 0) is never taken to mean "no position".
    void recordsAndPins_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<bool>("placed");
        QTest::newRow("NaN latitude") << kNaN << 116.4 << false;
        QTest::newRow("NaN longitude") << 39.9 << kNaN << false;
        QTest::newRow("+inf longitude") << 39.9 << kInf << false;
        QTest::newRow("-inf latitude") << -kInf << 116.4 << false;
        QTest::newRow("1e20 longitude, latitude 95") << 95.0 << 1e20 << false;
        QTest::newRow("1e20 longitude") << 39.9 << 1e20 << false;
        QTest::newRow("-1e308 longitude") << 39.9 << -1e308 << false;
        QTest::newRow("-1e308 latitude") << -1e308 << 116.4 << false;
        QTest::newRow("95 / 200") << 95.0 << 200.0 << false;
        QTest::newRow("latitude -90.5") << -90.5 << 116.4 << false;
        QTest::newRow("longitude 180.5") << 39.9 << 180.5 << false;
        QTest::newRow("the corners -90 / -180") << -90.0 << -180.0 << true;
        QTest::newRow("the corners 90 / 180") << 90.0 << 180.0 << true;
        QTest::newRow("(0, 0)") << 0.0 << 0.0 << true;
    }

    // Follows one coordinate pair through every layer in turn: the static rule, the parsed record,
    // the distance, the nearest-first sort and both map screens, with the device placed near store
    // "1".
    void recordsAndPins()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(bool, placed);
        StoresFixture f;
        f.placeDevice(39.9087, 116.3975);

        // The static rule and the parsed record must agree for every row.
        QCOMPARE(StoreDistance::isPosition(lat, lng), placed);
        const auto store =
            CompanyModel::initWithDictory(QJsonObject{{QStringLiteral("id"), QString::fromLatin1(kHostileId)},
                                                      {QStringLiteral("latitude"), lat},
                                                      {QStringLiteral("longitude"), lng}});
        // A bad position never drops the record; the store is kept and only loses its position.
        QVERIFY(store);
        QCOMPARE(store->hasPosition(), placed);
        // No position, no distance: "距离未知".
        if (!placed)
            QCOMPARE(store->distance(), 0.0);
        // Longitude comes first here; whatever the input, NaN and infinity included, the computed
        // distance must be finite.
        QVERIFY(std::isfinite(DevicePosition::distanceFrom(lng, lat)));

        // Never the nearest: it follows the stores with a position, whatever their distance.
        QList<std::shared_ptr<CompanyModel>> list{storeAt(QStringLiteral("1"), 39.91, 116.37),
                                                  std::make_shared<CompanyModel>(*store),
                                                  storeAt(QStringLiteral("2"), 39.95, 116.40)};
        // Distances are set by hand so the expected order does not hang on the device: store "2"
        // at 900 sorts before "1" at 1800, and an unplaced store goes after both even though its
        // distance is 0.
        list[0]->setDistance(1800);
        list[2]->setDistance(900);
        StoreDistance::sortNearestFirst(list);
        QStringList ids;
        for (const auto &s : list)
            ids << s->Id();
        // Unplaced: placed stores by distance, then the store under test last.
        if (!placed)
            QCOMPARE(ids, (QStringList{QStringLiteral("2"), QStringLiteral("1"), QString::fromLatin1(kHostileId)}));
        else
            QCOMPARE(ids.first(), QString::fromLatin1(kHostileId)); // distance 0 or unknown: first

        // The map: a pin only for a position; the store map centres on the
        // nearest placed store, the single-store map on nothing.
        f.lists()->setCompanyArray(
            {std::make_shared<CompanyModel>(*store), storeAt(QStringLiteral("1"), 39.91, 116.37)});
        // The store map reads the list set just above. With a placed store both stores get pins
        // and the chosen store is the one under test; otherwise only store "1" is pinned and
        // chosen.
        VantaMapViewController map;
        map.resize(320, 460);
        QCOMPARE(map.mapView()->annotations().size(), placed ? 2 : 1);
        QCOMPARE(map.companyModel()->Id(), placed ? QString::fromLatin1(kHostileId) : QStringLiteral("1"));
        QVERIFY(finiteOnTheGlobe(map.mapView()->centerCoordinate()));

        // The single-store map is given the store alone; without a position it has no pin, and
        // backToStore must still leave a centre on the globe.
        CompanyDetailMapViewController single;
        single.resize(320, 460);
        single.initWithModel(std::make_shared<CompanyModel>(*store));
        QCOMPARE(single.mapView()->annotations().size(), placed ? 1 : 0);
        single.backToStore();
        QVERIFY(finiteOnTheGlobe(single.mapView()->centerCoordinate()));
        // Directions for an unplaced store end at once with a notice: no wait for a position is
        // left pending and no URL is opened.
        if (!placed) {
            single.directions();
            QVERIFY(f.notices.shown(QStringLiteral("暂无该分店信息")));
            QVERIFY(!single.isWaitingForDirections());
            QVERIFY(UrlOpener::opened().isEmpty());
        }
    }
};

LUMENAR_TEST(TestStorePositionRule)

// The same faults as the service sends them, through the store list, the
// store map, the single-store map from a store's detail, and the booking
// form's store detail with its map.
class TestHostileStoreCoordinates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Coordinates as raw JSON bytes. Every out-of-range or overflowing value is unplaced, whether
    // sent as a bare number or as quoted text such as "1e999" or "-1e999".
    void throughEveryScreen_data()
    {
        QTest::addColumn<QByteArray>("lat");
        QTest::addColumn<QByteArray>("lng");
        QTest::addColumn<bool>("placed");
        QTest::newRow("1e20 longitude, latitude 95") << QByteArray("95") << QByteArray("1e20") << false;
        QTest::newRow("1e20 longitude as text") << QByteArray("\"39.9\"") << QByteArray("\"1e20\"") << false;
        QTest::newRow("-1e308 longitude") << QByteArray("39.9") << QByteArray("-1e308") << false;
        QTest::newRow("-1e308 latitude as text") << QByteArray("\"-1e308\"") << QByteArray("116.4") << false;
        QTest::newRow("95 / 200") << QByteArray("95") << QByteArray("200") << false;
        QTest::newRow("inf as text") << QByteArray("\"1e999\"") << QByteArray("\"116.4\"") << false;
        QTest::newRow("-inf as text") << QByteArray("\"39.9\"") << QByteArray("\"-1e999\"") << false;
        // Texts that are no number read as 0: a store at (0, 0), still placed.
        QTest::newRow("empty texts") << QByteArray("\"\"") << QByteArray("\"\"") << true;
        QTest::newRow("words") << QByteArray("\"north\"") << QByteArray("\"east\"") << true;
        QTest::newRow("nan as text") << QByteArray("\"nan\"") << QByteArray("\"NaN\"") << true;
        QTest::newRow("null") << QByteArray("null") << QByteArray("null") << true;
        QTest::newRow("array and object") << QByteArray("[95]") << QByteArray("{\"x\":1e20}") << true;
    }

    // Takes one store through four screens in order, all in one fixture. Routes answer by request
    // action and are registered before any screen is built, so each screen's first request already
    // finds its body.
    void throughEveryScreen()
    {
        QFETCH(QByteArray, lat);
        QFETCH(QByteArray, lng);
        QFETCH(bool, placed);
        StoresFixture f;
        f.placeDevice(39.9087, 116.3975);
        f.user()->setCityName(QStringLiteral("北京"));
        f.route(QStringLiteral("a=get_shop_list"), storeListBody(lat, lng));
        f.route(QStringLiteral("a=get_shop_info"), positionDetailBody(lat, lng));
        f.route(QStringLiteral("a=get_shop_city_list"), cityListBody(lat, lng));
        // The booking form also asks for reservation types; they are answered with a successful
        // empty list.
        f.route(QStringLiteral("a=get_reserve_type"), EnvelopeText::make(1, QString(), QJsonArray()));
        const QString hostile = QString::fromLatin1(kHostileId);

        // The list shows both stores; the one without a position comes last,
        // its distance unknown.
        auto *list = new StoresInfoViewController;
        NavigationController *listNav = positionStack(f, list);
        QTRY_COMPARE_WITH_TIMEOUT(list->modelArray().size(), 2, kWaitMs);
        // The store under test sorts first when placed, as in the rule test, and after store "1"
        // when not.
        const int row = placed ? 0 : 1;
        QCOMPARE(list->modelArray().at(row)->Id(), hostile);
        auto *cell = qobject_cast<StoreCell *>(list->storesTableView()->cellForRow(row));
        QVERIFY(cell);
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("坐标异常店"));
        QCOMPARE(cell->distanceLabel()->text(), QStringLiteral("距离未知"));

        // The store map opens, centred on the nearest placed store; directions lead there.
        list->mapBtnPressed();
        // The store map is reached through the list's map button, not built directly, so it takes
        // its stores from the list.
        VantaMapViewController *map = list->mapVC();
        QVERIFY(map);
        QCOMPARE(map->mapView()->annotations().size(), placed ? 2 : 1);
        QVERIFY(finiteOnTheGlobe(map->mapView()->centerCoordinate()));
        QCOMPARE(map->companyModel()->Id(), placed ? hostile : QStringLiteral("1"));
        // Directions may first wait for a position, hence the timed wait for the URL. Unplaced,
        // they must lead to store "1", written with six decimals in the destination.
        map->directions();
        QTRY_COMPARE_WITH_TIMEOUT(UrlOpener::opened().size(), 1, kWaitMs);
        if (!placed)
            QCOMPARE(daddrOf(UrlOpener::opened().first()), QStringLiteral("39.910000,116.370000"));
        // The map is closed and recorded URLs cleared, so the final check counts only URLs opened
        // after this point.
        list->removeSelf();
        UrlOpener::clearOpened();

        // With that store alone the map has nothing to centre on or lead to.
        f.lists()->setCompanyArray({list->modelArray().at(row)});
        {
            // Scoped so this map is destroyed before the detail screens are pushed; it is parented
            // to the list and given the list's rect.
            VantaMapViewController alone(list);
            alone.setGeometry(list->rect());
            alone.show();
            QCOMPARE(alone.mapView()->annotations().size(), placed ? 1 : 0);
            QVERIFY(finiteOnTheGlobe(alone.mapView()->centerCoordinate()));
            if (!placed) {
                // With no placed store there is no chosen store at all; backToStore and directions
                // must both cope, the latter by showing the no-nearby-store notice instead of
                // waiting.
                QVERIFY(!alone.companyModel());
                alone.backToStore();
                alone.directions();
                QVERIFY(f.notices.shown(QStringLiteral("附近暂无连锁店")));
                QVERIFY(!alone.isWaitingForDirections());
            }
        }

        // The store's detail and its single-store map.
        list->openStore(row);
        // openStore pushes the detail onto the list's stack; once the detail has loaded, its first
        // row opens the single-store map.
        auto *detail = qobject_cast<ShopDetailViewController *>(listNav->topViewController());
        QVERIFY(detail);
        QTRY_VERIFY_WITH_TIMEOUT(detail->shopDetail(), kWaitMs);
        Q_EMIT detail->row(0, 0)->clicked();
        auto *single = qobject_cast<CompanyDetailMapViewController *>(listNav->topViewController());
        QVERIFY(single);
        QCOMPARE(single->mapView()->annotations().size(), placed ? 1 : 0);
        QVERIFY(finiteOnTheGlobe(single->mapView()->centerCoordinate()));
        if (!placed) {
            // Cleared so the notice found comes from this call, not from an earlier screen.
            f.notices.clear();
            single->directions();
            QVERIFY(f.notices.shown(QStringLiteral("暂无该分店信息")));
        }

        // The booking form's store detail and its map.
        auto *form = new WantAdvisorViewController(QStringLiteral("预约保养"));
        // A second stack for the booking form; it is checked only after its city list arrives,
        // since that list names the current store.
        NavigationController *formNav = positionStack(f, form);
        QTRY_VERIFY_WITH_TIMEOUT(!form->cityModelArray().isEmpty(), kWaitMs);
        QCOMPARE(form->currentModel()->shopid(), hostile);
        form->storeHelpPressed();
        auto *companyDetail = qobject_cast<CompanyDetailViewController *>(formNav->topViewController());
        QVERIFY(companyDetail);
        QTRY_VERIFY_WITH_TIMEOUT(companyDetail->shopDetail(), kWaitMs);
        // As in the list's detail, the first row of the loaded detail opens the map.
        Q_EMIT companyDetail->row(0, 0)->clicked();
        auto *bookingMap = qobject_cast<CompanyDetailMapViewController *>(formNav->topViewController());
        QVERIFY(bookingMap);
        QCOMPARE(bookingMap->mapView()->annotations().size(), placed ? 1 : 0);
        QVERIFY(finiteOnTheGlobe(bookingMap->mapView()->centerCoordinate()));
        if (!placed) {
            f.notices.clear();
            bookingMap->directions();
            QVERIFY(f.notices.shown(QStringLiteral("暂无该分店信息")));
        }
        // No URL may have been opened since the clear for an unplaced store; placed rows are
        // exempt.
        QVERIFY(UrlOpener::opened().isEmpty() || placed);
    }
};

LUMENAR_TEST(TestHostileStoreCoordinates)

// The map widget itself, given centres and positions off the globe.
class TestMapViewOffTheGlobe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centresAndPositions_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::newRow("NaN") << kNaN << kNaN;
        QTest::newRow("+inf longitude") << 39.9 << kInf;
        QTest::newRow("-inf longitude") << 39.9 << -kInf;
        QTest::newRow("1e20 longitude, latitude 95") << 95.0 << 1e20;
        QTest::newRow("-1e308 longitude") << 39.9 << -1e308;
        QTest::newRow("1e308 latitude") << 1e308 << 116.4;
        QTest::newRow("95 / 200") << 95.0 << 200.0;
    }

    // Starts from a valid Beijing centre, so a rejected point leaves a known centre, then feeds
    // the point straight to the widget.
    void centresAndPositions()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        MapView view;
        view.resize(320, 400);
        view.show();
        view.setCenter(QGeoCoordinate(39.9, 116.4), 12, false);
        QGeoCoordinate point;
        point.setLatitude(lat);
        point.setLongitude(lng);

        // Centring (at once or animated) returns and leaves a centre on the globe.
        view.setCenter(point, 12, false);
        QVERIFY(finiteOnTheGlobe(view.centerCoordinate()));
        // Animated this time; the check waits for the animation to stop so the centre tested is
        // the final one.
        view.setRegion(point, 0.01, 0.01, true);
        QTRY_VERIFY_WITH_TIMEOUT(!view.isAnimating(), kWaitMs);
        QVERIFY(finiteOnTheGlobe(view.centerCoordinate()));
        QVERIFY(std::isfinite(view.zoomLevel()));
        // Forces a paint with these values in place.
        view.grab();

        // No pin for the point; no user position from it.
        struct Marker : MapAnnotation
        {
            // Minimal annotation placed at the point under test; the widget must drop it rather
            // than pin it.
            QGeoCoordinate at;
            QGeoCoordinate coordinate() const override { return at; }
            QString title() const override { return QStringLiteral("x"); }
        };
        auto marker = std::make_shared<Marker>();
        marker->at = point;
        view.addAnnotation(marker, Qt::red);
        QVERIFY(view.annotations().isEmpty());
        view.updateUserLocation(point);
        // The point is ignored, so the user location stays at its default (0, 0).
        QCOMPARE(view.userLocation(), QGeoCoordinate(0, 0));
    }

    // Longitudes wrap by whole turns: 116.4 + 720 shows as 116.4, 190 as -170, while exactly 180
    // stays 180 rather than becoming -180.
    void longitudesWrap_data()
    {
        QTest::addColumn<double>("lng");
        QTest::addColumn<double>("shown");
        QTest::newRow("two turns east") << 116.4 + 720 << 116.4;
        QTest::newRow("one turn west") << 116.4 - 360 << 116.4;
        QTest::newRow("just past the antimeridian") << 190.0 << -170.0;
        QTest::newRow("the antimeridian") << 180.0 << 180.0;
    }

    void longitudesWrap()
    {
        QFETCH(double, lng);
        QFETCH(double, shown);
        MapView view;
        view.resize(320, 400);
        view.setCenter(QGeoCoordinate(10, 0), 12, false);
        QGeoCoordinate point;
        point.setLatitude(10);
        point.setLongitude(lng);
        view.setCenter(point, 12, false);
        // A tolerance, because removing whole turns from 116.4 + 720 need not give 116.4 exactly
        // in floating point.
        QVERIFY(qAbs(view.centerCoordinate().longitude() - shown) < 1e-9);
        QCOMPARE(view.centerCoordinate().latitude(), 10.0);
    }
};

LUMENAR_TEST(TestMapViewOffTheGlobe)

// The maps leave the user's position alone until asked.
class TestMapLocatesWhenAsked : public QObject
{
    Q_OBJECT

    // The map screen of a kind, open over an empty screen.
    static StoreMapScreen *openMap(StoresFixture &f, const QString &kind)
    {
        // Only store "1" is listed, so the store map has a store to show; the single-store map is
        // given store "9" instead.
        f.lists()->setCompanyArray({storeAt(QStringLiteral("1"), 39.91, 116.37)});
        StoreMapScreen *screen = nullptr;
        if (kind == QLatin1String("store map")) {
            screen = new VantaMapViewController;
        } else {
            auto *single = new CompanyDetailMapViewController;
            single->initWithModel(storeAt(QStringLiteral("9"), 31.229, 121.52));
            screen = single;
        }
        positionStack(f, screen);
        return screen;
    }

    // Runs the event loop until the position source has answered (or was
    // never asked).
    static bool sourceIdle()
    {
        // Polls every 5 ms, up to kWaitMs, for the shared location provider to stop, then drains
        // events once more so its last signals are delivered; true only if it stopped.
        QDeadlineTimer deadline(kWaitMs);
        while (LocationProvider::instance().isRunning() && !deadline.hasExpired())
            QTest::qWait(5);
        QCoreApplication::processEvents();
        return !LocationProvider::instance().isRunning();
    }

private Q_SLOTS:
    // For each map kind, three sources chosen through the LOCATION_SOURCE default: location off, a
    // fixed fix elsewhere, and a fixed source whose text cannot be read as a position.
    void opensWithoutLocating_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("source");
        for (const QString &kind : {QStringLiteral("store map"), QStringLiteral("single-store map")}) {
            QTest::addRow("%s, location off", qPrintable(kind)) << kind << QStringLiteral("off");
            QTest::addRow("%s, a position elsewhere", qPrintable(kind))
                << kind << QStringLiteral("fixed:31.2304,121.4737");
            QTest::addRow("%s, a failing source", qPrintable(kind)) << kind << QStringLiteral("fixed:north,east");
        }
    }

    void opensWithoutLocating()
    {
        QFETCH(QString, kind);
        QFETCH(QString, source);
        StoresFixture f;
        f.placeDevice(39.9087, 116.3975);
        // The provider must be idle before the source changes, so no earlier request answers
        // during this test.
        QVERIFY(sourceIdle());
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), source);
        StoreMapScreen *map = openMap(f, kind);
        QVERIFY(sourceIdle());
        // The shared position is the engine's fix, untouched; nothing is said.
        QCOMPARE(f.position()->lat(), 39.9087);
        QCOMPARE(f.position()->lng(), 116.3975);
        QVERIFY(!f.notices.shown(QStringLiteral("获得当前位置失败")));
        QVERIFY(f.notices.texts().isEmpty());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        // The map's own user position stays at 0 and neither tracking nor the user marker is
        // switched on.
        QCOMPARE(map->userLatitude(), 0.0);
        QCOMPARE(map->userLongitude(), 0.0);
        QVERIFY(!map->mapView()->isUserTracking());
        QVERIFY(!map->mapView()->showsUserLocation());
    }

    void askedPositionThatFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("directions");
        QTest::newRow("store map, my position") << QStringLiteral("store map") << false;
        QTest::newRow("store map, directions") << QStringLiteral("store map") << true;
        QTest::newRow("single-store map, my position") << QStringLiteral("single-store map") << false;
        QTest::newRow("single-store map, directions") << QStringLiteral("single-store map") << true;
    }

    // Only an explicit request locates the user: opening stays silent, and then my position or
    // directions, with a source that cannot give a fix, first shows the locating notice and later
    // the failure notice, opening no URL.
    void askedPositionThatFails()
    {
        QFETCH(QString, kind);
        QFETCH(bool, directions);
        StoresFixture f;
        QVERIFY(sourceIdle());
        // Location on, but the source cannot give a fix.
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("fixed:north,east"));
        StoreMapScreen *map = openMap(f, kind);
        QVERIFY(sourceIdle());
        QVERIFY(!f.notices.shown(QStringLiteral("获得当前位置失败")));
        if (directions)
            map->directions();
        else
            map->myPosition();
        QVERIFY(f.notices.shown(QStringLiteral("正在定位中，请等待")));
        QTRY_VERIFY_WITH_TIMEOUT(f.notices.shown(QStringLiteral("获得当前位置失败")), kWaitMs);
        QVERIFY(UrlOpener::opened().isEmpty());
    }
};

LUMENAR_TEST(TestMapLocatesWhenAsked)

#include "tst_storepositions.moc"
