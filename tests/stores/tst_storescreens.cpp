// The store list, the city pane, the picker sheet and the store details,
// against a loopback stub of the content API.
#include "StoresFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "platform/ActionSheet.h"
#include "platform/AppFont.h"
#include "platform/NotificationCenter.h"
#include "stores/CitySelectSheet.h"
#include "stores/CitySelectSheetDelegate.h"
#include "stores/CityRightViewController.h"
#include "stores/CompanyDetailMapViewController.h"
#include "stores/CompanyDetailViewController.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoreCell.h"
#include "stores/StoreDetailRow.h"
#include "stores/StoreListModel.h"
#include "stores/StoresInfoViewController.h"
#include "widgets/ScrollTableView.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

namespace {

// Builds a status-1 envelope for store 1101 with fixed address, opening hours and coordinates
// given as strings; only the telephone array varies, so the calls test can send either two numbers
// or none.
QByteArray detailBody(const QJsonArray &telephones)
{
    return EnvelopeText::make(1, QString(),
                              QJsonObject{{QStringLiteral("id"), QStringLiteral("1101")},
                                          {QStringLiteral("address"), QStringLiteral("北京市朝阳区东三环中路39号")},
                                          {QStringLiteral("openinghours"), QStringLiteral("8:30-18:30")},
                                          {QStringLiteral("latitude"), QStringLiteral("39.9135")},
                                          {QStringLiteral("longitude"), QStringLiteral("116.4614")},
                                          {QStringLiteral("telephone"), telephones}});
}

// The calls test expects each entry to show in the action sheet as "telephone（telephonetype）", in
// this order.
const QJsonArray kTwoNumbers{QJsonObject{{QStringLiteral("telephonetype"), QStringLiteral("销售热线")},
                                         {QStringLiteral("telephone"), QStringLiteral("010-65981100")}},
                             QJsonObject{{QStringLiteral("telephonetype"), QStringLiteral("售后服务")},
                                         {QStringLiteral("telephone"), QStringLiteral("010-65981122")}}};

// Uses the id 1101 of the routed detail answers and the same coordinates detailBody sends.
std::shared_ptr<CompanyModel> flagship()
{
    auto store = std::make_shared<CompanyModel>();
    store->setId(QStringLiteral("1101"));
    store->setName(QStringLiteral("东三环旗舰店"));
    store->setLatitude(39.9135);
    store->setLongitude(116.4614);
    return store;
}

// A screen in a navigation stack in the fixture's window, shown.
template <typename Screen>
NavigationController *stack(StoresFixture &f, Screen *screen)
{
    // The bar is hidden and the stack sits 20 points down in a 320 by 460 frame, so screens are
    // laid out at one fixed size in every test.
    auto *navigation = new NavigationController(screen, f.window.get());
    navigation->setNavigationBarHidden(true);
    navigation->setGeometry(0, 20, 320, 460);
    f.window->show();
    navigation->show();
    return navigation;
}

} // namespace

