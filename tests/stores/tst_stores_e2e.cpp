// The stores on the demo platform: its store, city, detail, tile and
// directions operations, then the client from the menu: the user's city
// found from the position, its stores nearest first, another city chosen in
// the pane, a detail, the map with every store and directions.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/MenuEntry.h"
#include "support/NoticeProbe.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "app/ReruLeft_ViewController.h"
#include "platform/Defaults.h"
#include "platform/UrlOpener.h"
#include "service/NetURL.h"
#include "stores/CityRightViewController.h"
#include "stores/MapView.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoresInfoViewController.h"
#include "stores/VantaMapViewController.h"
#include "widgets/ExpandableTableView.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace {
}

// Talks to the demo platform over HTTP without the client UI. Each test gets a fresh home and
// platform process on a database file in the class's temporary directory.
class TestStoreRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;

    // Synchronous GET that bypasses the cache so every call reaches the platform. It waits up to
    // kWaitMs, optionally reports the HTTP status (0 when there is none) and returns the body; the
    // reply is freed later from the event loop.
    QByteArray get(const QUrl &url, int *status = nullptr)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        QNetworkReply *reply = m_network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(kWaitMs);
        if (status)
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

    // A body that is not a JSON object gives an empty object, so the lookups below yield empty
    // values and the checks fail rather than crash.
    QJsonObject envelope(const QUrl &url) { return QJsonDocument::fromJson(get(url)).object(); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("stores.sqlite"))));
        // Makes the client's URL builders address this platform process.
        m_platform->pointClientHere();
    }

    void cleanup()
    {
        // Torn down in reverse order of creation.
        m_platform.reset();
        m_home.reset();
    }

    // Exactly one listed city has no stores. Store latitudes come as strings, so they are read as
    // text and then converted; Beijing's all lie between 39.5 and 40.3, and the all-cities list is
    // larger than Beijing's. The detail must succeed and carry at least one telephone entry.
    void citiesStoresAndDetails()
    {
        const QJsonArray cities =
            envelope(NetURL::VantaShopCityListWithId(1024)).value(QLatin1String("value")).toArray();
        QVERIFY(cities.size() >= 4);
        int withoutStores = 0;
        for (const QJsonValue &c : cities)
            withoutStores += c.toObject().value(QLatin1String("cityshop")).toArray().isEmpty() ? 1 : 0;
        QCOMPARE(withoutStores, 1);

        const QJsonArray beijing =
            envelope(NetURL::VantaShopListWithId(1024, QStringLiteral("北京"))).value(QLatin1String("value")).toArray();
        QVERIFY(beijing.size() >= 5);
        for (const QJsonValue &s : beijing) {
            const double lat = s.toObject().value(QLatin1String("latitude")).toString().toDouble();
            QVERIFY(lat > 39.5 && lat < 40.3);
        }
        const int all = envelope(NetURL::VantaShopListWithId(1024, QStringLiteral("全部")))
                            .value(QLatin1String("value"))
                            .toArray()
                            .size();
        QVERIFY(all > beijing.size());

        const QJsonObject detail =
            envelope(NetURL::VantaGetShopDetailVantaId(QStringLiteral("1024"), QStringLiteral("1101")));
        QCOMPARE(detail.value(QLatin1String("status")).toInt(), 1);
        QVERIFY(!detail.value(QLatin1String("value")).toObject().value(QLatin1String("telephone")).toArray().isEmpty());
    }

    // A zoom-12 tile is served as a 256x256 image, while the zoom-2 tile requested gets 404. The
    // directions page repeats the destination with six decimals.
    void tilesAndDirections()
    {
        int status = 0;
        const QImage tile =
            QImage::fromData(get(QUrl(m_platform->origin() + QStringLiteral("/tiles/12/3372/1552.png")), &status));
        QCOMPARE(status, 200);
        QCOMPARE(tile.size(), QSize(256, 256));
        get(QUrl(m_platform->origin() + QStringLiteral("/tiles/2/4/0.png")), &status);
        QCOMPARE(status, 404);
        const QByteArray page = get(NetURL::mapDirectionsURL(39.9, 116.4, 39.91, 116.37), &status);
        QCOMPARE(status, 200);
        QVERIFY(page.contains("39.910000,116.370000"));
    }
};

LUMENAR_TEST(TestStoreRoutes)

