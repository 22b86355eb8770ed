// The booking history: records read from canned answers, the row texts and
// heights, and the screen against a stub: paging by page number, the empty
// view after an empty first page only, failures that keep what is shown.
#include "AppointmentsFixture.h"
#include "support/WaitTimes.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "appointments/AdvisorHistoryListModel.h"
#include "appointments/AdvisorHistoryModel.h"
#include "appointments/AdvisorHistoryViewController.h"
#include "appointments/HistoryCell.h"
#include "service/HttpRequest.h"
#include "service/JsonValues.h"
#include "widgets/Palette.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Builds one history record with string fields. The name and address carry the id: booking(7)
// gives id "7", name "西湖店7" and address "文三路7号". Remarks are an empty string.
QJsonObject booking(int id)
{
    return QJsonObject{{QStringLiteral("id"), QString::number(id)},
                       {QStringLiteral("shopid"), QStringLiteral("101")},
                       {QStringLiteral("cityname"), QStringLiteral("杭州")},
                       {QStringLiteral("name"), QStringLiteral("西湖店%1").arg(id)},
                       {QStringLiteral("address"), QStringLiteral("文三路%1号").arg(id)},
                       {QStringLiteral("status"), QStringLiteral("待确认")},
                       {QStringLiteral("type"), QStringLiteral("常规保养")},
                       {QStringLiteral("remarks"), QStringLiteral("")},
                       {QStringLiteral("time"), QStringLiteral("2026-12-20 10:00")}};
}

// Wraps count records with ids first through first+count-1 in an envelope, e.g. page(200, 4) gives
// ids 200 to 203. A count of 0 gives an empty list, which the tests use as an empty page.
QByteArray page(int first, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(booking(first + i));
    return EnvelopeText::make(1, QString(), list);
}

QJsonValue parse(const QByteArray &body)
{
    return JsonValues::parseJson(body);
}

} // namespace