class TestStoreList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nearestFirstForTheUsersCity()
    {
        StoresFixture f;
        f.placeDevice(39.9087, 116.3975);
        f.user()->setCityName(QStringLiteral("北京"));
        f.route(QStringLiteral("a=get_shop_list"), StoresFixture::data(QStringLiteral("store_list.json")));
        auto *list = new StoresInfoViewController(QStringLiteral("门店查询"));
        stack(f, list);
        QTRY_COMPARE_WITH_TIMEOUT(list->modelArray().size(), 4, kWaitMs);
        QCOMPARE(list->titleText(), QStringLiteral("门店查询"));
        QCOMPARE(list->right_Button()->text(), QStringLiteral("北京"));
        const QString query = QString::fromUtf8(f.stub.lastFor(QString::fromLatin1(StoresFixture::kApi)).target);
        // The user's city must be sent percent-encoded in the city_name parameter, and the failure
        // message prints the whole query.
        QVERIFY2(query.contains(QStringLiteral("city_name=%E5%8C%97%E4%BA%AC")), qPrintable(query));
        QVERIFY(query.contains(QStringLiteral("vanta_id=1024")));
        // The screen and the shared lists must hold the same list, so other screens read the
        // stores this request loaded.
        QVERIFY(f.lists()->CompanyArray() == list->modelArray());
        QVERIFY(list->emptyLabel()->isHidden());
        // With the device placed as above, store 1103 must be second; a change to the list's
        // ordering shows up here.
        QCOMPARE(list->modelArray().at(1)->Id(), QStringLiteral("1103"));

        auto *first = qobject_cast<StoreCell *>(list->storesTableView()->cellForRow(0));
        auto *second = qobject_cast<StoreCell *>(list->storesTableView()->cellForRow(1));
        QVERIFY(first && second);
        // The first row takes the unknown-distance text and a bare address prefix, and the second
        // a distance ending in "/km", so both branches of the cell's text are covered.
        QCOMPARE(first->distanceLabel()->text(), QStringLiteral("距离未知"));
        QCOMPARE(first->addressLabel()->text(), QStringLiteral("地址："));
        QCOMPARE(second->nameLabel()->text(), QStringLiteral("西单服务中心"));
        QVERIFY(second->distanceLabel()->text().endsWith(QStringLiteral("/km")));

        // A row opens the store's detail, from the list.
        list->openStore(1);
        auto *detail = qobject_cast<ShopDetailViewController *>(list->navigationController()->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->typeEntert(), ShopDetailViewController::kFromList);
        QCOMPARE(detail->companyModel()->Id(), QStringLiteral("1103"));
    }

    void failureEmptiesTheList()
    {
        StoresFixture f;
        f.user()->setCityName(QStringLiteral("北京"));
        f.route(QStringLiteral("a=get_shop_list"), StoresFixture::data(QStringLiteral("store_list.json")));
        auto *list = new StoresInfoViewController;
        stack(f, list);
        QTRY_COMPARE_WITH_TIMEOUT(list->modelArray().size(), 4, kWaitMs);

        // A 500 reply after a good load must clear both the screen's list and the shared lists.
        // Unlike the city pane, the store list does not keep the old data.
        f.stub.route(QString::fromLatin1(StoresFixture::kApi), QStringLiteral("a=get_shop_list"),
                     JsonReply::make("{}", 0, 500));
        list->sendeRequsetComapny();
        QTRY_VERIFY_WITH_TIMEOUT(list->modelArray().isEmpty(), kWaitMs);
        QVERIFY(f.lists()->CompanyArray().isEmpty());
        QVERIFY(!list->emptyLabel()->isHidden());
        QVERIFY(f.notices.shown(QStringLiteral("网络数据请求失败！")));
        // With the list empty, the map button must open no map and must show the no-stores notice
        // instead.
        list->mapBtnPressed();
        QVERIFY(!list->mapVC());
        QVERIFY(f.notices.shown(QStringLiteral("暂无分店信息")));
    }

    void noStoresInTheCity()
    {
        StoresFixture f;
        f.user()->setCityName(QStringLiteral("杭州"));
        // An empty value array must show the empty label with its two-line text.
        f.route(QStringLiteral("a=get_shop_list"), EnvelopeText::make(1, QString(), QJsonArray()));
        auto *list = new StoresInfoViewController;
        stack(f, list);
        QTRY_VERIFY_WITH_TIMEOUT(!list->emptyLabel()->isHidden(), kWaitMs);
        QCOMPARE(list->emptyLabel()->text(), QStringLiteral("您当前所在城市尚无分支机构\n请选择其他城市"));
    }

    void cityButtonTitle_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("title");
        // A five-character name ending in the city suffix loses its last character, while four-
        // and three-character names pass unchanged; an empty city gives an empty title.
        QTest::newRow("five") << QStringLiteral("乌鲁木齐市") << QStringLiteral("乌鲁木齐");
        QTest::newRow("four") << QStringLiteral("呼和浩特") << QStringLiteral("呼和浩特");
        QTest::newRow("three") << QStringLiteral("石家庄") << QStringLiteral("石家庄");
        QTest::newRow("none") << QString() << QString();
    }

    void cityButtonTitle()
    {
        QFETCH(QString, city);
        QFETCH(QString, title);
        QCOMPARE(StoresInfoViewController::cityButtonTitle(city), title);
    }
};

LUMENAR_TEST(TestStoreList)

class TestCityPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooseACityForTheTelephoneDirectory()
    {
        StoresFixture f;
        f.route(QStringLiteral("a=get_shop_city_list"), StoresFixture::data(QStringLiteral("city_list.json")));
        CityRightViewController pane;
        pane.setGeometry(0, 0, 320, 460);
        pane.loadViewIfNeeded();
        // The pane loads on loadViewIfNeeded alone and must share its list with the shared lists;
        // no city starts out selected.
        QTRY_COMPARE_WITH_TIMEOUT(pane.modelArray().size(), 4, kWaitMs);
        QVERIFY(f.lists()->cityArray() == pane.modelArray());
        for (const auto &city : pane.modelArray())
            QVERIFY(!city->selectEd());

        pane.setTypeRigt(0);
        QObject *posted = nullptr;
        QObject observer;
        NotificationCenter::instance().addObserver(&observer, QStringLiteral("refshTelTabel"),
                                                   [&](QObject *object) { posted = object; });
        // Selecting row 2 posts refshTelTabel with the pane as the object and writes that row's
        // city to the user.
        pane.didSelectRow(2);
        QCOMPARE(posted, static_cast<QObject *>(&pane));
        QCOMPARE(f.user()->cityName(), QStringLiteral("上海"));
        // A freshly built UserModel reads the same city, so the choice is stored beyond the
        // fixture's user object.
        QCOMPARE(UserModel().cityName(), QStringLiteral("上海"));
        QVERIFY(pane.modelArray().at(2)->selectEd());
        // Selection is single: choosing row 0 clears row 2's flag and sets the city to that row's
        // name.
        pane.didSelectRow(0);
        QVERIFY(!pane.modelArray().at(2)->selectEd());
        QCOMPARE(f.user()->cityName(), QStringLiteral("全部"));
    }

    void reloadsWhenAboutToShowAndKeepsTheListOnFailure()
    {
        StoresFixture f;
        f.route(QStringLiteral("a=get_shop_city_list"), StoresFixture::data(QStringLiteral("city_list.json")));
        CityRightViewController pane;
        pane.loadViewIfNeeded();
        QTRY_COMPARE_WITH_TIMEOUT(pane.modelArray().size(), 4, kWaitMs);
        f.stub.route(QString::fromLatin1(StoresFixture::kApi), QStringLiteral("a=get_shop_city_list"),
                     JsonReply::make("", 0, 500));
        // The count is taken before posting, so the check below sees exactly the one request the
        // notification caused.
        const int before = f.stub.countFor(QString::fromLatin1(StoresFixture::kApi));
        NotificationCenter::instance().post(QStringLiteral("RefshCityRightView"));
        QTRY_COMPARE_WITH_TIMEOUT(f.stub.countFor(QString::fromLatin1(StoresFixture::kApi)), before + 1, kWaitMs);
        // The wait ends only once the failed request is gone or finished, so the list sizes are
        // checked after the 500 reply has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(!pane.cityRequest() || pane.cityRequest()->isFinished(), kWaitMs);
        // A failed reload must keep the four cities on the pane and in the shared lists.
        QCOMPARE(pane.modelArray().size(), 4);
        QCOMPARE(f.lists()->cityArray().size(), 4);
    }
};

LUMENAR_TEST(TestCityPane)

class SheetListener : public QObject, public CitySelectSheetDelegate
{
public:
    // Counts the calls and keeps the last store; a null store means the sheet was confirmed with
    // no store.
    void dismissedWithCity(const std::shared_ptr<BaseShopModel> &city) override
    {
        ++calls;
        chosen = city;
    }
    int calls = 0;
    std::shared_ptr<BaseShopModel> chosen;
};

class TestCitySelectSheet : public QObject
{
    Q_OBJECT

