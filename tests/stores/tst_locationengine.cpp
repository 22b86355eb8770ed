// The location engine on the position provider: one fix, the shared
// position, failures, and the user's city from reverse geocoding.
#include "StoresFixture.h"
#include "support/TestRegistry.h"

#include "platform/Geocoder.h"
#include "platform/LocationProvider.h"
#include "util/DevicePosition.h"

#include <QSignalSpy>
#include <QTest>

// Each test builds its own StoresFixture, which sets LOCATION_SOURCE to a fixed position and gives
// the delegate a new session; the engine is a single instance reached through getInstance.
class TestLocationEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneFixFromTheProvider()
    {
        StoresFixture f;
        LocationEngine *engine = StoresFixture::engine();
        // Changed after the fixture, so that this report differs from the fixture's default
        // position.
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("fixed:31.2304,121.4737"));
        QSignalSpy updates(engine, &LocationEngine::didUpdateToLocation);
        // location() starts the provider; the report arrives through the event loop, hence the
        // QTRY wait.
        engine->location();
        QVERIFY(engine->isLocating());
        QTRY_COMPARE(updates.size(), 1);
        QVERIFY(engine->isAvailable());
        QCOMPARE(engine->currentLocation(), QGeoCoordinate(31.2304, 121.4737));
        QCOMPARE(f.position()->lat(), 31.2304);
        QCOMPARE(f.position()->lng(), 121.4737);
        // Updates stop after the fix: later positions are the maps' own.
        QVERIFY(!engine->isLocating());
        // Starting the provider again must end on its own, without a second update reaching the
        // engine.
        LocationProvider::instance().start();
        QTRY_VERIFY(!LocationProvider::instance().isRunning());
        QCOMPARE(updates.size(), 1);
    }

    void failedFixLeavesTheSharedPosition()
    {
        StoresFixture f;
        f.placeDevice(39.9, 116.4);
        LocationEngine *engine = StoresFixture::engine();
        // With the source off, the provider reports a failure instead of a position.
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("off"));
        QSignalSpy failures(engine, &LocationEngine::didFailWithError);
        engine->location();
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY(!engine->isAvailable());
        QCOMPARE(engine->currentLocation(), QGeoCoordinate(0, 0));
        QCOMPARE(f.position()->lat(), 39.9);
        QCOMPARE(f.position()->lng(), 116.4);
        // While the engine is unavailable, distances come out as 0 instead of being measured from
        // the stale shared position.
        QCOMPARE(DevicePosition::distanceFrom(116.5, 39.9), 0.0);
        // The next fix makes distances known again.
        f.placeDevice(39.9, 116.4);
        QVERIFY(engine->isAvailable());
        // 0.1 degree of longitude at latitude 39.9 is about 111.3 km × cos 39.9° × 0.1 ≈ 8.5 km,
        // hence the bound of 8000 metres.
        QVERIFY(DevicePosition::distanceFrom(116.5, 39.9) > 8000);
    }

    void cityFromTheFirstFix()
    {
        StoresFixture f;
        LocationEngine *engine = StoresFixture::engine();
        // A null city makes the next position report start reverse geocoding.
        f.user()->setCityName(QString());
        engine->locationManagerDidUpdateToLocation(QGeoCoordinate(39.95, 116.35));
        QVERIFY(engine->geocoder());
        // The geocoder answers asynchronously; the name it finds loses its trailing 市, as the
        // cityNames rows show.
        QTRY_COMPARE(f.user()->cityName(), QStringLiteral("北京"));
        QCOMPARE(engine->address(), QStringLiteral("北京"));
        QCOMPARE(DevicePosition::currentLocationName(), QStringLiteral("北京"));
        // Saved with the session.
        UserModel reread;
        QCOMPARE(reread.cityName(), QStringLiteral("北京"));

        // A user with a city keeps it: no geocoding starts.
        delete engine->geocoder();
        f.user()->setCityName(QStringLiteral("上海"));
        engine->locationManagerDidUpdateToLocation(QGeoCoordinate(22.54, 114.05));
        QVERIFY(!engine->geocoder());
        // One turn of the event loop gives any stray geocoding result a chance to land before the
        // city is compared.
        QTest::qWait(1);
        QCOMPARE(f.user()->cityName(), QStringLiteral("上海"));
    }

    void cityNames_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("city");
        QTest::newRow("北京市") << QStringLiteral("北京市") << QStringLiteral("北京");
        QTest::newRow("北京") << QStringLiteral("北京") << QStringLiteral("北京");
        // A name that is only the suffix leaves nothing, which counts as no city.
        QTest::newRow("市 alone") << QStringLiteral("市") << QString();
        QTest::newRow("no City") << QString() << QString();
    }

    void cityNames()
    {
        QFETCH(QString, found);
        QFETCH(QString, city);
        StoresFixture f;
        f.user()->setCityName(QString());
        QVariantMap address;
        if (!found.isNull())
            address.insert(QStringLiteral("City"), found);
        StoresFixture::engine()->reverseGeocoderDidFindPlacemark(address);
        QCOMPARE(StoresFixture::engine()->address(), city);
        QCOMPARE(f.user()->cityName(), city);
    }

    void nearestCityOfTheTable()
    {
        // addressDictionary picks the nearest entry of the Geocoder's own city table for the
        // coordinate.
        QCOMPARE(Geocoder::addressDictionary(QGeoCoordinate(31.10, 121.38)).value(QStringLiteral("City")).toString(),
                 QStringLiteral("上海市"));
        QCOMPARE(Geocoder::addressDictionary(QGeoCoordinate(23.19, 113.27)).value(QStringLiteral("City")).toString(),
                 QStringLiteral("广州市"));
        // In the middle of the ocean no city is near.
        QVERIFY(!Geocoder::addressDictionary(QGeoCoordinate(0, 0)).contains(QStringLiteral("City")));
    }
};

LUMENAR_TEST(TestLocationEngine)

#include "tst_locationengine.moc"
