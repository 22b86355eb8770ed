// The two offer lists against a stub content API: their requests, paging by
// five with both pulls, the empty view, failures, rows with pictures, and
// choosing a row (a link offer goes to the system, never to the reader) inside
// a real container whose pan type the back buttons leave at 1.
#include "PromotionFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "service/UserModel.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "content/RWebViewController.h"
#include "promotions/OfferCell.h"
#include "promotions/OfferViewController.h"
#include "promotions/OldOfferCell.h"
#include "promotions/OldOfferViewController.h"
#include "promotions/OldPromotionModel.h"
#include "promotions/PromotionModel.h"
#include "util/DateText.h"
#include "util/RequestFailure.h"
#include "widgets/PullRefreshController.h"
#include "widgets/PullRefreshView.h"
#include "widgets/ScrollTableView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Both queries carry %1 for the page number, filled through arg(), and both ask for five records a
// page.
const QString kApi = PromotionFixture::kApi;
const QString kCurrentQuery =
    QStringLiteral("datatype=json&m=app_promotion&a=get_image&vantaid=1024&version=2.0&page=%1&count=5&share=new");
// This differs from kCurrentQuery only by isexpired=1, which is what separates the past list's
// requests.
const QString kPastQuery = QStringLiteral(
    "datatype=json&m=app_promotion&a=get_image&vantaid=1024&version=2.0&page=%1&count=5&isexpired=1&share=new");

// Collects the Id of each row in row order, so a test can check both which records loaded and
// their order.
QStringList ids(const OfferListViewController *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->recordAt(i)->Id();
    return out;
}

// A screen on its own stack, shown at phone size.
struct Shown
{
    // Puts the screen on its own NavigationController and shows it, which is what makes the list
    // load and send its first request. Shown destroys only the navigation; list is a plain pointer
    // to the root screen.
    explicit Shown(OfferListViewController *screen)
        : list(screen),
          navigation(std::make_unique<NavigationController>(screen))
    {
        // Later checks depend on this width: the past list's thumbnail ends at 320 - 10 - 1.
        navigation->resize(320, 460);
        navigation->show();
    }
    OfferListViewController *list;
    std::unique_ptr<NavigationController> navigation;
};

} // namespace

class TestOfferLists : public QObject
{
    Q_OBJECT
    std::unique_ptr<PromotionFixture> f;

    // This is the raw target of the most recent request the stub received. It needs at least one
    // request, because QList::last() on an empty list is undefined.
    QString lastTarget() const { return QString::fromUtf8(f->stub.requests().last().target); }
    // Waits up to kWaitMs until no pull is running, nothing is loading and the pull header has
    // finished returning. It returns false on timeout, so callers wrap it in QVERIFY. A gesture
    // made before this could be ignored or merged into the previous pull.
    bool waitIdle(OfferListViewController *list) const
    {
        return QTest::qWaitFor(
            [list] { return !list->isPull() && !list->isLoading() && !list->pullController()->isReturning(); },
            kWaitMs);
    }

private Q_SLOTS:
    // Qt runs init before and cleanup after each test function, including each data row, so every
    // test starts with a new fixture whose stub has no routes and has recorded no requests.
    void init() { f = std::make_unique<PromotionFixture>(); }
    void cleanup() { f.reset(); }