    static void fillCities(StoresFixture &f)
    {
        // Two cities with two stores each; id 1102 stands in both, which the preselection test
        // relies on.
        const QJsonArray cities{
            QJsonObject{{QStringLiteral("cityid"), 11},
                        {QStringLiteral("cityname"), QStringLiteral("北京")},
                        {QStringLiteral("cityshop"),
                         QJsonArray{QJsonObject{{QStringLiteral("shopid"), QStringLiteral("1101")},
                                                {QStringLiteral("shopname"), QStringLiteral("东三环店")}},
                                    QJsonObject{{QStringLiteral("shopid"), QStringLiteral("1102")},
                                                {QStringLiteral("shopname"), QStringLiteral("亚运村店")}}}}},
            QJsonObject{{QStringLiteral("cityid"), 31},
                        {QStringLiteral("cityname"), QStringLiteral("上海")},
                        {QStringLiteral("cityshop"),
                         QJsonArray{QJsonObject{{QStringLiteral("shopid"), QStringLiteral("3101")},
                                                {QStringLiteral("shopname"), QStringLiteral("浦东店")}},
                                    QJsonObject{{QStringLiteral("shopid"), QStringLiteral("1102")},
                                                {QStringLiteral("shopname"), QStringLiteral("虹桥店")}}}}}};
        QList<std::shared_ptr<CityShopModel>> list = CityShopModel::citiesWithStores(cities);
        // A city without stores, as the pane's "全部".
        list.prepend(std::make_shared<CityShopModel>(CityShopModel::initWithAll()));
        f.lists()->setCityArray(list);
    }

private Q_SLOTS:
    void preselectsTheBookingFormsStore()
    {
        StoresFixture f;
        fillCities(f);
        // "1102" stands in two cities: the last one found wins.
        f.lists()->setCurrentShopname(QStringLiteral("1102"));
        SheetListener listener;
        auto *sheet = new CitySelectSheet(&listener);
        sheet->show();
        QCOMPARE(sheet->rowsInComponent(0),
                 (QStringList{QStringLiteral("全部"), QStringLiteral("北京"), QStringLiteral("上海")}));
        // The later city wins, so province 2 and its row 1 (虹桥店) are chosen; the store column's
        // current row agrees with cityIndex.
        QCOMPARE(sheet->provinceIndex(), 2);
        QCOMPARE(sheet->cityIndex(), 1);
        QCOMPARE(sheet->rowsInComponent(1), (QStringList{QStringLiteral("浦东店"), QStringLiteral("虹桥店")}));
        QCOMPARE(sheet->storeColumn()->currentRow(), 1);
        // Confirming without touching the sheet must call the delegate exactly once, with the
        // preselected store.
        sheet->confirm();
        QCOMPARE(listener.calls, 1);
        QCOMPARE(listener.chosen->shopname(), QStringLiteral("虹桥店"));
    }

