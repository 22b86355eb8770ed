// The telephone directory against a stub content API: the request for the
// user's city, one section per store with the first one open after every
// load, the folding rules, the rows of each number list, calls, the city
// pane's "refshTelTabel", the pull-down refresh, the empty label and a
// failed load.
#include "ContactFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "contact/HeadView.h"
#include "contact/TelListCell.h"
#include "contact/TelListModel.h"
#include "contact/Tel_List_ViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/UrlOpener.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString kShopList = QStringLiteral("a=get_shop_list");

QJsonObject store(const QString &name, int numbers)
{
    QJsonArray telephone;
    for (int i = 0; i < numbers; ++i)
        telephone.append(QJsonObject{{QStringLiteral("telephonetype"), QStringLiteral("电话%1").arg(i + 1)},
                                     {QStringLiteral("telephone"), QStringLiteral("0571-0000-%1").arg(i + 1)}});
    return QJsonObject{
        {QStringLiteral("id"), name}, {QStringLiteral("name"), name}, {QStringLiteral("telephone"), telephone}};
}

// Stores named S0, S1, ... with the given numbers of telephone numbers.
QByteArray stores(const QList<int> &numbers)
{
    QJsonArray value;
    for (int i = 0; i < numbers.size(); ++i)
        value.append(store(QStringLiteral("S%1").arg(i), numbers.at(i)));
    return ContactFixture::envelope(1, value);
}

QList<bool> folds(const Tel_List_ViewController *list)
{
    QList<bool> out;
    for (const HeadView *head : list->headViewArray())
        out << head->fold();
    return out;
}

} // namespace

