// The two article lists against a stub content API: paging by offset, the
// pull gestures, failures, the placeholder and the reader they open.
#include "ContentFixture.h"
#include "support/WaitTimes.h"
#include "support/PageIds.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "service/UserModel.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/NavigationController.h"
#include "content/Company_Article_Cell.h"
#include "content/Company_Article_ViewController.h"
#include "content/Company_Aryicle_Model.h"
#include "content/RWebViewController.h"
#include "content/VTCategoryListViewController.h"
#include "widgets/PullRefreshController.h"
#include "widgets/PullRefreshView.h"
#include "widgets/ScrollTableView.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <memory>

namespace {

// Every list request goes to this one path; routes tell requests apart only by a fragment of the
// query string.
const QString kApi = QStringLiteral("/api.php");

// Row ids in display order, compared against PageIds::range.
QStringList ids(const ArticleListViewController *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->modelAt(i)->Id();
    return out;
}

// Pulled past the top (pulled > 0) or past the end (pulled < 0) by that many points.
void pull(ArticleListViewController *list, int pulled)
{
    // Positive values drag down past the top (refresh) and negative values drag up past the end
    // (more). The tests show the threshold is above 60 points: 60 does nothing and 61 triggers.
    Touch::pull(list->tableView(), pulled, 200);
}

} // namespace