    void choosingAndConfirming()
    {
        StoresFixture f;
        fillCities(f);
        SheetListener listener;
        auto *sheet = new CitySelectSheet(&listener);
        sheet->show();
        QCOMPARE(sheet->provinceIndex(), 0);
        // "全部" has no stores: its own name is the only row, and confirming
        // it leaves the store as it was (none).
        QCOMPARE(sheet->rowsInComponent(1), QStringList{QStringLiteral("全部")});
        // Choosing a store and then switching the province back to 0 must reset the store index to
        // 0 and the rows to the city's own name.
        sheet->didSelectRow(1, 0);
        sheet->didSelectRow(1, 1);
        QCOMPARE(sheet->cityIndex(), 1);
        sheet->didSelectRow(0, 0);
        QCOMPARE(sheet->cityIndex(), 0);
        QCOMPARE(sheet->rowsInComponent(1), QStringList{QStringLiteral("全部")});
        // The confirm button is clicked by its index, so the real button is exercised rather than
        // the confirm() call.
        QTest::mouseClick(sheet->button(CitySelectSheet::kConfirmIndex), Qt::LeftButton);
        QCOMPARE(listener.calls, 1);
        QVERIFY(!listener.chosen);

        SheetListener second;
        auto *other = new CitySelectSheet(&second);
        other->show();
        other->didSelectRow(1, 0);
        other->didSelectRow(1, 1);
        // Cancelling after a choice must not call the delegate.
        other->cancel();
        QCOMPARE(second.calls, 0);

        // A delegate that does not take the answer is left alone.
        QObject plain;
        auto *third = new CitySelectSheet(&plain);
        // With a plain QObject as the delegate, the answer comes only as the dismissedWithCity
        // signal; row 0 of province 2 is store 3101.
        QSignalSpy confirmed(third, &CitySelectSheet::dismissedWithCity);
        third->show();
        third->didSelectRow(2, 0);
        third->confirm();
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed.first().first().value<std::shared_ptr<BaseShopModel>>()->shopid(), QStringLiteral("3101"));
    }

    // Every row of a column starts its name at the same inset, chosen or
    // not, and a name longer than the column is elided short of its edge.
    void rowsShareOneInsetAndElide()
    {
        StoresFixture f;
        const QString longName = QStringLiteral("鹿鸣汽车北京东三环旗舰店朝阳区东三环北路二十八号展厅");
        const QJsonArray cities{
            QJsonObject{{QStringLiteral("cityid"), 11},
                        {QStringLiteral("cityname"), QStringLiteral("北京")},
                        {QStringLiteral("cityshop"),
                         QJsonArray{QJsonObject{{QStringLiteral("shopid"), QStringLiteral("1101")},
                                                {QStringLiteral("shopname"), QStringLiteral("鹿鸣汽车亚运村店")}},
                                    QJsonObject{{QStringLiteral("shopid"), QStringLiteral("1102")},
                                                {QStringLiteral("shopname"), longName}},
                                    QJsonObject{{QStringLiteral("shopid"), QStringLiteral("1103")},
                                                {QStringLiteral("shopname"), QStringLiteral("鹿鸣汽车望京店")}}}}}};
        f.lists()->setCityArray(CityShopModel::citiesWithStores(cities));
        // Row 0 is preselected, so the comparison covers a chosen row against unchosen ones.
        f.lists()->setCurrentShopname(QStringLiteral("1101"));
        QObject plain;
        QWidget window;
        window.resize(320, 480);
        window.show();
        auto *sheet = new CitySelectSheet(&plain, &window);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListWidget *column = sheet->storeColumn();
        QCOMPARE(column->currentRow(), 0);
        QCOMPARE(sheet->rowsInComponent(1).at(1), longName);

        const QImage image = column->viewport()->grab().toImage();
        // Grabbed images are in device pixels, and the ratio turns positions back into points.
        const qreal ratio = image.devicePixelRatio();
        // The leftmost and rightmost columns of ink in a row, in points.
        auto inkSpan = [&](int row) {
            const QRect rect = column->visualItemRect(column->item(row));
            const int y0 = int(rect.top() * ratio);
            const int y1 = int(rect.bottom() * ratio);
            // The background is sampled one point in from the left at the row's middle; a pixel
            // counts as ink when its channels differ from it by more than 120 in total. A column's
            // first inked pixel ends its scan, so left is the first inked column and right the
            // last.
            const QColor ground = image.pixelColor(int(1 * ratio), (y0 + y1) / 2);
            int left = -1;
            int right = -1;
            for (int x = 0; x < image.width(); ++x) {
                for (int y = y0; y <= y1; ++y) {
                    const QColor c = image.pixelColor(x, y);
                    const int diff = qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) +
                        qAbs(c.blue() - ground.blue());
                    if (diff > 120) {
                        if (left < 0)
                            left = x;
                        right = x;
                        break;
                    }
                }
            }
            return std::pair<qreal, qreal>(left / ratio, right / ratio);
        };
        const auto chosen = inkSpan(0);
        const auto longRow = inkSpan(1);
        const auto plainRow = inkSpan(2);
        // Each row must start with some gap from the left edge; on failure the message prints the
        // three insets, the image size and whether the column is visible.
        QVERIFY2(chosen.first > 0 && longRow.first > 0 && plainRow.first > 0,
                 qPrintable(QStringLiteral("%1 %2 %3 in %4x%5 visible %6")
                                .arg(chosen.first)
                                .arg(longRow.first)
                                .arg(plainRow.first)
                                .arg(image.width())
                                .arg(image.height())
                                .arg(column->isVisible())));
        // The three names start with the same character.
        QVERIFY2(qAbs(chosen.first - plainRow.first) <= 1,
                 qPrintable(QStringLiteral("chosen %1, other %2").arg(chosen.first).arg(plainRow.first)));
        QVERIFY(qAbs(longRow.first - plainRow.first) <= 1);
        // The long name keeps as much room on the right as on the left.
        const qreal rightRoom = column->viewport()->width() - 1 - longRow.second;
        QVERIFY2(rightRoom >= longRow.first - 2,
                 qPrintable(QStringLiteral("left %1, right %2").arg(longRow.first).arg(rightRoom)));
        sheet->cancel();
    }
};

LUMENAR_TEST(TestCitySelectSheet)

class TestShopDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowHeights_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("height");
        // One line, or no value, gives the 45-point minimum; more lines give lines * 18 + 20, so
        // two lines are 56 whether they break at punctuation or anywhere in a run of digits.
        QTest::newRow("missing") << QString() << 45;
        QTest::newRow("short") << QStringLiteral("8:30-18:30") << 45;
        QTest::newRow("two lines") << QStringLiteral("地铁10号线国贸站D口，公交28路、57路国贸站下车") << 2 * 18 + 20;
        QTest::newRow("no spaces to break at")
            << QStringLiteral("0106598110001065981100010659811000106598110001065981100") << 2 * 18 + 20;
    }

    // Each telephone number stands on a line of its own, and the row grows for them.
    void rowHeightCountsLineBreaks()
    {
        const QString oneLine = QStringLiteral("销售:010-1");
        // Five copies joined by '\n'. The count is only required to reach 4, but the height must
        // follow whatever lineCount returns: 5 lines would give 110.
        QString five = oneLine;
        for (int i = 0; i < 4; ++i)
            five += QLatin1Char('\n') + oneLine;
        QCOMPARE(StoreDetailRow::rowHeight(oneLine), 45);
        QVERIFY2(StoreDetailRow::lineCount(five) >= 4, qPrintable(QString::number(StoreDetailRow::lineCount(five))));
        QCOMPARE(StoreDetailRow::rowHeight(five), StoreDetailRow::lineCount(five) * 18 + 20);
    }

    // A value wrapped by characters still keeps a comma with the character
    // before it: where the plain wrap would start a line with "，", the row
    // moves that character down too, and grows by the extra line.
    void rowKeepsACommaWithItsCharacter()
    {
        const QFont font = AppFont::systemFont(StoreDetailRow::kFontPx);
        const QFontMetricsF metrics(font);
        // perLine ends as the largest number of copies of one wide character that fits in
        // kValueWidth, starting from 1.
        int perLine = 1;
        while (metrics.horizontalAdvance(QString(perLine + 1, QChar(0x56FD))) <= StoreDetailRow::kValueWidth)
            ++perLine;
        // The value is perLine characters, a comma, then perLine - 1 more, so a plain wrap fills
        // line one exactly and starts line two at the comma.
        const QString value =
            QString(perLine, QChar(0x56FD)) + QStringLiteral("，") + QString(perLine - 1, QChar(0x56FD));
        // The plain wrap: two full lines, the second starting with the comma.
        QTextLayout plain(value, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        plain.setTextOption(option);
        plain.beginLayout();
        QList<int> starts;
        for (QTextLine line = plain.createLine(); line.isValid(); line = plain.createLine()) {
            line.setLineWidth(StoreDetailRow::kValueWidth);
            starts << line.textStart();
        }
        plain.endLayout();
        QCOMPARE(starts, (QList<int>{0, perLine}));
        // Moving one character down with the comma makes line two perLine + 1 wide, which spills
        // into a third line. With perLine 10, the plain starts are {0, 10}, the row has 3 lines
        // and a height of 74.
        QCOMPARE(StoreDetailRow::lineCount(value), 3);
        QCOMPARE(StoreDetailRow::rowHeight(value), 3 * 18 + 20);
    }

    void rowHeights()
    {
        QFETCH(QString, value);
        QFETCH(int, height);
        QCOMPARE(StoreDetailRow::rowHeight(value), height);
    }

    void telephoneText()
    {
        Base_0ne_Model sales;
        sales.setType(QStringLiteral("销售热线"));
        sales.setRate(QStringLiteral("010-1"));
        Base_0ne_Model service;
        service.setType(QStringLiteral("售后"));
        service.setRate(QStringLiteral("010-2"));
        // No entries give the no-telephone text. Otherwise each entry becomes rate（type） followed
        // by a newline, the last one included.
        QCOMPARE(StoreDetailScreen::telephoneText({}), QStringLiteral("暂无电话信息"));
        QCOMPARE(StoreDetailScreen::telephoneText({sales, service}),
                 QStringLiteral("010-1（销售热线）\n010-2（售后）\n"));
    }

    void detailArrives()
    {
        StoresFixture f;
        f.route(QStringLiteral("a=get_shop_info"), StoresFixture::data(QStringLiteral("shop_detail.json")));
        auto *detail = new ShopDetailViewController;
        detail->setCompanyModel(flagship());
        detail->setTypeEntert(ShopDetailViewController::kFromList);
        NavigationController *navigation = stack(f, detail);
        QCOMPARE(detail->titleText(), QStringLiteral("商铺详情"));
        QCOMPARE(detail->nameLabel()->text(), QStringLiteral("东三环旗舰店"));
        // Blank until the detail comes.
        QCOMPARE(detail->row(0, 0)->value(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(detail->shopDetail(), kWaitMs);
        const QString query = QString::fromUtf8(f.stub.lastFor(QString::fromLatin1(StoresFixture::kApi)).target);
        // The request must carry vanta_id and the model's id as shop_id.
        QVERIFY(query.contains(QStringLiteral("vanta_id=1024")) && query.contains(QStringLiteral("shop_id=1101")));
        QCOMPARE(detail->row(0, 0)->value(), QStringLiteral("北京市朝阳区东三环中路39号"));
        QCOMPARE(detail->row(0, 1)->value(), QStringLiteral("010-65981100（销售热线）\n010-65981122（售后服务）\n"));
        // The telephone row's height is derived from its value by rowHeight, so two numbers make
        // it taller than one line.
        QCOMPARE(detail->row(0, 1)->height(), StoreDetailRow::rowHeight(detail->row(0, 1)->value()));
        QCOMPARE(detail->row(1, 2)->value(), QStringLiteral("品牌旗舰展厅"));
        QCOMPARE(detail->row(2, 0)->label(), QStringLiteral("我要预约"));
        QVERIFY(detail->row(0, 0)->hasDisclosure());

        // The address opens the store on a map.
        Q_EMIT detail->row(0, 0)->clicked();
        auto *map = qobject_cast<CompanyDetailMapViewController *>(navigation->topViewController());
        QVERIFY(map);
        QCOMPARE(map->companyModel()->name(), QStringLiteral("东三环旗舰店"));
    }

    void fromTheMapTheAddressLeadsNowhere()
    {
        StoresFixture f;
        f.route(QStringLiteral("a=get_shop_info"), StoresFixture::data(QStringLiteral("shop_detail.json")));
        auto *detail = new ShopDetailViewController;
        detail->setCompanyModel(flagship());
        detail->setTypeEntert(ShopDetailViewController::kFromMap);
        NavigationController *navigation = stack(f, detail);
        QTRY_VERIFY_WITH_TIMEOUT(detail->shopDetail(), kWaitMs);
        // Entered from the map, the address row has no disclosure and a click pushes nothing.
        QVERIFY(!detail->row(0, 0)->hasDisclosure());
        Q_EMIT detail->row(0, 0)->clicked();
        QCOMPARE(navigation->topViewController(), detail);
    }

    void emptyDetailHidesTheTables()
    {
        StoresFixture f;
        // A status-0 envelope must bring up the no-store notice and hide all three tables.
        f.route(QStringLiteral("a=get_shop_info"), EnvelopeText::make(0, QStringLiteral("该分店不存在")));
        auto *detail = new ShopDetailViewController;
        detail->setCompanyModel(flagship());
        stack(f, detail);
        QTRY_VERIFY_WITH_TIMEOUT(f.notices.shown(QStringLiteral("暂无该分店信息")), kWaitMs);
        QVERIFY(detail->table(0)->isHidden());
        QVERIFY(detail->table(1)->isHidden());
        QVERIFY(detail->table(2)->isHidden());
    }

    void calls_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QString>("notice");
        // A phone model with numbers gets the action sheet; one with no numbers gets the
        // no-contact notice; the two models that cannot call get the no-phone notice. Every row
        // with a notice must show no sheet.
        QTest::newRow("iPhone with numbers") << QStringLiteral("iPhone") << true << QString();
        QTest::newRow("iPhone without numbers")
            << QStringLiteral("iPhone") << false << QStringLiteral("该企业暂无联系方式");
        QTest::newRow("iPod touch") << QStringLiteral("iPod touch") << true << QStringLiteral("该设备不支持电话功能!");
        QTest::newRow("iPhone Simulator")
            << QStringLiteral("iPhone Simulator") << true << QStringLiteral("该设备不支持电话功能!");
    }

    void calls()
    {
        QFETCH(QString, model);
        QFETCH(bool, numbers);
        QFETCH(QString, notice);
        StoresFixture f;
        // The device model is stored before the screen is built, and the answer's numbers are
        // picked by the row.
        Defaults::setValue(QStringLiteral("DEVICE_MODEL"), model);
        f.route(QStringLiteral("a=get_shop_info"), detailBody(numbers ? kTwoNumbers : QJsonArray()));
        auto *detail = new ShopDetailViewController;
        detail->setCompanyModel(flagship());
        stack(f, detail);
        QTRY_VERIFY_WITH_TIMEOUT(detail->shopDetail(), kWaitMs);
        Q_EMIT detail->row(0, 1)->clicked();
        if (!notice.isEmpty()) {
            QVERIFY(f.notices.shown(notice));
            QVERIFY(ActionSheet::visibleSheets().isEmpty());
            return;
        }
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        ActionSheet *sheet = ActionSheet::visibleSheets().first();
        QCOMPARE(sheet->title(), QStringLiteral("东三环旗舰店"));
        // One button per number in answer order, then cancel at index 2, so button index i opens
        // number i.
        QCOMPARE(sheet->buttonTitles(),
                 (QStringList{QStringLiteral("010-65981100（销售热线）"), QStringLiteral("010-65981122（售后服务）"),
                              QStringLiteral("取消")}));
        QCOMPARE(sheet->cancelButtonIndex(), 2);
        // Cancel must open nothing; button 1 then must open only the second number as a tel: URL.
        sheet->clickButton(2);
        QVERIFY(UrlOpener::opened().isEmpty());
        Q_EMIT detail->row(0, 1)->clicked();
        ActionSheet::visibleSheets().first()->clickButton(1);
        QCOMPARE(UrlOpener::opened(), QList<QUrl>{QUrl(QStringLiteral("tel:010-65981122"))});
        QVERIFY(!f.notices.shown(QStringLiteral("该设备不支持电话功能!")));

        // A desktop with nothing to place the call with says so, in the
        // words used for a device that is no phone.
        UrlOpener::setRecordOnly(true, false);
        f.notices.clear();
        Q_EMIT detail->row(0, 1)->clicked();
        ActionSheet::visibleSheets().first()->clickButton(0);
        QCOMPARE(UrlOpener::opened().last(), QUrl(QStringLiteral("tel:010-65981100")));
        QCOMPARE(f.notices.texts(), QStringList{QStringLiteral("该设备不支持电话功能!")});
    }

    void bookingOpensTheRegisteredForm()
    {
        StoresFixture f;
        f.route(QStringLiteral("a=get_shop_info"), StoresFixture::data(QStringLiteral("shop_detail.json")));
        std::shared_ptr<CompanyModel> asked;
        // The factory is static. It records the store it was given and returns a plain screen to
        // push.
        ShopDetailViewController::setBookingFactory([&](const std::shared_ptr<CompanyModel> &store) {
            asked = store;
            return new ViewController;
        });
        auto *detail = new ShopDetailViewController;
        detail->setCompanyModel(flagship());
        NavigationController *navigation = stack(f, detail);
        Q_EMIT detail->row(2, 0)->clicked();
        // The factory is reset before the checks, so a failed check cannot leave this lambda in
        // place for later tests.
        ShopDetailViewController::setBookingFactory({});
        // The factory must get the detail's own model, checked by pointer identity, and its screen
        // must be pushed on top.
        QVERIFY(asked == detail->companyModel());
        QVERIFY(navigation->topViewController() != detail);
    }

    void fromTheBookingForm()
    {
        StoresFixture f;
        f.route(QStringLiteral("a=get_shop_info"), StoresFixture::data(QStringLiteral("shop_detail.json")));
        auto shop = std::make_shared<BaseShopModel>();
        shop->setShopid(QStringLiteral("1101"));
        shop->setShopname(QStringLiteral("东三环店"));
        auto *detail = new CompanyDetailViewController;
        detail->setBaseModel(shop);
        NavigationController *navigation = stack(f, detail);
        QCOMPARE(detail->nameLabel()->text(), QStringLiteral("东三环店"));
        // The booking form's detail has no third table, so it offers no booking row.
        QVERIFY(!detail->table(2));
        QVERIFY(detail->row(0, 0)->hasDisclosure());
        QTRY_VERIFY_WITH_TIMEOUT(detail->shopDetail(), kWaitMs);
        Q_EMIT detail->row(0, 0)->clicked();
        auto *map = qobject_cast<CompanyDetailMapViewController *>(navigation->topViewController());
        QVERIFY(map);
        // The shop model gave only the id and name, so the map's coordinates must come from the
        // detail answer, while the name comes from shopname.
        QCOMPARE(map->companyModel()->name(), QStringLiteral("东三环店"));
        QCOMPARE(map->companyModel()->latitude(), 39.9135);
        QCOMPARE(map->companyModel()->longitude(), 116.4614);
    }
};

LUMENAR_TEST(TestShopDetail)

#include "tst_storescreens.moc"
