// Store records from canned answers, distances on the ellipsoid, the
// nearest-first order and the distance texts.
#include "StoresFixture.h"
#include "support/TestRegistry.h"

#include "service/ResponseEnvelope.h"
#include "stores/CityRightViewController.h"
#include "stores/CityShopModel.h"
#include "stores/CompanyModel.h"
#include "stores/ShopDetailModel.h"
#include "stores/StoreDistance.h"
#include "service/CommUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

constexpr double kDeviceLat = 39.9087;
constexpr double kDeviceLng = 116.3975;

// Parses a canned response body and returns what ResponseEnvelope::value() extracts from it, which
// is the input the model factories below take.
QJsonValue valueOf(const QByteArray &body)
{
    return ResponseEnvelope(CommUtils::parseJson(body)).value();
}

// Builds a bare store with only a distance and an id set, so the sort tests depend on nothing but
// these two fields; the id defaults to a null string.
std::shared_ptr<CompanyModel> storeAt(double distance, const QString &id = QString())
{
    auto store = std::make_shared<CompanyModel>();
    store->setDistance(distance);
    store->setId(id);
    return store;
}

} // namespace

class TestStoreModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cityListKeepsCitiesWithStores()
    {
        StoresFixture f;
        const QList<std::shared_ptr<CityShopModel>> cities =
            CityShopModel::citiesWithStores(valueOf(StoresFixture::data(QStringLiteral("city_list.json"))));
        QStringList names;
        for (const auto &city : cities)
            names << city->cityname();
        // "" and the cities with an empty or absent store list are left out.
        QCOMPARE(names, (QStringList{QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("无编号")}));
        // cityid comes out as 11 although the fixture gives it as text, so the parser accepts a
        // string as well as a number; an absent id becomes 0.
        QCOMPARE(cities.at(0)->cityid(), 11); // text
        QCOMPARE(cities.at(1)->cityid(), 31); // number
        QCOMPARE(cities.at(2)->cityid(), 0);  // absent
        QCOMPARE(cities.at(0)->cityshop().size(), 2);
        const BaseShopModel first = cities.at(0)->cityshop().at(0);
        QCOMPARE(first.shopid(), QStringLiteral("1101"));
        QCOMPARE(first.shopname(), QStringLiteral("东三环店"));
        QCOMPARE(first.latitude(), 39.9135);
        QCOMPARE(cities.at(0)->cityshop().at(1).longitude(), 116.397);
        // Missing coordinates are 0.
        QCOMPARE(cities.at(2)->cityshop().at(0).latitude(), 0.0);
        QCOMPARE(cities.at(2)->cityshop().at(0).longitude(), 0.0);
        // Every parsed city starts unselected, so no city is preselected in the list.
        for (const auto &city : cities)
            QVERIFY(!city->selectEd());

        // The pane puts "全部" first; a list whose cities have no stores gives it alone.
        const auto pane =
            CityRightViewController::cityList(valueOf(StoresFixture::data(QStringLiteral("city_list.json"))));
        // Four entries: the "全部" entry plus the same three cities citiesWithStores keeps, so the
        // pane applies the same filtering.
        QCOMPARE(pane.size(), 4);
        QCOMPARE(pane.first()->cityname(), QStringLiteral("全部"));
        // The id of the "全部" entry is compared as a literal, so a change to the pane's constant
        // must be mirrored here.
        QCOMPARE(pane.first()->cityid(), -5891);
        QVERIFY(pane.first()->cityshop().isEmpty());
        const QJsonArray empty{QJsonObject{{QStringLiteral("cityname"), QStringLiteral("杭州")},
                                           {QStringLiteral("cityshop"), QJsonArray()}}};
        // The only city has an empty store list and is dropped, which leaves the "全部" entry alone;
        // the pane never comes back empty.
        QCOMPARE(CityRightViewController::cityList(empty).size(), 1);
    }

    // Includes an array and an empty string as well as null, so each factory must check for a JSON
    // object, not just for a non-null value.
    void recordsRefuseWhatIsNoObject_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty string") << QJsonValue(QStringLiteral(""));
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("number") << QJsonValue(5);
        QTest::newRow("array") << QJsonValue(QJsonArray{1, 2});
    }

    void recordsRefuseWhatIsNoObject()
    {
        QFETCH(QJsonValue, value);
        // Each factory returns a null pointer for every row, so callers must test the result
        // before dereferencing it.
        QVERIFY(!CityShopModel::initWithDictory(value));
        QVERIFY(!CompanyModel::initWithDictory(value));
        QVERIFY(!ShopDetailModel::initWithDictionary(value));
    }

    void storeListNearestFirst()
    {
        StoresFixture f;
        // The device is placed before parsing because a store's distance is computed when the
        // record is built, from the shared position.
        f.placeDevice(kDeviceLat, kDeviceLng);
        const auto stores = CompanyModel::storeList(valueOf(StoresFixture::data(QStringLiteral("store_list.json"))));
        QStringList ids;
        for (const auto &store : stores)
            ids << store->Id();
        // The store without coordinates lies at (0, 0), more than 5,000 km
        // away: its distance is unknown and it comes first.
        QCOMPARE(ids,
                 (QStringList{QStringLiteral("9001"), QStringLiteral("1103"), QStringLiteral("1101"),
                              QStringLiteral("1104")}));
        // 0.0 is the marker for an unknown distance, and the nearest-first order puts such stores
        // before any known one.
        QCOMPARE(stores.at(0)->distance(), 0.0);
        QCOMPARE(stores.at(0)->address(), QString());
        // The absent address is a null QString, not just an empty one; QCOMPARE alone would not
        // tell the two apart.
        QVERIFY(stores.at(0)->address().isNull());
        // No "telephone": an empty list.
        QVERIFY(stores.at(1)->telephone().isEmpty());
        const auto numbers = stores.at(2)->telephone();
        QCOMPARE(numbers.size(), 2);
        // For telephone entries, type() holds the label and rate() holds the number.
        QCOMPARE(numbers.at(1).type(), QStringLiteral("售后服务"));
        QCOMPARE(numbers.at(1).rate(), QStringLiteral("010-65981122"));
        QCOMPARE(stores.at(2)->cityName(), QStringLiteral("北京"));
        // The expected value is recomputed with the same function instead of being hard-coded, and
        // the 5 to 6 km range check guards its magnitude.
        const double expected = StoreDistance::metresBetween(kDeviceLat, kDeviceLng, 39.9135, 116.4614);
        QCOMPARE(stores.at(2)->distance(), expected);
        QVERIFY(expected > 5000 && expected < 6000);

        // A "value" that is no array gives no store.
        QVERIFY(CompanyModel::storeList(QJsonValue(QStringLiteral(""))).isEmpty());
        // An object is refused too, not only a string: storeList needs an array.
        QVERIFY(CompanyModel::storeList(QJsonObject{{QStringLiteral("id"), 1}}).isEmpty());
    }

    void distanceIsComputedOnceAndOnlyWhenKnown()
    {
        StoresFixture f;
        // pointAway gives a coordinate exactly 1500 m from the device position, so the expected
        // distance is known up to rounding.
        const QGeoCoordinate near = StoresFixture::pointAway(kDeviceLat, kDeviceLng, 1500);
        const QJsonObject dictionary{{QStringLiteral("id"), QStringLiteral("1")},
                                     {QStringLiteral("latitude"), near.latitude()},
                                     {QStringLiteral("longitude"), near.longitude()}};
        // Before the first fix the device is at (0, 0): farther than 5,000 km.
        f.position()->setLat(0);
        f.position()->setLng(0);
        // From (0, 0), a point near the device position is more than 5,000 km away, so
        // nearDistance turns the value into 0.0.
        QCOMPARE(CompanyModel::initWithDictory(dictionary)->distance(), 0.0);

        f.placeDevice(kDeviceLat, kDeviceLng);
        const auto store = CompanyModel::initWithDictory(dictionary);
        QVERIFY(qAbs(store->distance() - 1500) < 1e-6);
        // Not recomputed when the device moves.
        f.placeDevice(kDeviceLat + 1, kDeviceLng);
        QVERIFY(qAbs(store->distance() - 1500) < 1e-6);

        // A failed fix: no distance at all.
        f.loseDevice();
        // With no fix, both the model and CommUtils::distanceFrom report 0.0.
        QCOMPARE(CompanyModel::initWithDictory(dictionary)->distance(), 0.0);
        QCOMPARE(CommUtils::distanceFrom(near.longitude(), near.latitude()), 0.0);
    }

    // The rows pin the cutoff: 5,000,000.9 m is kept and 5,000,001 m is dropped, so the limit lies
    // between the two.
    void fiveThousandKilometres_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("kept");
        QTest::newRow("far below") << 1234.5 << 1234.5;
        QTest::newRow("5,000,000.9") << 5000000.9 << 5000000.9;
        QTest::newRow("5,000,001") << 5000001.0 << 0.0;
        QTest::newRow("10,000 km") << 1.0e7 << 0.0;
    }

    void fiveThousandKilometres()
    {
        QFETCH(double, metres);
        QFETCH(double, kept);
        // nearDistance passes values up to the cutoff through unchanged and maps larger ones to
        // 0.0.
        QCOMPARE(CompanyModel::nearDistance(metres), kept);
    }

    // GeographicLib's own published results of its inverse problem.
    void geodesicReferenceDistances_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lng1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lng2");
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("tolerance");
        // Tolerances are in metres; the second pair is nearly antipodal, a hard case for inverse
        // solutions, and is held to 1 mm.
        QTest::newRow("New York JFK - London LHR") << 40.6 << -73.8 << 51.6 << -0.5 << 5551759.400 << 0.01;
        QTest::newRow("Wellington - Salamanca") << -41.32 << 174.81 << 40.96 << -5.50 << 19959679.26735382 << 0.001;
    }

    void geodesicReferenceDistances()
    {
        QFETCH(double, lat1);
        QFETCH(double, lng1);
        QFETCH(double, lat2);
        QFETCH(double, lng2);
        QFETCH(double, metres);
        QFETCH(double, tolerance);
        // On failure the message prints the computed distance to six decimals, so the actual value
        // shows in the log.
        QVERIFY2(qAbs(StoreDistance::metresBetween(lat1, lng1, lat2, lng2) - metres) < tolerance,
                 qPrintable(QString::number(StoreDistance::metresBetween(lat1, lng1, lat2, lng2), 'f', 6)));
        // The engine measures from the shared position, longitude first.
        StoresFixture f;
        f.placeDevice(lat1, lng1);
        // distanceFrom takes longitude before latitude, the reverse of metresBetween; the two
        // checks below confirm the call leaves the shared position unchanged.
        QVERIFY(qAbs(CommUtils::distanceFrom(lng2, lat2) - metres) < tolerance);
        QCOMPARE(f.position()->lat(), lat1);
        QCOMPARE(f.position()->lng(), lng1);
    }

    void distanceSortTies_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        // order follows a three-way comparison: -1 when a sorts first, 0 for a tie, 1 when b sorts
        // first.
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << 10.0 << 10.0 << 0;
        // The values differ by 0.0000007 m, under a micrometre, so they tie; in the next row they
        // differ by 0.00001 m and are ordered.
        QTest::newRow("within a micrometre") << 10.0000001 << 10.0000008 << 0;
        QTest::newRow("a nearer") << 10.0 << 10.00001 << -1;
        QTest::newRow("a farther") << 250.5 << 10.0 << 1;
        // Zero, the unknown marker, sorts before any known distance, matching the unknown-first
        // order in storeListNearestFirst.
        QTest::newRow("unknown first") << 0.0 << 3.0 << -1;
    }

    void distanceSortTies()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, order);
        QCOMPARE(StoreDistance::distanceSort(*storeAt(a), *storeAt(b)), order);
        // With the arguments swapped the result must be negated, so the comparison is
        // antisymmetric, as a sort needs.
        QCOMPARE(StoreDistance::distanceSort(*storeAt(b), *storeAt(a)), -order);
    }

    void equalStoresKeepTheirOrder()
    {
        // b and d are both unknown, and a and c differ by 0.0000004 m, so both pairs tie.
        QList<std::shared_ptr<CompanyModel>> stores{storeAt(300, QStringLiteral("a")), storeAt(0, QStringLiteral("b")),
                                                    storeAt(300.0000004, QStringLiteral("c")),
                                                    storeAt(0, QStringLiteral("d")), storeAt(20, QStringLiteral("e"))};
        // The expected result is b, d, e, a, c: unknown stores first, then ascending distance,
        // with tied stores kept in input order, so the sort is stable.
        StoreDistance::sortNearestFirst(stores);
        QStringList ids;
        for (const auto &s : stores)
            ids << s->Id();
        QCOMPARE(ids,
                 (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("a"),
                              QStringLiteral("c")}));
    }

    // The rows of the distance table, and the ranges it leaves open: above
    // 0 and below 1 m, and 100 m up to 0.000001 m more, count as near.
    void distanceTexts_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << 0.0 << QStringLiteral("距离未知");
        // Anything below a micrometre counts as unknown, like 0.0.
        QTest::newRow("below a micrometre") << 0.0000009 << QStringLiteral("距离未知");
        QTest::newRow("half a metre") << 0.5 << QStringLiteral("<100m");
        QTest::newRow("1.0 m") << 1.0 << QStringLiteral("<100m");
        QTest::newRow("99.6 m") << 99.6 << QStringLiteral("<100m");
        QTest::newRow("exactly 100 m") << 100.0 << QStringLiteral("<100m");
        // 100.0000005 m lies within a micrometre of 100 m, so it still reads as near.
        QTest::newRow("100 m and a hair") << 100.0000005 << QStringLiteral("<100m");
        // Above that, the text is kilometres with one decimal: 100.1 m is 0.1 km.
        QTest::newRow("100.1 m") << 100.1 << QStringLiteral("0.1/km");
        QTest::newRow("1500 m") << 1500.0 << QStringLiteral("1.5/km");
        QTest::newRow("2345 m") << 2345.0 << QStringLiteral("2.3/km");
        // 2250 m lies exactly halfway and is not rounded up: it shows 2.2, not 2.3.
        QTest::newRow("2250 m, a tie") << 2250.0 << QStringLiteral("2.2/km");
        // Large values get no thousands separator: 4,999,000 m becomes "4999.0/km".
        QTest::newRow("4,999 km") << 4999000.0 << QStringLiteral("4999.0/km");
    }

    void distanceTexts()
    {
        QFETCH(double, metres);
        QFETCH(QString, text);
        // The texts are compared exactly, including the "/km" suffix.
        QCOMPARE(StoreDistance::distanceText(metres), text);
    }

    void locationUtilities()
    {
        StoresFixture f;
        f.placeDevice(kDeviceLat, kDeviceLng);
        const QGeoCoordinate away = StoresFixture::pointAway(kDeviceLat, kDeviceLng, 1234);
        // distanceStrFrom has its own format: 1234 m becomes "1.2KM", in upper case and without
        // the slash that distanceText uses.
        QCOMPARE(CommUtils::distanceStrFrom(away.longitude(), away.latitude()), QStringLiteral("1.2KM"));
        // locationEngine hands back the fixture's engine, the one whose position placeDevice sets.
        QCOMPARE(CommUtils::locationEngine(), StoresFixture::engine());
        double lng = 0, lat = 0;
        // currentLocation fills its outputs longitude first, the same order as distanceFrom.
        CommUtils::currentLocation(lng, lat);
        QCOMPARE(lat, kDeviceLat);
        QCOMPARE(lng, kDeviceLng);
    }

    void detailRecord()
    {
        // No fixture instance is created here, so building a detail record does not read the
        // shared position.
        const auto detail =
            ShopDetailModel::initWithDictionary(valueOf(StoresFixture::data(QStringLiteral("shop_detail.json"))));
        QVERIFY(detail);
        QCOMPARE(detail->shopId(), QStringLiteral("1101"));
        QCOMPARE(detail->shopOpeninghours(), QStringLiteral("周一至周日 8:30-18:30"));
        QCOMPARE(detail->shopCharacteristic(), QStringLiteral("品牌旗舰展厅"));
        QCOMPARE(detail->latitude(), 39.9135);
        QCOMPARE(detail->longitude(), 116.4614);
        QCOMPARE(detail->shopTelephone().size(), 2);
        QCOMPARE(detail->shopTelephone().at(0).rate(), QStringLiteral("010-65981100"));
        // Absent keys stay null; non-numeric coordinates are 0; a number element of the telephone list is skipped.
        const auto bare = ShopDetailModel::initWithDictionary(
            QJsonObject{{QStringLiteral("latitude"), QStringLiteral("north")},
                        {QStringLiteral("telephone"), QJsonArray{7, QJsonObject{{QStringLiteral("telephone"), 110}}}}});
        // An absent transit key stays a null QString, not an empty one.
        QVERIFY(bare->shopTransit().isNull());
        // A non-numeric latitude such as "north" reads as 0.0.
        QCOMPARE(bare->latitude(), 0.0);
        // The number 7 in the telephone list is skipped and the object is kept.
        QCOMPARE(bare->shopTelephone().size(), 1);
        // A numeric telephone inside an entry is turned into its text, "110".
        QCOMPARE(bare->shopTelephone().at(0).rate(), QStringLiteral("110"));
        QVERIFY(bare->shopTelephone().at(0).type().isNull());
    }
};

LUMENAR_TEST(TestStoreModels)

#include "tst_storemodels.moc"