class TestStoresE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;

    // Top screen of the centre navigation stack, or null while the swipe container is missing or
    // its root is not a navigation controller.
    ViewController *centreTop() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        auto *nav = c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
        return nav ? nav->topViewController() : nullptr;
    }

    void chooseMenu(const QString &title)
    {
        // QVERIFY2 returns only from this helper, so the caller goes on after a failed menu choice
        // and fails at its next check.
        QVERIFY2(chooseMenuEntry(m_app->leftController(), title), "menu entry not found");
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("state.sqlite"))));
        m_platform->pointClientHere();
        // Set before the app is built, so its first fix is this point in Beijing; directions are
        // only recorded, never opened.
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("fixed:39.9087,116.3975"));
        UrlOpener::setRecordOnly(true);
        UrlOpener::clearOpened();
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
    }

    void cleanup()
    {
        // Torn down in reverse order of creation, then recorded URLs are cleared.
        m_app.reset();
        m_platform.reset();
        m_home.reset();
        UrlOpener::clearOpened();
    }

    void storesFromTheMenu()
    {
        // The first fix finds the user's city.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->userModel()->cityName(), QStringLiteral("北京"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);
        chooseMenu(QStringLiteral("门店查询"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<StoresInfoViewController *>(centreTop()), kWaitMs);
        auto *list = qobject_cast<StoresInfoViewController *>(centreTop());
        QTRY_VERIFY_WITH_TIMEOUT(list->modelArray().size() >= 5, kWaitMs);
        QCOMPARE(list->right_Button()->text(), QStringLiteral("北京"));
        // Every store is in Beijing with a positive distance, and distances never decrease down
        // the list.
        double last = 0;
        for (const auto &store : list->modelArray()) {
            QCOMPARE(store->cityName(), QStringLiteral("北京"));
            QVERIFY(store->distance() > 0);
            QVERIFY(store->distance() >= last);
            last = store->distance();
        }

        // The map: every store a pin; directions from the user to the nearest.
        list->mapBtnPressed();
        VantaMapViewController *map = list->mapVC();
        QVERIFY(map);
        QCOMPARE(map->mapView()->annotations().size(), list->modelArray().size());
        // The map has not located the user on opening: directions wait for the first position.
        QCOMPARE(map->userLongitude(), 0.0);
        map->directions();
        QVERIFY(map->isWaitingForDirections());
        QTRY_COMPARE_WITH_TIMEOUT(UrlOpener::opened().size(), 1, kWaitMs);
        const QUrl page = UrlOpener::opened().first();
        QCOMPARE(page.toString().left(m_platform->origin().size()), m_platform->origin());
        // The destination starts with the nearest store's latitude at six decimals.
        QVERIFY(QUrlQuery(page)
                    .queryItemValue(QStringLiteral("daddr"))
                    .startsWith(QString::number(list->modelArray().first()->latitude(), 'f', 6)));
        // Tiles from the platform.
        QTRY_VERIFY_WITH_TIMEOUT(map->mapView()->pendingTiles() == 0, kWaitMs);
        // Back to the list, so the detail opens from it.
        map->listPressed();

        // A detail.
        list->openStore(0);
        auto *detail = qobject_cast<ShopDetailViewController *>(centreTop());
        QVERIFY(detail);
        QTRY_VERIFY_WITH_TIMEOUT(detail->shopDetail(), kWaitMs);
        QCOMPARE(detail->shopDetail()->shopId(), list->modelArray().first()->Id());
        detail->backBtnPressed();
        // The back button must return to the very same list instance.
        QTRY_COMPARE_WITH_TIMEOUT(centreTop(), static_cast<ViewController *>(list), kWaitMs);

        // Another city in the pane: a new list for it.
        auto *pane = qobject_cast<CityRightViewController *>(m_app->cityRightVc());
        QVERIFY(pane);
        // Row 0 is the all-cities entry, so Shanghai's row must be greater than 0.
        QTRY_VERIFY_WITH_TIMEOUT(pane->modelArray().size() >= 4, kWaitMs);
        QCOMPARE(pane->modelArray().first()->cityname(), QStringLiteral("全部"));
        int shanghai = -1;
        for (int i = 0; i < pane->modelArray().size(); ++i)
            if (pane->modelArray().at(i)->cityname() == QStringLiteral("上海"))
                shanghai = i;
        QVERIFY(shanghai > 0);
        // The city is chosen in the pane the container shows.
        m_app->swipeViewController()->showRightViewController();
        QTRY_VERIFY_WITH_TIMEOUT(pane->swipeViewController() && !m_app->swipeViewController()->isSettling(), kWaitMs);
        pane->didSelectRow(shanghai);
        // Choosing a city pushes a new list rather than refilling the old one.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<StoresInfoViewController *>(centreTop()) && centreTop() != list, kWaitMs);
        auto *second = qobject_cast<StoresInfoViewController *>(centreTop());
        QTRY_VERIFY_WITH_TIMEOUT(!second->modelArray().isEmpty(), kWaitMs);
        for (const auto &store : second->modelArray())
            QCOMPARE(store->cityName(), QStringLiteral("上海"));
        // The choice also changes the user's city, and the container keeps both side panes.
        QCOMPARE(m_app->userModel()->cityName(), QStringLiteral("上海"));
        QCOMPARE(m_app->swipeViewController()->panType(), PanType::Both);
    }
};

LUMENAR_TEST(TestStoresE2E)

#include "tst_stores_e2e.moc"