class TestTelephoneDirectory : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContactFixture> f;
    QPointer<Tel_List_ViewController> list;

    void open(const QByteArray &answer, const QString &city = QStringLiteral("杭州"))
    {
        f->user()->setCityName(city);
        f->route(kShopList, answer);
        list = f->show(new Tel_List_ViewController(QStringLiteral("服务热线")), PanType::Both);
        QTRY_VERIFY_WITH_TIMEOUT(list->model()->hasAnswered() && !list->model()->isLoading(), kWaitMs);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ContactFixture>(); }
    void cleanup() { f.reset(); }

    // The store list of the user's city; the right button shows at most
    // four characters of it.
    void requestAndCityButton_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("button");
        QTest::newRow("short") << QStringLiteral("杭州") << QStringLiteral("杭州");
        QTest::newRow("four") << QStringLiteral("乌鲁木齐") << QStringLiteral("乌鲁木齐");
        QTest::newRow("long") << QStringLiteral("克孜勒苏柯尔克孜") << QStringLiteral("克孜勒苏");
        QTest::newRow("all") << QStringLiteral("全部") << QStringLiteral("全部");
    }
    void requestAndCityButton()
    {
        QFETCH(QString, city);
        QFETCH(QString, button);
        open(stores({1}), city);
        QCOMPARE(list->right_Button()->text(), button);
        QVERIFY(list->right_Button()->isVisible());
        QCOMPARE(list->titleText(), QStringLiteral("服务热线"));
        const QString target = f->lastTargetFor(kShopList);
        QVERIFY2(target.contains(QStringLiteral("vanta_id=1024&city_name=") +
                                 QString::fromLatin1(QUrl::toPercentEncoding(city))),
                 qPrintable(target));
    }

    // One header per store in the order sent (tags from 90000), the first
    // open; open sections show one row per number, "label：number".
    void rowsPerTelephoneList()
    {
        open(stores({3, 0, 2}));
        QCOMPARE(list->headViewArray().size(), 3);
        QCOMPARE(list->headViewArray().at(0)->tag(), 90000);
        QCOMPARE(list->headViewArray().at(2)->tag(), 90002);
        QCOMPARE(list->headViewArray().at(1)->headLabel()->text(), QStringLiteral("S1"));
        QCOMPARE(folds(list), (QList<bool>{false, true, true}));
        QCOMPARE(list->headViewArray().at(0)->arrowAngle(), 90);
        QCOMPARE(list->headViewArray().at(1)->arrowAngle(), 0);
        QCOMPARE(list->numberOfRowsInSection(0), 3);
        QCOMPARE(list->numberOfRowsInSection(2), 0);
        QCOMPARE(list->tableView()->numberOfRows(), 3 + 3);
        QCOMPARE(list->tableView()->rowHeight(0), 50);
        QCOMPARE(list->tableView()->rowHeight(1), 50);
        QVERIFY(list->emptyLabel()->isHidden());

        QTest::qWait(0);
        auto *header = qobject_cast<TelListCell *>(list->tableView()->cellForRow(0));
        QVERIFY(header && header->hostedHead() == list->headViewArray().at(0));
        auto *number = qobject_cast<TelListCell *>(list->tableView()->cellForRow(2));
        QVERIFY(number);
        QCOMPARE(number->numberLabel()->text(), QStringLiteral("电话2：0571-0000-2"));

        // A store without numbers opens to no rows.
        list->selectedWith(list->headViewArray().at(1));
        QCOMPARE(folds(list), (QList<bool>{true, false, true}));
        QCOMPARE(list->tableView()->numberOfRows(), 3);
        // The last one shows its two.
        list->selectedWith(list->headViewArray().at(2));
        QCOMPARE(list->tableView()->numberOfRows(), 5);
        QCOMPARE(list->rowPosition(4), qMakePair(2, 1));
    }

    // Tapping a closed header opens it and closes the open one; tapping the
    // open one closes every section. Taps are on the list as a finger makes them.
    void headerFolding_data()
    {
        QTest::addColumn<QList<int>>("taps"); // store indexes tapped in turn
        QTest::addColumn<QList<bool>>("folds");
        QTest::addColumn<int>("current");
        QTest::newRow("none") << QList<int>{} << QList<bool>{false, true, true} << 90000;
        QTest::newRow("open one closes all") << QList<int>{0} << QList<bool>{true, true, true} << 90000;
        QTest::newRow("closed one replaces") << QList<int>{2} << QList<bool>{true, true, false} << 90002;
        QTest::newRow("replace then close") << QList<int>{1, 1} << QList<bool>{true, true, true} << 90001;
        QTest::newRow("all closed then open") << QList<int>{0, 1} << QList<bool>{true, false, true} << 90001;
        QTest::newRow("back to first") << QList<int>{2, 0} << QList<bool>{false, true, true} << 90000;
    }
    void headerFolding()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QList<bool>, folds);
        QFETCH(int, current);
        open(stores({2, 1, 3}));
        for (int store : taps) {
            // The header's row on the list as it is now.
            int row = 0;
            for (int s = 0; s < store; ++s)
                row += 1 + list->numberOfRowsInSection(s);
            Touch::tap(list->tableView(), list->tableView()->rectForRow(row).center());
        }
        QCOMPARE(::folds(list), folds);
        QCOMPARE(list->current(), current);
        int open = 0;
        for (bool fold : folds)
            open += fold ? 0 : 1;
        QVERIFY(open <= 1);
        int rows = 3;
        for (int s = 0; s < folds.size(); ++s)
            rows += folds.at(s) ? 0 : QList<int>{2, 1, 3}.at(s);
        QCOMPARE(list->tableView()->numberOfRows(), rows);
    }

    // A number row calls on a phone; other devices, and a desktop that has
    // nothing to place the call with, get the notice.
    void callingANumber_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("desktopAccepts");
        QTest::addColumn<bool>("handedOn");
        QTest::addColumn<bool>("notice");
        QTest::newRow("phone") << QStringLiteral("iPhone") << true << true << false;
        QTest::newRow("phone, no telephone handler") << QStringLiteral("iPhone") << false << true << true;
        QTest::newRow("tablet") << QStringLiteral("iPad") << true << false << true;
        QTest::newRow("simulator") << QStringLiteral("iPhone Simulator") << true << false << true;
    }
    void callingANumber()
    {
        QFETCH(QString, model);
        QFETCH(bool, desktopAccepts);
        QFETCH(bool, handedOn);
        QFETCH(bool, notice);
        Defaults::setValue(QStringLiteral("DEVICE_MODEL"), model);
        open(stores({2}));
        UrlOpener::setRecordOnly(true, desktopAccepts);
        UrlOpener::clearOpened();
        f->notices.clear();
        Touch::tap(list->tableView(), list->tableView()->rectForRow(2).center());
        QCOMPARE(UrlOpener::opened(), handedOn ? QList<QUrl>{QUrl(QStringLiteral("tel:0571-0000-2"))} : QList<QUrl>{});
        QCOMPARE(f->notices.texts(), notice ? QStringList{QStringLiteral("该设备不支持电话功能!")} : QStringList{});
    }

    // A city chosen in the pane: the button shows it, the lists empty at once,
    // the open pane closes and the new city's stores load with the first open.
    void cityChangeFlow()
    {
        open(stores({2, 2}));
        list->selectedWith(list->headViewArray().at(1));
        f->swipe->showRightViewController();
        QTRY_VERIFY_WITH_TIMEOUT(f->swipe->showRight(), kWaitMs);

        f->route(kShopList, stores({1, 1, 1}), 200);
        f->user()->setCityName(QStringLiteral("宁波市区"));
        NotificationCenter::instance().post(QStringLiteral("refshTelTabel"), &f->rightPane);
        QCOMPARE(list->right_Button()->text(), QStringLiteral("宁波市区"));
        QCOMPARE(list->modelArray().size(), 0);
        QCOMPARE(list->headViewArray().size(), 0);
        QCOMPARE(list->tableView()->numberOfRows(), 0);
        QVERIFY(list->emptyLabel()->isHidden());
        QVERIFY(list->model()->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!f->swipe->showRight() && !f->swipe->isSettling(), kWaitMs);

        QTRY_COMPARE_WITH_TIMEOUT(list->headViewArray().size(), 3, kWaitMs);
        QCOMPARE(folds(list), (QList<bool>{false, true, true}));
        QVERIFY(f->lastTargetFor(kShopList).contains(
            QStringLiteral("city_name=") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("宁波市区")))));

        // A city with no stores: the empty label, nothing else.
        f->route(kShopList, ContactFixture::envelope(1, QJsonArray()));
        f->user()->setCityName(QStringLiteral("舟山"));
        NotificationCenter::instance().post(QStringLiteral("refshTelTabel"), &f->rightPane);
        QTRY_VERIFY_WITH_TIMEOUT(!list->model()->isLoading(), kWaitMs);
        QVERIFY(!list->emptyLabel()->isHidden());
        QCOMPARE(list->emptyLabel()->text(), QStringLiteral("您当前所在城市尚无分支机构\n请选择其他城市"));
        QCOMPARE(list->tableView()->numberOfRows(), 0);

        // Once gone, the screen hears nothing more.
        delete list.data();
        QCOMPARE(NotificationCenter::instance().observerCount(QStringLiteral("refshTelTabel")), 0);
    }

    // A failed load keeps what is shown, with the network notice; the
    // pull-down refresh loads again and stops when the answer is in.
    void failureAndPull()
    {
        open(stores({1, 2}));
        list->selectedWith(list->headViewArray().at(1));
        f->stub.route(QString::fromLatin1(ContactFixture::kApi), kShopList, JsonReply::make("", 0, 500));
        Touch::pull(list->tableView(), 2 * PullRefreshController::kThreshold);
        QVERIFY(list->pullController()->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isLoading(), kWaitMs);
        QVERIFY(f->noticeShows(QStringLiteral("网络数据请求失败！")));
        QCOMPARE(list->headViewArray().size(), 2);
        QCOMPARE(folds(list), (QList<bool>{true, false}));
        QVERIFY(list->emptyLabel()->isHidden());

        f->route(kShopList, stores({4}));
        Touch::pull(list->tableView(), 2 * PullRefreshController::kThreshold);
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isLoading() && list->headViewArray().size() == 1, kWaitMs);
        QCOMPARE(list->tableView()->numberOfRows(), 5);
        QCOMPARE(f->requestsFor(kShopList), 3);
    }

    // A 200 whose body is no answer changes nothing: not the stores shown,
    // not the empty label (a first such answer does not claim the city has
    // no branch), and no notice.
    void unreadableAnswerKeepsStores_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << QByteArray("<html><body>busy</body></html>");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("empty array") << QByteArray("[]");
    }
    void unreadableAnswerKeepsStores()
    {
        QFETCH(QByteArray, body);
        open(body);
        QVERIFY(list->emptyLabel()->isHidden());
        QCOMPARE(list->tableView()->numberOfRows(), 0);

        f->route(kShopList, stores({1, 2}));
        Touch::pull(list->tableView(), 2 * PullRefreshController::kThreshold);
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isLoading() && list->headViewArray().size() == 2, kWaitMs);
        list->selectedWith(list->headViewArray().at(1));

        f->route(kShopList, body);
        Touch::pull(list->tableView(), 2 * PullRefreshController::kThreshold);
        QVERIFY(list->pullController()->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isLoading(), kWaitMs);
        QCOMPARE(f->requestsFor(kShopList), 3);
        QCOMPARE(list->modelArray().size(), 2);
        QCOMPARE(folds(list), (QList<bool>{true, false}));
        QCOMPARE(list->tableView()->numberOfRows(), 4);
        QVERIFY(list->emptyLabel()->isHidden());
        QVERIFY(f->notices.texts().isEmpty());
    }
};

LUMENAR_TEST(TestTelephoneDirectory)

#include "tst_telephonedirectory.moc"