class TestArticleLists : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> f;

    std::unique_ptr<Company_Article_ViewController> openNewest(const QString &name = QStringLiteral("最新资讯"))
    {
        // The 320x460 size matches the fixture window. loadViewIfNeeded starts the first page
        // request; the caller owns the list.
        auto list = std::make_unique<Company_Article_ViewController>(name);
        list->resize(320, 460);
        list->show();
        list->loadViewIfNeeded();
        return list;
    }

    // Counts stub requests whose target contains query, so a test can tell how often one offset
    // was asked for.
    int requestsFor(const QString &query) const
    {
        int n = 0;
        for (const StubServer::Request &r : f->stub.requests())
            n += QString::fromUtf8(r.target).contains(query) ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    // A new fixture per test, so stub routes, recorded requests, notices and the network flag
    // start fresh each time.
    void init() { f = std::make_unique<ContentFixture>(); }
    void cleanup() { f.reset(); }

    // First page replaces, later pages append, an empty later page ends the
    // paging and a refresh restores it.
    void newestListPaging()
    {
        // The trailing & keeps fragments apart: "start=1&" is not contained in "start=10&".
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 10)));
        f->stub.route(kApi, QStringLiteral("start=10&"), ContentFixture::json(ContentFixture::page(11, 10)));
        f->stub.route(kApi, QStringLiteral("start=20&"), ContentFixture::json(ContentFixture::page(0, 0)));
        auto list = openNewest();
        QCOMPARE(list->titleText(), QStringLiteral("最新资讯"));
        QVERIFY(list->right_Button()->isVisible());
        // The first page replaces the empty list: 10 rows, ids 1..10.
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        const QString first = QString::fromUtf8(f->stub.requests().first().target);
        QVERIFY2(first.contains(QStringLiteral("m=article&a=new&share=new&vanta_id=1024&start=0&limit=10")),
                 qPrintable(first));
        QCOMPARE(ids(list.get()), PageIds::range(1, 10));
        QVERIFY(!list->emptyView()->isVisible());
        // A full page of 10 leaves the list open to more.
        QVERIFY(list->isHasMore());
        QVERIFY(!list->isPull());

        // A row shows its entry.
        auto *cell = qobject_cast<Company_Article_Cell *>(list->tableView()->cellForRow(0));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel()->text(), QStringLiteral("文章1"));
        // The first entry has views 100, so the label reads with that number.
        QCOMPARE(cell->viewsLabel()->text(), QStringLiteral("浏览:100"));
        QCOMPARE(cell->timeLabel()->text(), list->modelAt(0)->last_update_date());
        QCOMPARE(list->tableView()->rowHeight(0), Company_Article_Cell::rowHeight(list->modelAt(0)));

        // A pull of 61 points past the end asks for more; currentPage at once holds the offset
        // being requested, 10.
        pull(list.get(), -61);
        QVERIFY(list->isLoading());
        QVERIFY(list->isPull());
        QCOMPARE(list->currentPage(), 10);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 20, kWaitMs);
        QCOMPARE(ids(list.get()), PageIds::range(1, 20));
        QVERIFY(!list->isPull());
        QVERIFY(!list->isLoading());

        pull(list.get(), -61);
        // The third request asks for offset 20, which gets the empty page.
        QCOMPARE(list->currentPage(), 20);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QCOMPARE(list->count(), 20);
        // The empty page adds nothing and ends the paging.
        QVERIFY(!list->isHasMore());

        // Nothing more: pulling up shows no header and asks for nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        const int before = f->stub.requests().size();
        pull(list.get(), -100);
        QCOMPARE(list->pullType(), 0);
        QVERIFY(!list->pullController()->headerView()->isVisible());
        // Gives any request that was started time to reach the stub before the count is compared.
        QTest::qWait(200);
        QCOMPARE(f->stub.requests().size(), before);

        // A refresh loads the first page again, replaces the list and offers more again.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(101, 10)));
        pull(list.get(), 61);
        // A refresh resets the offset to 0 at once, before its answer arrives.
        QCOMPARE(list->currentPage(), 0);
        QCOMPARE(list->pullController()->headerView()->statusLabel()->text(), QStringLiteral("载入中..."));
        // The refresh replaces the 20 rows with ids 101..110 and turns paging back on.
        QTRY_COMPARE_WITH_TIMEOUT(ids(list.get()), PageIds::range(101, 10), kWaitMs);
        QVERIFY(list->isHasMore());
        QTRY_COMPARE_WITH_TIMEOUT(list->pullController()->headerView()->statusLabel()->text(),
                                  QStringLiteral("向下拖拽刷新"), kWaitMs);
        QVERIFY(
            list->pullController()->headerView()->lastUpdatedLabel()->text().startsWith(QStringLiteral("上次更新: ")));
    }

    void pullingDownSixtyDoesNotRefresh()
    {
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 10)));
        auto list = openNewest();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        // 60 points is at the threshold and does not refresh; 61 points does.
        pull(list.get(), 60);
        QVERIFY(!list->isLoading());
        QTest::qWait(300);
        // Only the opener's request has reached the stub.
        QCOMPARE(f->stub.requests().size(), 1);
        pull(list.get(), 61);
        QTRY_COMPARE_WITH_TIMEOUT(f->stub.requests().size(), 2, kWaitMs);
    }

    // A short page keeps the list open to more, but a list shorter than the
    // screen never offers "上拉显示更多".
    void shortListNeverOffersMore()
    {
        // A page of 3 is shorter than a full page of 10 and fills less than the 460-point screen.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 3)));
        auto list = openNewest();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, kWaitMs);
        pull(list.get(), -100);
        QCOMPARE(list->pullType(), 0);
        QVERIFY(!list->isHasMore());
        QVERIFY(list->pullController()->headerView()->statusLabel()->text() != QStringLiteral("松开显示更多"));
        QTest::qWait(200);
        // Pulling past the end of this short list sends no request.
        QCOMPARE(f->stub.requests().size(), 1);
    }

    // The opener's first request is still out when the user pulls down: the
    // refresh cancels it and only its own answer shows.
    void twoQuickPullsLeaveTheSecondAnswer()
    {
        // The opener's answer is held for 1200 ms.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 10), 1200));
        auto list = openNewest();
        // Waits until the opener's request has reached the stub, then gives offset 0 a new answer
        // with no delay for the refresh.
        QTRY_COMPARE_WITH_TIMEOUT(f->stub.requests().size(), 1, kWaitMs);
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(501, 10)));
        pull(list.get(), 80);
        QVERIFY(list->isPull());
        QTRY_COMPARE_WITH_TIMEOUT(ids(list.get()), PageIds::range(501, 10), kWaitMs);
        // 1500 ms is past the 1200 ms delay, so the first answer has had time to come back.
        QTest::qWait(1500); // past the first answer's time
        QCOMPARE(ids(list.get()), PageIds::range(501, 10));
        // Exactly two requests: the opener's and the refresh.
        QCOMPARE(f->stub.requests().size(), 2);
    }

    void categoryListRequestsAndGroup()
    {
        // The category list asks for offset 1 first, then offset 10; the entries carry vanta_id
        // 2048, unlike the configured 1024.
        f->stub.route(kApi, QStringLiteral("category_id=55&vanta_id=1024&start=1&"),
                      ContentFixture::json(ContentFixture::page(1, 10, QStringLiteral("2048"))));
        f->stub.route(kApi, QStringLiteral("category_id=55&vanta_id=1024&start=10&"),
                      ContentFixture::json(ContentFixture::page(11, 4, QStringLiteral("2048"))));
        ViewController *screen = ModuleScreens::createCategoryList(QStringLiteral("1024"), QStringLiteral("55"),
                                                                   QStringLiteral("集团新闻"), 1);
        auto *list = qobject_cast<VTCategoryListViewController *>(screen);
        QVERIFY(list);
        // A navigation controller is needed so choosing a row can push the reader on top.
        NavigationController navigation(list);
        navigation.resize(320, 460);
        navigation.show();
        QCOMPARE(list->titleText(), QStringLiteral("集团新闻"));
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        const QString target = QString::fromUtf8(f->stub.requests().first().target);
        QVERIFY2(target.contains(QStringLiteral(
                     "datatype=json&m=article&a=list&share=new&category_id=55&vanta_id=1024&start=1&limit=10")),
                 qPrintable(target));
        // Offset 1 was asked for, yet rows count from 0 and the next page is 10.
        QCOMPARE(list->currentPage(), 0);
        // Asks for start=10, which gives 4 more rows: 10 + 4 = 14.
        pull(list, -61);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 14, kWaitMs);
        QVERIFY(list->isHasMore()); // a short page does not end the list

        // Choosing a row opens the reader on it with the whole list as its group.
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        // Scrolls back to the top so row 2 is on screen for the tap.
        list->tableView()->setContentOffsetY(0);
        const QRect row2 = list->tableView()->rectForRow(2);
        Touch::tap(list->tableView(), row2.center());
        auto *reader = qobject_cast<RWebViewController *>(navigation.topViewController());
        QVERIFY(reader);
        // The reader opens on the tapped row, index 2, which holds id 3.
        QCOMPARE(reader->currentIndex(), 2);
        QCOMPARE(reader->style(), 0);
        QCOMPARE(reader->group().size(), 14);
        QCOMPARE(reader->group().at(2).value(QStringLiteral("articleId")).toString(), QStringLiteral("3"));
        // For this list the group takes vantaId from each entry (2048), not from the configured
        // value.
        QCOMPARE(reader->group().at(2).value(QStringLiteral("vantaId")).toString(), QStringLiteral("2048"));
        QVERIFY(
            reader->currentUrl().toString().endsWith(QStringLiteral("m=article&a=view2&vanta_id=2048&article_id=3")));
    }

    // The newest list fills its reader group with the configured 1024, even though its entries say
    // 77.
    void newestListGroupUsesTheConfiguredEnterprise()
    {
        f->stub.route(kApi, QStringLiteral("start=0&"),
                      ContentFixture::json(ContentFixture::page(1, 4, QStringLiteral("77"))));
        auto *list = new Company_Article_ViewController;
        NavigationController navigation(list);
        navigation.resize(320, 460);
        navigation.show();
        // readerGroup builds one entry per row: 4 rows, with the last one holding id 4.
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 4, kWaitMs);
        const QList<QVariantMap> group = list->readerGroup();
        QCOMPARE(group.size(), 4);
        for (const QVariantMap &entry : group)
            QCOMPARE(entry.value(QStringLiteral("vantaId")).toString(), QStringLiteral("1024"));
        QCOMPARE(group.at(3).value(QStringLiteral("articleId")).toString(), QStringLiteral("4"));
    }

    void titleFromTheSession()
    {
        // The session's user model gives the title used when the list is opened with no name.
        auto user = std::make_unique<UserModel>();
        user->setArticl_Name(QStringLiteral("资讯中心"));
        f->delegate.setUserModel(std::move(user));
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 1)));
        auto list = openNewest(QString());
        QCOMPARE(list->titleText(), QStringLiteral("资讯中心"));
        // A name passed to ModuleScreens::create wins over the session's title.
        ViewController *made = ModuleScreens::create(ModuleCode::Article, QStringLiteral("头条"));
        QVERIFY(qobject_cast<Company_Article_ViewController *>(made));
        made->loadViewIfNeeded();
        QCOMPARE(static_cast<BaseViewController *>(made)->titleText(), QStringLiteral("头条"));
        // made is a raw pointer from ModuleScreens::create, so the test deletes it here.
        delete made;
    }

    // An empty first page shows the placeholder; a later page with rows hides it.
    void placeholder()
    {
        // An empty first page makes the placeholder appear.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(0, 0)));
        auto list = openNewest();
        QTRY_VERIFY_WITH_TIMEOUT(list->emptyView()->isVisible(), kWaitMs);
        QVERIFY(list->emptyView()->findChild<QLabel *>()->text().isEmpty() == false);
        bool found = false;
        for (QLabel *label : list->emptyView()->findChildren<QLabel *>())
            found = found || label->text() == QStringLiteral("正在建设中，敬请期待！");
        QVERIFY(found);
        // After this reroute, a refresh gets 2 rows, which hides the placeholder.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 2)));
        pull(list.get(), 80);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, kWaitMs);
        QVERIFY(!list->emptyView()->isVisible());
        // A refresh that comes back empty empties the list again.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(0, 0)));
        // Waits for the previous pull to settle before the next refresh.
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        pull(list.get(), 80);
        QTRY_VERIFY_WITH_TIMEOUT(list->emptyView()->isVisible(), kWaitMs);
        // The empty refresh clears the list instead of keeping the old rows.
        QCOMPARE(list->count(), 0);
    }

    void unparsableBodyKeepsTheList()
    {
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 10)));
        // Status 200 with an HTML body that is not JSON.
        f->stub.route(kApi, QStringLiteral("start=10&"), ContentFixture::json("<html>busy</html>"));
        auto list = openNewest();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        pull(list.get(), -61);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QCOMPARE(list->count(), 10);
        QVERIFY(!list->isLoading());
        // The offset goes back from 10 to 0, the offset of the last page shown.
        QCOMPARE(list->currentPage(), 0);
    }

    void failure_data()
    {
        // The same server error, with the network flag on or off.
        QTest::addColumn<bool>("networkUp");
        QTest::newRow("server error with network") << true;
        QTest::newRow("no network") << false;
    }

    // A failed page keeps the entries and the offset of the last page shown;
    // the notice (and the alert) come only without a network.
    void failure()
    {
        QFETCH(bool, networkUp);
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 10)));
        // The second page fails with status 500.
        f->stub.route(kApi, QStringLiteral("start=10&"), ContentFixture::json("{}", 0, 500));
        auto list = openNewest();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        // Set after the first page is shown, so only the failing request sees this network state.
        f->home->setNetworkUp(networkUp);
        pull(list.get(), -61);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QVERIFY(!list->isLoading());
        QCOMPARE(list->count(), 10);
        QCOMPARE(list->currentPage(), 0);
        // The notice and the alert appear only when the network flag is off.
        QCOMPARE(f->noticeShows(QStringLiteral("网络数据请求失败！")), !networkUp);
        QCOMPARE(ContentFixture::alertShows(QStringLiteral("你的网络好像有问题，请重试！")), !networkUp);
        // A failed later page never brings up the placeholder over rows that are already shown.
        QVERIFY(!list->emptyView()->isVisible());
    }

    // A failed refresh leaves the list and its offset: the next pull-up asks
    // for the page after the last one shown, not for the second page again.
    void failedRefreshThenPullUp()
    {
        // Offset start answers with ids start + 1 onward, e.g. start=20 gives ids 21..30.
        for (int start : {0, 10, 20, 30})
            f->stub.route(kApi, QStringLiteral("start=%1&").arg(start),
                          ContentFixture::json(ContentFixture::page(start + 1, 10)));
        auto list = openNewest();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        // Two pull-ups fill the list to 20 and then 30 rows.
        for (int shown : {20, 30}) {
            QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
            pull(list.get(), -61);
            QTRY_COMPARE_WITH_TIMEOUT(list->count(), shown, kWaitMs);
        }
        // From here on the refresh of offset 0 fails.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json("{}", 0, 500));
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        // Scrolls to the top so the drag goes past the top and refreshes.
        list->tableView()->setContentOffsetY(0);
        pull(list.get(), 61);
        QCOMPARE(list->currentPage(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QCOMPARE(ids(list.get()), PageIds::range(1, 30));
        // After the failure the offset goes back to 20, the offset of the last page shown (ids
        // 21..30), not to the 0 the refresh used.
        QCOMPARE(list->currentPage(), 20);

        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        pull(list.get(), -61);
        // The next pull-up asks for start=30, giving ids 31..40 and 40 rows in all.
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 40, kWaitMs);
        QCOMPARE(ids(list.get()), PageIds::range(1, 40));
    }

    // A failed page is asked for again by the next pull-up: none is skipped.
    void failedPageIsAskedForAgain()
    {
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 10)));
        f->stub.route(kApi, QStringLiteral("start=10&"), ContentFixture::json("{}", 0, 500));
        auto list = openNewest();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        pull(list.get(), -61);
        // 10 while the failing request runs, then back to 0 once it has failed.
        QCOMPARE(list->currentPage(), 10);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QCOMPARE(list->currentPage(), 0);

        // Offset 10 now succeeds; offset 20 is routed too, so asking for it by mistake would show
        // up in requestsFor.
        f->stub.route(kApi, QStringLiteral("start=10&"), ContentFixture::json(ContentFixture::page(11, 10)));
        f->stub.route(kApi, QStringLiteral("start=20&"), ContentFixture::json(ContentFixture::page(21, 10)));
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        pull(list.get(), -61);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 20, kWaitMs);
        QCOMPARE(ids(list.get()), PageIds::range(1, 20));
        // Offset 10 was asked for twice (the failure and the retry), and offset 20 was never
        // skipped ahead to.
        QCOMPARE(requestsFor(QStringLiteral("start=10&")), 2);
        QCOMPARE(requestsFor(QStringLiteral("start=20&")), 0);
    }

    // A refresh keeps the entries on screen until its answer is in.
    void refreshReplacesOnlyWhenItsAnswerArrives()
    {
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 10)));
        auto list = openNewest();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        // The refresh's answer is held for 400 ms so the old rows can be checked in the meantime.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(101, 10), 400));
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        pull(list.get(), 61);
        QVERIFY(list->isLoading());
        // While the refresh runs, the old ids 1..10 stay on screen.
        QCOMPARE(ids(list.get()), PageIds::range(1, 10));
        QTRY_COMPARE_WITH_TIMEOUT(ids(list.get()), PageIds::range(101, 10), kWaitMs);
    }

    // A list destroyed while its request runs hears nothing of it.
    void destroyedWhileLoading()
    {
        // The reply is held for 300 ms, so the request is still running when the list goes away.
        f->stub.route(kApi, QStringLiteral("start=0&"), ContentFixture::json(ContentFixture::page(1, 10), 300));
        auto list = openNewest();
        // A QPointer becomes null if the request object is deleted, so it can be checked after the
        // list is gone.
        QPointer<HttpRequest> request = list->selfRequest();
        QVERIFY(request);
        list.reset();
        // 500 ms is past the 300 ms delay, so the reply has had time to arrive.
        QTest::qWait(500);
        // Passes if the request was deleted or marked cancelled.
        QVERIFY(!request || request->isCancelled());
    }

    // Rows far off screen give up their decoded thumbnails and fetch them
    // again when they come back; their rows keep their height meanwhile.
    void farRowsReleaseThumbnails()
    {
        // One 400x300 PNG used as every row's thumbnail.
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        StubServer::Reply thumbnail;
        QBuffer buffer(&thumbnail.body);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // no-store tells HTTP clients not to cache the image, so fetches() counts each time a
        // thumbnail is asked for again.
        thumbnail.header("Content-Type", "image/png").header("Cache-Control", "no-store");
        f->stub.route(QStringLiteral("/thumb.png"), thumbnail);
        QJsonArray entries;
        // Sixty entries, each with its own ?n= query, so the fetches for one row can be counted.
        for (int n = 1; n <= 60; ++n)
            entries.append(QJsonObject{
                {QStringLiteral("id"), QString::number(n)},
                {QStringLiteral("title"), QStringLiteral("文章%1").arg(n)},
                {QStringLiteral("summary"), QStringLiteral("第%1篇的摘要").arg(n)},
                {QStringLiteral("image_url"), f->stub.url(QStringLiteral("/thumb.png?n=%1").arg(n)).toString()}});
        f->stub.route(kApi, QStringLiteral("start=0&"),
                      ContentFixture::json(
                          EnvelopeText::make(1, QString(), QJsonObject{{QStringLiteral("articlelist"), entries}})));
        auto list = openNewest();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 60, kWaitMs);
        // Waits until both the first and the last row know their picture width, which means the
        // last row is laid out for its picture.
        QTRY_VERIFY_WITH_TIMEOUT(list->modelAt(0)->imageWidth() > 0 && list->modelAt(59)->imageWidth() > 0, kWaitMs);
        QVERIFY(!list->modelAt(0)->image().isNull());
        // The last row is far below the screen: laid out for its picture, not holding it.
        QVERIFY(list->modelAt(59)->image().isNull());
        ScrollTableView *table = list->tableView();
        // Row 0's height, kept so it can be checked after its image is released.
        const int height = table->rowHeight(0);
        // Counts requests whose target ends with /thumb.png?n=N. endsWith keeps "?n=1" from
        // matching "?n=11", whose last four characters are "n=11".
        const auto fetches = [this](int n) {
            int count = 0;
            for (const StubServer::Request &r : f->stub.requests())
                count += r.target.endsWith("/thumb.png?n=" + QByteArray::number(n)) ? 1 : 0;
            return count;
        };
        QCOMPARE(fetches(1), 1);

        // Scrolls to the bottom: row 0 goes far off screen and row 59 comes into view.
        table->setContentOffsetY(table->maxOffsetY());
        QVERIFY(list->modelAt(0)->image().isNull());
        QVERIFY(list->modelAt(0)->isImageReleased());
        QTRY_VERIFY_WITH_TIMEOUT(!list->modelAt(59)->image().isNull(), kWaitMs);
        // Row 0 keeps its height after its image is released.
        QCOMPARE(table->rowHeight(0), height);

        table->setContentOffsetY(0);
        QTRY_VERIFY_WITH_TIMEOUT(!list->modelAt(0)->image().isNull(), kWaitMs);
        // Row 0's thumbnail was fetched a second time when it came back into view.
        QCOMPARE(fetches(1), 2);
        QVERIFY(!list->modelAt(0)->isImageReleased());
        QCOMPARE(table->rowHeight(0), height);
        // Back at the top, row 59 is far off screen again and has given up its image.
        QVERIFY(list->modelAt(59)->image().isNull());
    }
};

LUMENAR_TEST(TestArticleLists)
#include "tst_articlelists.moc"