// Checks the list model and the cell's texts and heights directly, without a screen or requests.
class TestHistoryRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cannedPage()
    {
        AdvisorHistoryListModel model;
        model.receive(PagedListModel::Load::Refresh,
                      parse(AppointmentsFixture::data(QStringLiteral("history_page.json"))));
        // The canned file yields five rows; rows 0, 2 and 3 are the ones examined below.
        QCOMPARE(model.count(), 5);
        const AdvisorHistoryModel *first = model.at(0);
        QCOMPARE(first->Id(), QStringLiteral("31"));
        QCOMPARE(first->shopId(), QStringLiteral("101"));
        QCOMPARE(first->cityname(), QStringLiteral("杭州"));
        QCOMPARE(first->name(), QStringLiteral("鹿鸣汽车杭州西湖店"));
        QCOMPARE(first->address(), QStringLiteral("杭州市西湖区文三路88号"));
        QCOMPARE(first->status(), QStringLiteral("待确认"));
        QCOMPARE(first->type(), QStringLiteral("常规保养"));
        QCOMPARE(first->remarks(), QStringLiteral("上午到店"));
        QCOMPARE(first->time(), QStringLiteral("2026-12-20 10:00"));
        // A number is kept as its text; absent keys stay null.
        QCOMPARE(model.at(2)->shopId(), QStringLiteral("102"));
        QVERIFY(model.at(2)->address().isNull());
        QVERIFY(model.at(2)->remarks().isNull());
        // The empty string gives a row with every field null.
        const AdvisorHistoryModel *blank = model.at(3);
        QVERIFY(blank->Id().isNull() && blank->name().isNull() && blank->time().isNull() && blank->type().isNull());
        QVERIFY(model.hasMore());
    }

    // Bodies that parse to something other than a list of records: not JSON, no value, an object
    // or an empty string as value, or a bare array.
    void unreadableAnswersAreEmptyPages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << QByteArray("<html>");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("value object") << QByteArray(R"({"status":1,"value":{"id":"1"}})");
        QTest::newRow("value empty string") << QByteArray(R"({"status":1,"value":""})");
        QTest::newRow("array body") << QByteArray(R"([{"id":"1"}])");
    }
    void unreadableAnswersAreEmptyPages()
    {
        QFETCH(QByteArray, body);
        AdvisorHistoryListModel model;
        // The list is filled first, so emptying it by the unreadable first page can be seen.
        model.receive(PagedListModel::Load::Refresh, parse(page(1, 3)));
        QCOMPARE(model.count(), 3);
        // A first page that says nothing empties the list...
        model.receive(PagedListModel::Load::Refresh, parse(body));
        QCOMPARE(model.count(), 0);
        // ...a later one only ends the paging.
        model.receive(PagedListModel::Load::Refresh, parse(page(1, 10)));
        model.receive(PagedListModel::Load::More, parse(body));
        QCOMPARE(model.count(), 10);
        QVERIFY(!model.hasMore());
    }

    void rowTextsAndHeights()
    {
        AdvisorHistoryModel m;
        m.setName(QStringLiteral("西湖店"));
        m.setType(QStringLiteral("保养"));
        m.setStatus(QStringLiteral("待确认"));
        QCOMPARE(HistoryCell::typeText(m), QStringLiteral("预约类型：保养"));
        QCOMPARE(HistoryCell::statusText(m), QStringLiteral("预约状态：待确认"));
        // Missing remarks still show the label and the three spaces.
        QCOMPARE(HistoryCell::remarksText(m), QStringLiteral("备注：   "));
        const int line = HistoryCell::textHeight(QStringLiteral("备注："));
        QVERIFY(line > 0);
        const int oneLine = HistoryCell::rowHeight(&m);
        // Row height is the item text's height rounded down to a multiple of 20, plus 75, plus one
        // remarks line, plus 20. For example, an item height of 45 counts as 40.
        QCOMPARE(oneLine, HistoryCell::textHeight(QStringLiteral("预约类型：保养")) / 20 * 20 + 75 + line + 20);

        // Remarks of several lines make the row taller by their height.
        AdvisorHistoryModel tall = m;
        tall.setRemarks(QStringLiteral("第一行\n第二行\n第三行"));
        // The extra height is the full remarks text's height minus the single line the short row
        // already counts.
        QCOMPARE(HistoryCell::rowHeight(&tall) - oneLine,
                 HistoryCell::textHeight(QStringLiteral("备注：第一行\n第二行\n第三行")) - line);
        // A long item wraps at 260 points; its height counts in steps of 20.
        AdvisorHistoryModel longItem = m;
        // Forty copies of one CJK character should wrap to at least three lines; the 3 subtracted
        // allows some slack in the line height.
        longItem.setType(QString(40, QChar(0x4FDD)));
        const int t = HistoryCell::textHeight(HistoryCell::typeText(longItem));
        QVERIFY(t >= 3 * line - 3);
        QCOMPARE(HistoryCell::rowHeight(&longItem), t / 20 * 20 + 75 + line + 20);

        HistoryCell cell;
        // The cell is given exactly the tall row's height, so the remarks label's bottom must fit
        // inside it.
        cell.resize(320, HistoryCell::rowHeight(&tall));
        cell.setContentData(&tall);
        QCOMPARE(cell.nameLabel()->text(), QStringLiteral("西湖店"));
        // The cell's remarks text is the remarks plus three trailing spaces.
        QCOMPARE(cell.remarksLabel()->text(), QStringLiteral("备注：第一行\n第二行\n第三行   "));
        QVERIFY(cell.remarksLabel()->geometry().bottom() < cell.height());
        QVERIFY(cell.statuLabel()->geometry().top() >= cell.typeLabel()->geometry().bottom());
        // Name, time and item, one under the other.
        QVERIFY(cell.timeLabel()->geometry().top() > cell.nameLabel()->geometry().bottom());
        QVERIFY(cell.typeLabel()->geometry().top() > cell.timeLabel()->geometry().bottom());
        // With no data, the item label keeps only its prefix and the time label is empty.
        cell.setContentData(nullptr);
        QCOMPARE(cell.typeLabel()->text(), QStringLiteral("预约类型："));
        QCOMPARE(cell.timeLabel()->text(), QString());
    }
};

// Drives the history screen against routes in the fixture; each route is keyed by a query fragment
// such as "page=2".
class TestHistoryScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppointmentsFixture> f;
    std::unique_ptr<NavigationController> nav;
    AdvisorHistoryViewController *screen = nullptr;

    // The screen starts loading page 1 by itself once built; the tests wait on its count instead
    // of triggering a load.
    void open()
    {
        screen = new AdvisorHistoryViewController;
        nav = std::make_unique<NavigationController>(screen, f->window.get());
        nav->setGeometry(0, 20, 320, 460);
        f->window->show();
    }
    // startLoading(1) asks for the next page, and startLoading(-1) reloads from page 1, as the
    // paging test shows.
    void pullUp() { screen->pullController()->startLoading(1); }
    void pullDown() { screen->pullController()->startLoading(-1); }