    // Both lists ask for page 1 when they load, five a page; the past list
    // asks for the expired offers. Titles and right buttons.
    void requestsAndTitles_data()
    {
        QTest::addColumn<bool>("past");
        QTest::newRow("current") << false;
        QTest::newRow("past") << true;
    }
    void requestsAndTitles()
    {
        QFETCH(bool, past);
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::canned(QStringLiteral("page_three.json"))));
        // The cast is needed because the two branches of the conditional have different pointer
        // types. Casting one of them to the base class lets the other convert to it.
        OfferListViewController *screen = past ? static_cast<OfferListViewController *>(new OldOfferViewController)
                                               : new OfferViewController(QStringLiteral("优惠活动"));
        Shown shown(screen);
        // page_three.json holds three records, so 3 rows means the first answer has been applied.
        QTRY_COMPARE_WITH_TIMEOUT(screen->count(), 3, kWaitMs);
        // Loading must send exactly one request, and it must ask for page 1.
        QCOMPARE(f->stub.requests().size(), 1);
        // QVERIFY2 is used so that a failure prints the target that was actually sent.
        QVERIFY2(lastTarget() == QStringLiteral("/api.php?") + (past ? kPastQuery : kCurrentQuery).arg(1),
                 qPrintable(lastTarget()));
        // The current list shows the title it was constructed with, and the past list always shows
        // "往期优惠".
        QCOMPARE(screen->titleText(), past ? QStringLiteral("往期优惠") : QStringLiteral("优惠活动"));
        // Each right button names the other list, so the two labels are swapped.
        QCOMPARE(screen->right_Button()->text(), past ? QStringLiteral("最新优惠") : QStringLiteral("往期优惠"));
        QVERIFY(screen->right_Button()->isVisibleTo(screen));
        QVERIFY(screen->menuBtn()->isVisibleTo(screen));
        // The whole button text fits its button.
        QVERIFY(screen->right_Button()->fontMetrics().horizontalAdvance(screen->right_Button()->text()) <
                screen->right_Button()->width());
    }

    // A first page of 3: 3 rows, no empty view, and pulling up loads nothing more.
    void firstPageOfThree()
    {
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::canned(QStringLiteral("page_three.json"))));
        Shown shown(new OfferViewController(QStringLiteral("优惠活动")));
        OfferListViewController *list = shown.list;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, kWaitMs);
        QCOMPARE(ids(list), (QStringList{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
        QCOMPARE(list->tableView()->numberOfRows(), 3);
        QVERIFY(!list->emptyView()->isVisible());
        QVERIFY(!list->isHasMore());
        QVERIFY(waitIdle(list));

        // The first page held fewer than five records, so this drag starts no pull: the pull type
        // stays 0, the header stays hidden and nothing loads.
        Touch::pull(list->tableView(), -100, 200);
        QCOMPARE(list->pullType(), 0);
        QVERIFY(!list->pullController()->headerView()->isVisible());
        QVERIFY(!list->isLoading());
        QTest::qWait(200); // nothing goes out late either
        // The only request is still the one sent at load.
        QCOMPARE(f->stub.requests().size(), 1);

        // A row shows its offer.
        auto *cell = qobject_cast<OfferCell *>(list->tableView()->cellForRow(1));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel()->text(), QStringLiteral("周末试驾"));
        QCOMPARE(cell->contentText(), QStringLiteral("预约试驾送好礼。"));
        QCOMPARE(cell->viewsLabel()->text(), QStringLiteral("浏览:98"));
        // The expected text comes from the same DateText conversion, so this check does not depend
        // on the date format or the time zone.
        QCOMPARE(cell->timeLabel()->text(), DateText::timeChangetoStr(QDateTime::fromSecsSinceEpoch(1733800000)));
        // isVisibleTo(cell) checks visibility relative to the cell, so the result does not depend
        // on whether the window itself is exposed.
        QVERIFY(!cell->pictureView()->isVisibleTo(cell));
    }

    // A first page of 5, then an empty page 2: 5 rows and no more offered.
    // Pulling down asks for page 1 again and offers more again.
    void fiveThenNone_data()
    {
        QTest::addColumn<bool>("past");
        QTest::newRow("current") << false;
        QTest::newRow("past") << true;
    }
    void fiveThenNone()
    {
        QFETCH(bool, past);
        const QString query = past ? kPastQuery : kCurrentQuery;
        // Routes match on a substring of the query. The ampersands on both sides keep "&page=1&"
        // from also matching page 10, 11 and so on.
        f->stub.route(kApi, QStringLiteral("&page=1&"),
                      PromotionFixture::json(PromotionFixture::canned(QStringLiteral("page_five.json"))));
        f->stub.route(kApi, QStringLiteral("&page=2&"),
                      PromotionFixture::json(PromotionFixture::canned(QStringLiteral("page_empty.json"))));
        Shown shown(past ? static_cast<OfferListViewController *>(new OldOfferViewController)
                         : new OfferViewController(QStringLiteral("优惠活动")));
        OfferListViewController *list = shown.list;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 5, kWaitMs);
        // A full first page of five offers more.
        QVERIFY(list->isHasMore());
        QCOMPARE(list->currentPage(), 1);
        QVERIFY(waitIdle(list));

        // The pull starts and moves to page 2 at once, before any answer arrives, so currentPage
        // reads 2 while the request is still in flight.
        Touch::pullUpFromEnd(list->tableView());
        QVERIFY(list->isPull());
        QCOMPARE(list->currentPage(), 2);
        QVERIFY(waitIdle(list));
        QCOMPARE(lastTarget(), QStringLiteral("/api.php?") + query.arg(2));
        // The empty page 2 adds no rows and clears hasMore, but currentPage keeps the page that
        // was asked for: 5 rows, page 2.
        QCOMPARE(list->count(), 5);
        QVERIFY(!list->isHasMore());
        QCOMPARE(list->currentPage(), 2);

        // With nothing more to load, pulling up again starts no pull, and no request goes out even
        // 200 ms later.
        const int before = f->stub.requests().size();
        Touch::pullUpFromEnd(list->tableView());
        QCOMPARE(list->pullType(), 0);
        QTest::qWait(200);
        QCOMPARE(f->stub.requests().size(), before);

        // Pulling down resets to page 1 as soon as the pull starts. Its answer replaces the 5 rows
        // rather than adding to them, and because that page is full again it offers more.
        Touch::pull(list->tableView(), 61, 150);
        QVERIFY(list->isPull());
        QCOMPARE(list->currentPage(), 1);
        QVERIFY(waitIdle(list));
        QCOMPARE(lastTarget(), QStringLiteral("/api.php?") + query.arg(1));
        QCOMPARE(list->count(), 5);
        QVERIFY(list->isHasMore());
    }

    // Page 1 offers more whatever its size, and only fewer than five
    // records take that back; a page 1 of more than five pages on.
    void firstPageSize_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("four") << 4 << false;
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << true;
        QTest::newRow("eleven") << 11 << true;
    }
    void firstPageSize()
    {
        QFETCH(int, records);
        QFETCH(bool, hasMore);
        // Builds the page-1 records with ids 100, 101 and so on, all of type 2.
        QJsonArray offers;
        for (int i = 0; i < records; ++i)
            offers.append(PromotionFixture::offer(QString::number(100 + i), 2));
        f->stub.route(kApi, QStringLiteral("&page=1&"), PromotionFixture::json(PromotionFixture::page(offers)));
        // Page 2 always holds the single record "9", so after a pull every row expects one extra
        // row: eleven gives 12.
        f->stub.route(
            kApi, QStringLiteral("&page=2&"),
            PromotionFixture::json(PromotionFixture::page({PromotionFixture::offer(QStringLiteral("9"), 2)})));
        Shown shown(new OfferViewController(QStringLiteral("优惠活动")));
        OfferListViewController *list = shown.list;
        // The test waits for the answer itself rather than a row count, because in the "none" row
        // the count never changes from 0.
        QTRY_VERIFY_WITH_TIMEOUT(list->model()->hasAnswered() && !list->model()->isLoading(), kWaitMs);
        QVERIFY(waitIdle(list));
        QCOMPARE(list->count(), records);
        QCOMPARE(list->isHasMore(), hasMore);
        // Rows that offer no more stop here; pulling up in them is covered by firstPageOfThree.
        if (!hasMore)
            return;
        Touch::pullUpFromEnd(list->tableView());
        QVERIFY(list->isPull());
        QVERIFY(waitIdle(list));
        QCOMPARE(lastTarget(), QStringLiteral("/api.php?") + kCurrentQuery.arg(2));
        QCOMPARE(list->count(), records + 1);
        // A page 2 of one record is fewer than five, so the list stops offering more.
        QVERIFY(!list->isHasMore());
    }

    // A response without "value" on page 1 leaves the list as it was: empty
    // with the empty view, or with its rows.
    void answerWithoutValue()
    {
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::canned(QStringLiteral("no_value.json"))));
        Shown shown(new OfferViewController(QStringLiteral("优惠活动")));
        OfferListViewController *list = shown.list;
        // The test waits on the empty view because the row count stays 0 and so cannot show that
        // the answer arrived.
        QTRY_VERIFY_WITH_TIMEOUT(list->emptyView()->isVisible(), kWaitMs);
        QCOMPARE(list->count(), 0);
        // The empty view's labels are read in child order, so the expected texts must be given in
        // that order.
        const QList<QLabel *> lines = list->emptyView()->findChildren<QLabel *>();
        QStringList texts;
        for (const QLabel *l : lines)
            texts << l->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("还没有优惠活动哦，"), QStringLiteral("再耐心等等吧！")}));

        // A pull down to reload with a real page hides the empty view again.
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::canned(QStringLiteral("page_three.json"))));
        Touch::pull(list->tableView(), 80, 150);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, kWaitMs);
        QVERIFY(!list->emptyView()->isVisible());
        QVERIFY(waitIdle(list));

        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::canned(QStringLiteral("no_value.json"))));
        Touch::pull(list->tableView(), 80, 150);
        QVERIFY(list->isPull());
        QVERIFY(waitIdle(list));
        // Three requests were sent (the load, the first pull and this pull), so the answer without
        // "value" did arrive and was dropped, and the 3 rows stay.
        QCOMPARE(f->stub.requests().size(), 3);
        QCOMPARE(list->count(), 3);
        QVERIFY(!list->emptyView()->isVisible());
    }

    // A failed request: the notice only when the network check finds no
    // network; the pull ends and the list keeps its rows.
    void failure_data()
    {
        QTest::addColumn<bool>("networkUp");
        QTest::newRow("network up") << true;
        QTest::newRow("network down") << false;
    }
    void failure()
    {
        QFETCH(bool, networkUp);
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::canned(QStringLiteral("page_five.json"))));
        Shown shown(new OfferViewController(QStringLiteral("优惠活动")));
        OfferListViewController *list = shown.list;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 5, kWaitMs);
        QVERIFY(waitIdle(list));
        // The network state is changed only after the first page has loaded, so only the failing
        // pull is affected by it.
        f->home->setNetworkUp(networkUp);
        // From here on every request to the API gets a failing answer.
        f->stub.route(kApi, PromotionFixture::json("{}", 0, 500));
        Touch::pullUpFromEnd(list->tableView());
        QVERIFY(list->isPull());
        QVERIFY(waitIdle(list));
        QCOMPARE(list->count(), 5);
        // The failure notice shows only in the "network down" row.
        QCOMPARE(f->noticeShows(RequestFailure::message()), !networkUp);
        QVERIFY(list->isHasMore()); // the user may pull again
    }

    // Pictures arrive after the list and change their own rows' heights.
    void picturesResizeTheirRows()
    {
        // Offers 1 and 3 have served pictures, one wide at 580 x 200 and one tall at 160 x 240.
        // Offer 2 has none, so it can serve as the height reference.
        QJsonArray offers{
            PromotionFixture::offer(QStringLiteral("1"), 2, f->servePicture(QStringLiteral("wide"), QSize(580, 200))),
            PromotionFixture::offer(QStringLiteral("2"), 2),
            PromotionFixture::offer(QStringLiteral("3"), 2, f->servePicture(QStringLiteral("tall"), QSize(160, 240))),
        };
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::page(offers)));
        // Both lists get the same page and are shown side by side, so one set of pictures is
        // checked against both cell layouts.
        Shown current(new OfferViewController(QStringLiteral("优惠活动")));
        Shown past(new OldOfferViewController);
        for (OfferListViewController *list : {current.list, past.list}) {
            QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, kWaitMs);
            // Both pictures must have been decoded in each list before any height is compared.
            QTRY_VERIFY_WITH_TIMEOUT(!list->recordAt(0)->image().isNull() && !list->recordAt(2)->image().isNull(),
                                     kWaitMs);
        }
        // The cast is valid because current.list was created as an OfferViewController.
        auto *now = static_cast<OfferViewController *>(current.list);
        // A picture resizes its row only after the table is first laid out, so this comparison is
        // retried until it holds.
        QTRY_COMPARE_WITH_TIMEOUT(now->tableView()->rowHeight(0), now->modelAt(0)->rowHeight(), kWaitMs);
        QCOMPARE(now->tableView()->rowHeight(1), now->modelAt(1)->rowHeight());
        QCOMPARE(now->tableView()->rowHeight(2), now->modelAt(2)->rowHeight());
        // With the same text, a picture row is text + 100 + 82 and a row without one is text + 62.
        // The picture row is therefore 120 taller.
        QCOMPARE(now->modelAt(0)->rowHeight() - now->modelAt(1)->rowHeight(), 100 + 20);
        auto *cell = qobject_cast<OfferCell *>(now->tableView()->cellForRow(0));
        QVERIFY(cell && cell->pictureView()->isVisibleTo(cell));
        // 580 x 200 is scaled down by half to fit the 290 x 100 box.
        QCOMPARE(cell->pictureView()->size(), QSize(290, 100));
        // The picture lies between the title and the content, inside the row.
        QVERIFY(cell->pictureView()->geometry().top() >= cell->titleLabel()->geometry().bottom());
        QVERIFY(cell->contentRect().top() > cell->pictureView()->geometry().bottom());
        QVERIFY(cell->timeLabel()->geometry().bottom() < cell->height());

        auto *old = static_cast<OldOfferViewController *>(past.list);
        // The tall picture's row is the 60-high thumbnail plus 62, which is 122.
        QTRY_COMPARE_WITH_TIMEOUT(old->tableView()->rowHeight(2), 60 + 62, kWaitMs);
        QCOMPARE(old->tableView()->rowHeight(0), old->modelAt(0)->rowHeight());
        auto *thumbCell = qobject_cast<OldOfferCell *>(old->tableView()->cellForRow(2));
        QVERIFY(thumbCell && thumbCell->snapImageView()->isVisibleTo(thumbCell));
        // A tall picture makes the thumbnail every row has.
        QCOMPARE(thumbCell->snapImageView()->size(), QSize(100, 60));
        // The thumbnail sits 10 in from the 320-wide window's edge. The extra -1 is there because
        // QRect::right() is left + width - 1.
        QCOMPARE(thumbCell->snapImageView()->geometry().right(), 320 - 10 - 1);
        // The summary gets 300 less the 100 thumbnail and a 10 gap.
        QCOMPARE(thumbCell->summaryRect().width(), 300 - 100 - 10);
    }

    // Choosing a row: a link offer (type 1) goes to the system and never to
    // the reader: web pages, calls, mails and messages open; any other
    // address, or one the desktop refuses, opens nothing and says so. Any
    // other offer opens its article in the reader, style 1 or 2.
    void choosingARow_data()
    {
        QTest::addColumn<bool>("past");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("desktopAccepts");
        QTest::addColumn<bool>("handedOn");
        QTest::addColumn<bool>("notice");
        // Every case is added once for each list, and addRow puts the list's name in front of the
        // row name.
        for (bool past : {false, true}) {
            const char *list = past ? "past, " : "current, ";
            QTest::addRow("%shttp link", list)
                << past << 1 << "http://offers.example.cn/a?x=1" << true << true << false;
            QTest::addRow("%shttps link", list) << past << 1 << "https://offers.example.cn/b" << true << true << false;
            QTest::addRow("%stel link", list) << past << 1 << "tel:4008201024" << true << true << false;
            QTest::addRow("%smailto link", list) << past << 1 << "mailto:offers@example.cn" << true << true << false;
            QTest::addRow("%ssms link", list) << past << 1 << "sms:10690000" << true << true << false;
            // When the desktop refuses, the url was still handed on, and the notice shows as well.
            QTest::addRow("%sdesktop refuses", list)
                << past << 1 << "https://offers.example.cn/b" << false << true << true;
            // None of these addresses is handed on, and each of them shows the notice.
            QTest::addRow("%sno scheme", list) << past << 1 << "offers.example.cn/d" << true << false << true;
            QTest::addRow("%sjavascript link", list) << past << 1 << "javascript:alert(1)" << true << false << true;
            QTest::addRow("%sfile link", list) << past << 1 << "file:///etc/passwd" << true << false << true;
            QTest::addRow("%sdata link", list) << past << 1 << "data:text/html,<b>x</b>" << true << false << true;
            QTest::addRow("%sempty link", list) << past << 1 << "" << true << false << true;
            // For an article offer the url plays no part, even when it is a valid web address;
            // type 0 is also opened as an article.
            QTest::addRow("%sarticle", list) << past << 2 << "http://offers.example.cn/c" << true << false << false;
            QTest::addRow("%sarticle, type 0", list) << past << 0 << "" << true << false << false;
        }
    }
    void choosingARow()
    {
        QFETCH(bool, past);
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(bool, desktopAccepts);
        QFETCH(bool, handedOn);
        QFETCH(bool, notice);
        // UrlOpener records the urls it is given. In the "desktop refuses" rows, desktopAccepts is
        // false: the url is still recorded, and the notice shows.
        UrlOpener::setRecordOnly(true, desktopAccepts);
        QJsonObject offer = PromotionFixture::offer(QStringLiteral("7"), type);
        offer.insert(QStringLiteral("url"), url);
        offer.insert(QStringLiteral("articleid"), QStringLiteral("2107"));
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::page({offer})));
        Shown shown(past ? static_cast<OfferListViewController *>(new OldOfferViewController)
                         : new OfferViewController(QStringLiteral("优惠活动")));
        OfferListViewController *list = shown.list;
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, kWaitMs);
        QVERIFY(waitIdle(list));
        // A tap at the centre of row 0 chooses the only offer.
        Touch::tap(list->tableView(), list->tableView()->rectForRow(0).center());
        QCOMPARE(f->noticeShows(QStringLiteral("无法打开该链接")), notice);

        // This is null when nothing was pushed, or when the pushed screen is not a reader.
        auto *reader = qobject_cast<RWebViewController *>(shown.navigation->topViewController());
        if (type == 1) {
            QVERIFY(!reader);
            // One screen on the stack means nothing was pushed on top of the list.
            QCOMPARE(shown.navigation->count(), 1);
            QCOMPARE(UrlOpener::opened(), handedOn ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
            return;
        }
        QVERIFY(UrlOpener::opened().isEmpty());
        QVERIFY(reader);
        // The reader's style and title depend on which list opened it: style 1 and "最新优惠" for
        // current, style 2 and "往期优惠" for past.
        QCOMPARE(reader->style(), past ? 2 : 1);
        QCOMPARE(reader->titleText(), past ? QStringLiteral("往期优惠") : QStringLiteral("最新优惠"));
        QCOMPARE(reader->currentIndex(), 0);
        QCOMPARE(reader->group().size(), 1);
        const QVariantMap entry = reader->group().first();
        // QVariantMap returns its keys in sorted order, so comparing the list checks that these
        // are the only two keys. The vantaId matches the vantaid=1024 sent in each list query.
        QCOMPARE(entry.keys(), (QStringList{QStringLiteral("articleId"), QStringLiteral("vantaId")}));
        QCOMPARE(entry.value(QStringLiteral("articleId")).toString(), QStringLiteral("2107"));
        QCOMPARE(entry.value(QStringLiteral("vantaId")).toString(), QStringLiteral("1024"));
    }

    // In the container: the readers' back buttons, and the past offers'
    // "最新优惠", leave only the left pane to drag open (pan type 1).
    void backButtonsLeavePanTypeOne()
    {
        QJsonObject article = PromotionFixture::offer(QStringLiteral("7"), 2);
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::page({article})));
        auto *offers = new OfferViewController(QStringLiteral("优惠活动"));
        auto *navigation = new NavigationController(offers);
        // The container owns no part of this setup. The menu is a local declared after it, so it
        // is destroyed first, which is why it is detached at the end.
        RSwipeViewController container(navigation);
        ViewController menu;
        container.setLeftViewController(&menu);
        container.resize(320, 460);
        container.show();
        QTRY_COMPARE_WITH_TIMEOUT(offers->count(), 1, kWaitMs);

        // The reader on the list's article offer, then its back button.
        auto backFromReader = [&](OfferListViewController *list, int style) {
            list->openOffer(0);
            auto *reader = qobject_cast<RWebViewController *>(navigation->topViewController());
            QVERIFY(reader);
            QCOMPARE(reader->style(), style);
            QTRY_VERIFY_WITH_TIMEOUT(!navigation->isTransitioning(), kWaitMs);
            container.setPanType(PanType::Both);
            reader->backBtn()->click();
            QCOMPARE(container.panType(), PanType::LeftOnly);
            QTRY_COMPARE_WITH_TIMEOUT(navigation->topViewController(), static_cast<ViewController *>(list), kWaitMs);
        };
        backFromReader(offers, 1);
        if (QTest::currentTestFailed())
            return;

        // The current list's right button pushes the past list.
        offers->right_Button()->click();
        auto *past = qobject_cast<OldOfferViewController *>(navigation->topViewController());
        QVERIFY(past);
        QTRY_COMPARE_WITH_TIMEOUT(past->count(), 1, kWaitMs);
        backFromReader(past, 2);
        if (QTest::currentTestFailed())
            return;

        // The past list's "最新优惠" must also leave the pan type at LeftOnly. A stack of one
        // afterwards shows that the past list was popped, not that a new list was pushed.
        QTRY_VERIFY_WITH_TIMEOUT(!navigation->isTransitioning(), kWaitMs);
        container.setPanType(PanType::Both);
        past->right_Button()->click();
        QCOMPARE(container.panType(), PanType::LeftOnly);
        QTRY_COMPARE_WITH_TIMEOUT(navigation->topViewController(), static_cast<ViewController *>(offers), kWaitMs);
        QCOMPARE(navigation->count(), 1);

        // The menu button opens the left pane.
        QTRY_VERIFY_WITH_TIMEOUT(!navigation->isTransitioning(), kWaitMs);
        offers->menuBtn()->click();
        QTRY_VERIFY_WITH_TIMEOUT(container.showLeft(), kWaitMs);
        // Detaches the local menu before the container is destroyed.
        container.setLeftViewController(nullptr);
    }

    // The route row of code 100, and the title from the session.
    void routeAndTitle()
    {
        // The Offer route is expected to use pan type LeftOnly and no pane, and its launch pane
        // must be present and also None.
        const ModuleScreens::Route *route = ModuleScreens::route(ModuleCode::Offer);
        QVERIFY(route);
        QCOMPARE(route->panType, PanType::LeftOnly);
        QCOMPARE(route->pane, ModuleScreens::Pane::None);
        QVERIFY(route->launchPane.has_value());
        QCOMPARE(*route->launchPane, ModuleScreens::Pane::None);

        // The session's offer name is what a screen created without a name uses as its title.
        auto user = std::make_unique<UserModel>();
        user->setOffer_Name(QStringLiteral("限时优惠"));
        f->delegate.setUserModel(std::move(user));
        f->stub.route(kApi, PromotionFixture::json(PromotionFixture::canned(QStringLiteral("page_three.json"))));
        // An empty name means the title comes from the session. The view must be loaded before
        // titleText() reads it.
        std::unique_ptr<ViewController> fromSession(ModuleScreens::create(ModuleCode::Offer, QString()));
        auto *offers = qobject_cast<OfferViewController *>(fromSession.get());
        QVERIFY(offers);
        offers->loadViewIfNeeded();
        QCOMPARE(offers->titleText(), QStringLiteral("限时优惠"));
        // A name that is given takes the place of the session's name.
        std::unique_ptr<ViewController> named(ModuleScreens::create(ModuleCode::Offer, QStringLiteral("优惠活动")));
        named->loadViewIfNeeded();
        QCOMPARE(static_cast<BaseViewController *>(named.get())->titleText(), QStringLiteral("优惠活动"));
    }

    // A screen closed while its page and pictures are on the way.
    void closedWhileLoading()
    {
        // The picture answers only after 300 ms, so the first screen is closed while that download
        // is still running.
        StubServer::Reply slowPicture = PromotionFixture::png(QSize(300, 100));
        slowPicture.delayMs = 300;
        f->stub.route(QStringLiteral("/pictures/slow.png"), slowPicture);
        const QString picture = f->stub.url(QStringLiteral("/pictures/slow.png")).toString();
        f->stub.route(
            kApi,
            PromotionFixture::json(PromotionFixture::page({PromotionFixture::offer(QStringLiteral("1"), 2, picture)})));
        {
            Shown shown(new OfferViewController(QStringLiteral("优惠活动")));
            QTRY_COMPARE_WITH_TIMEOUT(shown.list->count(), 1, kWaitMs);
            // A pending request shows that the picture was still on the way when the block ended.
            QVERIFY(shown.list->recordAt(0)->request());
        }
        {
            StubServer::Reply slowPage = PromotionFixture::json(PromotionFixture::page({}), 300);
            f->stub.route(kApi, slowPage);
            Shown shown(new OldOfferViewController);
            // Three requests means the first screen's page and picture, plus this screen's page,
            // which is answered only after 300 ms.
            QTRY_VERIFY_WITH_TIMEOUT(f->stub.requests().size() >= 3, kWaitMs);
        }
        QTest::qWait(500); // past both answers: nothing reaches the closed screens
    }
};

LUMENAR_TEST(TestOfferLists)

#include "tst_offerlists.moc"
