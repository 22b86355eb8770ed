// Every document of the public JSON corpus, as a whole body, as the "value"
// of an envelope and as the coordinates of a store, answers the store list
// (whose stores then go on the store map), the city pane, a store detail and
// the booking form's store detail (whose store then goes on the single-store
// map): nothing crashes or hangs, and a good answer afterwards still shows.
#include "StoresFixture.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "stores/CityRightViewController.h"
#include "stores/CompanyDetailMapViewController.h"
#include "stores/CompanyDetailViewController.h"
#include "stores/MapView.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoreDetailRow.h"
#include "stores/StoreListModel.h"
#include "stores/StoresInfoViewController.h"
#include "stores/VantaMapViewController.h"

#include <QTest>
#include <cmath>

class TestStoresBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersEveryRequest()
    {
        // The device is placed before any screen is built, so every request in this test starts
        // from the same position.
        StoresFixture f;
        f.placeDevice(39.9087, 116.3975);
        // More than 100 documents are required, so an empty or cut-short corpus fails here instead
        // of letting the loop below pass without testing anything.
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        QVERIFY(corpus.size() > 100);
        auto store = std::make_shared<CompanyModel>();
        store->setId(QStringLiteral("1101"));
        store->setName(QStringLiteral("东三环旗舰店"));

        // Good answers are routed before the screens appear, so any request a screen sends on
        // showing gets a well-formed body; inside the loop each query is routed again for every
        // document.
        f.route(QStringLiteral("a=get_shop_list"), StoresFixture::data(QStringLiteral("store_list.json")));
        f.route(QStringLiteral("a=get_shop_city_list"), StoresFixture::data(QStringLiteral("city_list.json")));
        f.route(QStringLiteral("a=get_shop_info"), StoresFixture::data(QStringLiteral("shop_detail.json")));
        auto *list = new StoresInfoViewController;
        NavigationController listNav(list, f.window.get());
        auto *detail = new ShopDetailViewController;
        detail->setCompanyModel(store);
        NavigationController detailNav(detail, f.window.get());
        CityRightViewController pane(f.window.get());
        auto shop = std::make_shared<BaseShopModel>();
        shop->setShopid(QStringLiteral("1101"));
        shop->setShopname(QStringLiteral("东三环店"));
        auto *companyDetail = new CompanyDetailViewController;
        companyDetail->setBaseModel(shop);
        NavigationController bookingNav(companyDetail, f.window.get());
        f.window->show();
        listNav.show();
        detailNav.show();
        bookingNav.show();
        // The pane has no navigation stack to show it, so its view is built here, which is what
        // lets it send its city request.
        pane.loadViewIfNeeded();

        // The stores of the answer on the store map, and the detail's store
        // on the single-store map; each map is centred, then closed.
        auto storeMap = [&] {
            // If no map is created, for example because the answer left no stores, this counts as
            // a pass; otherwise the map is centred on the stores and a NaN or infinite centre
            // fails it. removeSelf closes the map so the next document starts without one.
            list->mapBtnPressed();
            if (VantaMapViewController *map = list->mapVC()) {
                map->backToStore();
                const QGeoCoordinate centre = map->mapView()->centerCoordinate();
                if (!std::isfinite(centre.latitude()) || !std::isfinite(centre.longitude()))
                    return false;
                list->removeSelf();
            }
            return true;
        };
        auto singleMap = [&] {
            // The first row opens the single-store map, which must become the top screen; popping
            // it without animation must bring the booking detail back on top, so the stack is one
            // screen deep for the next document.
            Q_EMIT companyDetail->row(0, 0)->clicked();
            auto *map = qobject_cast<CompanyDetailMapViewController *>(bookingNav.topViewController());
            if (!map)
                return false;
            map->backToStore();
            bookingNav.popViewControllerAnimated(false);
            return bookingNav.topViewController() == companyDetail;
        };

        // The request is read through slot after send has run, so the wait is on the request this
        // send created, not an earlier one; the wait's result is what each QVERIFY2 checks.
        auto answer = [&](const QString &query, const QByteArray &body, const std::function<void()> &send,
                          const std::function<HttpRequest *()> &slot) {
            f.route(query, body);
            send();
            return waitForRequestSlot(slot, StoresFixture::kWaitMs);
        };
        // Because of &&, the store map is only opened when the list request was answered within
        // the wait.
        auto storeList = [&](const QByteArray &body) {
            return answer(
                       QStringLiteral("a=get_shop_list"), body, [&] { list->sendeRequsetComapny(); },
                       [&] { return list->CompanyRequest(); }) &&
                storeMap();
        };
        auto bookingDetail = [&](const QByteArray &body) {
            return answer(
                       QStringLiteral("a=get_shop_info"), body, [&] { companyDetail->sendStoreInfoRequest(); },
                       [&] { return companyDetail->storeInfoRequest(); }) &&
                singleMap();
        };
        // Each document is sent twice: as the whole body, and as the value of a status-1 envelope.
        // For a document x the second body is {"status":1,"msg":"m","value":x}, so both the
        // envelope reading and the value reading meet it.
        for (const auto &[name, raw] : corpus) {
            for (const QByteArray &body : {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}")}) {
                QVERIFY2(storeList(body), qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=get_shop_city_list"), body, [&] { pane.sendRequest(); },
                             [&] { return pane.cityRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=get_shop_info"), body, [&] { detail->sendStoreInfoRequest(); },
                             [&] { return detail->storeInfoRequest(); }),
                         qPrintable(name));
                QVERIFY2(bookingDetail(body), qPrintable(name));
            }
            // The document as a store's coordinates.
            QVERIFY2(storeList("{\"status\":1,\"msg\":\"\",\"value\":[{\"id\":\"1\",\"name\":\"n\",\"latitude\":" +
                               raw + ",\"longitude\":" + raw + "}]}"),
                     qPrintable(name));
            QVERIFY2(bookingDetail("{\"status\":1,\"msg\":\"\",\"value\":{\"id\":\"1\",\"latitude\":" + raw +
                                   ",\"longitude\":" + raw + "}}"),
                     qPrintable(name));
        }

        // Good answers still show.
        f.route(QStringLiteral("a=get_shop_list"), StoresFixture::data(QStringLiteral("store_list.json")));
        // The loop left each query routed to the last corpus body; these routes bring back the
        // fixture files.
        f.route(QStringLiteral("a=get_shop_city_list"), StoresFixture::data(QStringLiteral("city_list.json")));
        f.route(QStringLiteral("a=get_shop_info"), StoresFixture::data(QStringLiteral("shop_detail.json")));
        list->sendeRequsetComapny();
        pane.sendRequest();
        detail->sendStoreInfoRequest();
        companyDetail->sendStoreInfoRequest();
        // Four stores and four cities are what the fixture files give in the other tests, so the
        // screens must have taken the good answers in full.
        QTRY_COMPARE_WITH_TIMEOUT(list->modelArray().size(), 4, StoresFixture::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(pane.modelArray().size(), 4, StoresFixture::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(detail->shopDetail() && detail->shopDetail()->shopId() == QStringLiteral("1101"),
                                 StoresFixture::kWaitMs);
        // A bad answer may hide the detail's tables; a good one must make the first table visible
        // again.
        QVERIFY(!detail->table(0)->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(companyDetail->shopDetail() &&
                                     companyDetail->shopDetail()->shopId() == QStringLiteral("1101"),
                                 StoresFixture::kWaitMs);
        // The map is opened again, with one annotation for each of the four stores.
        list->mapBtnPressed();
        QVERIFY(list->mapVC());
        QCOMPARE(list->mapVC()->mapView()->annotations().size(), 4);
    }
};

LUMENAR_TEST(TestStoresBadInput)

#include "tst_storesbadinput.moc"