private Q_SLOTS:
    // No routes by default; each test routes the pages it needs.
    void init() { f = std::make_unique<AppointmentsFixture>(); }
    void cleanup()
    {
        nav.reset();
        f.reset();
    }

    void pagesByNumber()
    {
        f->delegate.userModel()->setUserId(QStringLiteral("u-77"));
        f->route(QStringLiteral("page=1"), page(100, 10));
        f->route(QStringLiteral("page=2"), page(200, 4));
        f->route(QStringLiteral("page=3"), page(300, 0));
        open();
        QCOMPARE(screen->titleText(), QStringLiteral("历史预约"));
        QVERIFY(screen->backBtn()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(screen->count(), 10, kWaitMs);
        // The first request's query must carry the fixed m and vanta_id values, the user id set
        // above, the fixture's device id and a page size of 10.
        const QByteArray first = f->lastTargetFor(QStringLiteral("get_reserve_history"));
        QCOMPARE(AppointmentsFixture::value(first, QStringLiteral("m")), QStringLiteral("vanta"));
        QCOMPARE(AppointmentsFixture::value(first, QStringLiteral("vanta_id")), QStringLiteral("1024"));
        QCOMPARE(AppointmentsFixture::value(first, QStringLiteral("userid")), QStringLiteral("u-77"));
        QCOMPARE(AppointmentsFixture::value(first, QStringLiteral("uuid")), QString::fromLatin1(TestHome::kDeviceId));
        QCOMPARE(AppointmentsFixture::value(first, QStringLiteral("count")), QStringLiteral("10"));
        QCOMPARE(screen->fileObjects().size(), 10);
        QCOMPARE(screen->fileObjects().last(), QStringLiteral("9"));
        QVERIFY(!screen->emptyView()->isVisible());
        QCOMPARE(screen->tableView()->numberOfRows(), 10);
        // Table rows use the height HistoryCell::rowHeight computes for each model.
        QCOMPARE(screen->tableView()->rowHeight(0), HistoryCell::rowHeight(screen->modelAt(0)));

        screen->pullController()->setHasMore(true);
        pullUp();
        // Ten rows plus four makes 14. Page 2 becomes current and its first row has id 200.
        QTRY_COMPARE_WITH_TIMEOUT(screen->count(), 14, kWaitMs);
        QCOMPARE(screen->currentPage(), 2);
        QCOMPARE(screen->modelAt(10)->Id(), QStringLiteral("200"));
        QCOMPARE(screen->fileObjects().size(), 14);
        screen->pullController()->setHasMore(true);
        pullUp();
        // Page 3 is empty, so the test waits until it has been asked for once and loading has
        // ended. The count stays 14, paging ends, and the empty view stays hidden because this was
        // not the first page.
        QTRY_VERIFY_WITH_TIMEOUT(f->requestsFor(QStringLiteral("page=3")) == 1 && !screen->model()->isLoading(),
                                 kWaitMs);
        QCOMPARE(screen->count(), 14);
        QVERIFY(!screen->isHasMore());
        QVERIFY(!screen->emptyView()->isVisible());

        // Pulling down starts again from page 1.
        f->route(QStringLiteral("page=1"), page(500, 2));
        // Page 1 is rerouted to ids 500 and 501; the pull-down replaces all rows with these two
        // and resets the page to 1.
        pullDown();
        QTRY_COMPARE_WITH_TIMEOUT(screen->count(), 2, kWaitMs);
        QCOMPARE(screen->modelAt(0)->Id(), QStringLiteral("500"));
        QCOMPARE(screen->currentPage(), 1);
    }

    // Only an empty first page shows the two-line empty view. A later reload with rows hides it
    // again.
    void emptyViewOnlyAfterAnEmptyFirstPage()
    {
        f->route(QStringLiteral("page=1"), page(1, 0));
        open();
        QTRY_VERIFY_WITH_TIMEOUT(screen->emptyView()->isVisible(), kWaitMs);
        const QList<QLabel *> lines = screen->emptyView()->findChildren<QLabel *>();
        QStringList texts;
        for (QLabel *l : lines)
            texts << l->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("您还没有预约过哦，"), QStringLiteral("赶紧去预约吧！")}));
        // A reload with rows hides it.
        f->route(QStringLiteral("page=1"), page(1, 3));
        pullDown();
        QTRY_COMPARE_WITH_TIMEOUT(screen->count(), 3, kWaitMs);
        QVERIFY(!screen->emptyView()->isVisible());
    }

    // Leaving the screen while a page loads: the load is cancelled and
    // nothing of it reaches the screen (a failure reaching it would show the
    // offline notice).
    void destroyedWhileLoading_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("page on its way") << 200;
        QTest::newRow("failure on its way") << 500;
    }
    void destroyedWhileLoading()
    {
        QFETCH(int, status);
        f->route(QStringLiteral("page=1"), page(1, 10), 400, status);
        open();
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(QStringLiteral("page=1")), 1, kWaitMs);
        QPointer<HttpRequest> request = screen->questionRequest();
        QVERIFY(request);
        // With the network marked down, a failure reaching the screen would raise a notice, and
        // the last check would catch it.
        f->home->setNetworkUp(false);
        QPointer<AdvisorHistoryViewController> gone = screen;
        // Resetting the controller destroys the screen while page 1 is still pending; the QPointer
        // confirms it is gone.
        nav.reset();
        QVERIFY(!gone);
        // The wait is longer than the 400 given to the route, so a held-back answer would have
        // arrived by the checks.
        QTest::qWait(600);
        // The request is either deleted or marked cancelled.
        QVERIFY(!request || request->isCancelled());
        QCOMPARE(f->notices.texts(), QStringList());
    }

    void failuresKeepWhatIsShown()
    {
        // A failed first page: no rows and no empty view, with the notice.
        f->route(QStringLiteral("page=1"), QByteArray(), 0, 500);
        f->home->setNetworkUp(false);
        open();
        QTRY_VERIFY_WITH_TIMEOUT(f->notices.shown(QStringLiteral("网络数据请求失败！")), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->model()->isLoading(), kWaitMs);
        QCOMPARE(screen->count(), 0);
        QVERIFY(!screen->emptyView()->isVisible());
        // The failure alert is closed so it does not affect the steps after it.
        AlertProbe::closeAll();

        // A later page that fails keeps the rows and the paging.
        f->home->setNetworkUp(true);
        f->route(QStringLiteral("page=1"), page(1, 10));
        pullDown();
        QTRY_COMPARE_WITH_TIMEOUT(screen->count(), 10, kWaitMs);
        // Page 2 answers 404. Afterwards the rows, hasMore and page number 1 are unchanged, and
        // the pull state has ended.
        f->route(QStringLiteral("page=2"), QByteArray(), 0, 404);
        screen->pullController()->setHasMore(true);
        pullUp();
        QTRY_VERIFY_WITH_TIMEOUT(f->requestsFor(QStringLiteral("page=2")) == 1 && !screen->model()->isLoading(),
                                 kWaitMs);
        QCOMPARE(screen->count(), 10);
        QVERIFY(screen->model()->hasMore());
        QVERIFY(!screen->isPull());
        QCOMPARE(screen->currentPage(), 1);
    }
};

