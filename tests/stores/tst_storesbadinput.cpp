// Every document of the public JSON corpus, as a whole body and as the
// "value" of an envelope, answers the store list, the city pane and a store
// detail: nothing crashes, and a good answer afterwards still shows.
#include "StoresFixture.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "stores/CityRightViewController.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoreListModel.h"
#include "stores/StoresInfoViewController.h"

#include <QTest>

class TestStoresBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersEveryRequest()
    {
        StoresFixture f;
        f.placeDevice(39.9087, 116.3975);
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        QVERIFY(corpus.size() > 100);
        auto store = std::make_shared<CompanyModel>();
        store->setId(QStringLiteral("1101"));
        store->setName(QStringLiteral("东三环旗舰店"));

        f.route(QStringLiteral("a=get_shop_list"), StoresFixture::data(QStringLiteral("store_list.json")));
        f.route(QStringLiteral("a=get_shop_city_list"), StoresFixture::data(QStringLiteral("city_list.json")));
        f.route(QStringLiteral("a=get_shop_info"), StoresFixture::data(QStringLiteral("shop_detail.json")));
        auto *list = new StoresInfoViewController;
        NavigationController listNav(list, f.window.get());
        auto *detail = new ShopDetailViewController;
        detail->setCompanyModel(store);
        NavigationController detailNav(detail, f.window.get());
        CityRightViewController pane(f.window.get());
        f.window->show();
        listNav.show();
        detailNav.show();
        pane.loadViewIfNeeded();

        auto answer = [&](const QString &query, const QByteArray &body, const std::function<void()> &send,
                          const std::function<HttpRequest *()> &slot) {
            f.route(query, body);
            send();
            return waitForRequestSlot(slot, StoresFixture::kWaitMs);
        };
        for (const auto &[name, raw] : corpus) {
            for (const QByteArray &body : {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}")}) {
                QVERIFY2(answer(
                             QStringLiteral("a=get_shop_list"), body, [&] { list->sendeRequsetComapny(); },
                             [&] { return list->CompanyRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=get_shop_city_list"), body, [&] { pane.sendRequest(); },
                             [&] { return pane.cityRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=get_shop_info"), body, [&] { detail->sendStoreInfoRequest(); },
                             [&] { return detail->storeInfoRequest(); }),
                         qPrintable(name));
            }
        }

        // Good answers still show.
        f.route(QStringLiteral("a=get_shop_list"), StoresFixture::data(QStringLiteral("store_list.json")));
        f.route(QStringLiteral("a=get_shop_city_list"), StoresFixture::data(QStringLiteral("city_list.json")));
        f.route(QStringLiteral("a=get_shop_info"), StoresFixture::data(QStringLiteral("shop_detail.json")));
        list->sendeRequsetComapny();
        pane.sendRequest();
        detail->sendStoreInfoRequest();
        QTRY_COMPARE_WITH_TIMEOUT(list->modelArray().size(), 4, StoresFixture::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(pane.modelArray().size(), 4, StoresFixture::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(detail->shopDetail() && detail->shopDetail()->shopId() == QStringLiteral("1101"),
                                 StoresFixture::kWaitMs);
        QVERIFY(!detail->table(0)->isHidden());
    }
};

LUMENAR_TEST(TestStoresBadInput)

#include "tst_storesbadinput.moc"