// The screen as the app shows it (font and style sheet): the grey ground
// reaches the foot of the screen below the cards, and each card's calendar
// mark lies inside the card, inset as the card is from the row's sides.
class TestHistoryLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Applies the app's font and style sheet, so the grab looks as it does in the app.
    void initTestCase() { LumenarAppDelegate::applyAppearance(); }

    void groundAndCards()
    {
        AppointmentsFixture f;
        f.route(QStringLiteral("page=1"), page(1, 2));
        auto *screen = new AdvisorHistoryViewController;
        NavigationController nav(screen, f.window.get());
        nav.setGeometry(0, 20, 320, 460);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(screen->count(), 2, kWaitMs);
        // Waits until row 1 has a cell before grabbing.
        QTRY_VERIFY(screen->tableView()->cellForRow(1));
        const QImage shot = f.window->grab().toImage();
        // Below the last card, down to the foot of the window.
        const int below =
            screen->tableView()->mapTo(f.window.get(), QPoint(0, screen->tableView()->rectForRow(1).bottom() + 20)).y();
        QVERIFY(below < 460);
        for (int y : {below, 479})
            QCOMPARE(QColor(shot.pixel(160, y)).name(), Palette::kPaneGrey.name());

        for (int row = 0; row < 2; ++row) {
            auto *cell = qobject_cast<HistoryCell *>(screen->tableView()->cellForRow(row));
            QVERIFY(cell);
            const QRect card = cell->bgImageView()->geometry();
            // The calendar mark's rectangle depends only on the cell width. It must sit at least
            // kCardInset inside the card's top and right edges and wholly within the card.
            const QRect mark = HistoryCell::calendarRect(cell->width());
            QVERIFY2(mark.top() - card.top() >= HistoryCell::kCardInset, qPrintable(QString::number(mark.top())));
            QVERIFY2(card.right() - mark.right() >= HistoryCell::kCardInset, qPrintable(QString::number(mark.right())));
            QVERIFY(card.contains(mark));
        }
    }
};

LUMENAR_TEST(TestHistoryRecords)
LUMENAR_TEST(TestHistoryScreen)
LUMENAR_TEST(TestHistoryLook)

#include "tst_history.moc"
