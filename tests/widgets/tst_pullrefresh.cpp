// The shared pull-to-refresh / pull-to-load-more component on a real list,
// driven by real pointer events.
#include "support/TestRegistry.h"
#include "support/WaitTimes.h"

#include "widgets/ActivityIndicatorView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/PullRefreshView.h"
#include "widgets/ScrollTableView.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Rows are 50 points tall, so 20 rows make 1000 points of content and the 400-point view shows
// exactly eight rows (400 / 50), the count the row-creation test expects.
constexpr int kPullRowHeight = 50;
constexpr int kPullViewHeight = 400;

// The left button is always the button that caused the event, while `buttons` says which are still
// held. sendEvent delivers synchronously, so the checks right after a call already see its effect.
void send(QWidget *w, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A finger that presses, travels `dy` points vertically (after the few points
// it takes for a drag to start) and, unless told otherwise, lets go.
void dragPull(QWidget *w, qreal dy, bool release = true, qreal dx = 0)
{
    // The press lands in the middle of the 320 x 400 view, far enough from both edges for any drag
    // used here.
    const QPointF start(160, 200);
    send(w, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The first move only covers the drag-start distance, in the same direction as dy. That way
    // every later move counts fully as scroll travel, and an upward pull never begins with a
    // downward step.
    const qreal startStep = dy >= 0 ? ScrollTableView::kDragStartDistance : -ScrollTableView::kDragStartDistance;
    // When dx is set, the first move goes sideways only, so the drag starts as a horizontal one.
    // The later moves still add dy vertically, which is zero in the sideways case.
    QPointF at = start + QPointF(dx, dx != 0 ? 0 : startStep);
    send(w, QEvent::MouseMove, at, Qt::LeftButton);
    // dy is split into four equal moves; for example, dy = 120 moves to 30, 60, 90 and 120 past
    // the start step.
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i)
        send(w, QEvent::MouseMove, at + QPointF(0, dy * i / steps), Qt::LeftButton);
    // With release false the finger stays down, so a test can inspect the mid-pull state before
    // sending its own release.
    if (release)
        send(w, QEvent::MouseButtonRelease, at + QPointF(0, dy), Qt::NoButton);
}

// The fixture builds a 320 x 400 list of `rowCount` rows with a PullRefreshController attached,
// and counts in `made` how often each row's cell is built.
struct PullFixture
{
    explicit PullFixture(int rows)
        : rowCount(rows)
    {
        table = std::make_unique<ScrollTableView>();
        table->resize(320, kPullViewHeight);
        table->setDataSource({
            [this] { return rowCount; },
            [](int) { return kPullRowHeight; },
            [this](int row, QWidget *reusable) -> QWidget * {
                auto *label = qobject_cast<QLabel *>(reusable);
                if (!label)
                    label = new QLabel;
                label->setText(QString::number(row));
                ++made[row];
                return label;
            },
            nullptr,
        });
        // The controller is attached after the data source is set and before the table is shown.
        pull = new PullRefreshController(table.get());
        table->show();
    }

    // The data source reads rowCount on every call, so changing it and then calling reloadData
    // grows the list. Because table is declared after rowCount and made, it is destroyed first,
    // and its lambdas never see dead members.
    int rowCount;
    QHash<int, int> made;
    std::unique_ptr<ScrollTableView> table;
    PullRefreshController *pull = nullptr;
    PullRefreshView *header() const { return pull->headerView(); }
    QString status() const { return header()->statusLabel()->text(); }
};

} // namespace

class TestPullRefresh : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pullDownThreshold_data()
    {
        QTest::addColumn<int>("pulled");
        QTest::addColumn<bool>("loads");
        QTest::newRow("59") << 59 << false;
        QTest::newRow("exactly 60") << 60 << false;
        QTest::newRow("61") << 61 << true;
        QTest::newRow("120") << 120 << true;
    }

    // Pulled down by `pulled` points (the finger travels twice that past the top).
    void pullDownThreshold()
    {
        QFETCH(int, pulled);
        QFETCH(bool, loads);
        PullFixture f(20);
        QSignalSpy refresh(f.pull, &PullRefreshController::refreshRequested);
        QSignalSpy more(f.pull, &PullRefreshController::loadMoreRequested);
        // Dividing the travel by the rubber-band factor makes the content offset come out at
        // exactly -pulled. Release is withheld so the pulling state can be checked.
        dragPull(f.table.get(), pulled / ScrollTableView::kRubberBand, false);
        QCOMPARE(f.table->contentOffsetY(), qreal(-pulled));
        // pullType is -1 while pulling down, 1 while pulling up past the end, and 0 when no pull
        // applies.
        QCOMPARE(f.pull->pullType(), -1);
        QVERIFY(f.header()->isVisible());
        // The header sits directly above the first row, so its bottom edge is at `pulled`. For
        // example, pulled = 61 puts its top at 61 - kHeight.
        QCOMPARE(f.header()->y(), pulled - PullRefreshView::kHeight);
        // Both the status text and the arrow switch only past 60 points; exactly 60 still shows
        // the pull text.
        QCOMPARE(f.status(), pulled > 60 ? QStringLiteral("松开即可刷新") : QStringLiteral("向下拖拽刷新"));
        QCOMPARE(f.header()->isArrowTurned(), pulled > 60);
        send(f.table.get(), QEvent::MouseButtonRelease, QPointF(160, 300), Qt::NoButton);
        QCOMPARE(refresh.count(), loads ? 1 : 0);
        QCOMPARE(more.count(), 0);
        QCOMPARE(f.pull->isLoading(), loads);
        if (loads) {
            QCOMPARE(f.status(), QStringLiteral("载入中..."));
            QVERIFY(f.header()->activityView()->isAnimating());
            QVERIFY(!f.header()->isArrowVisible());
            // The 60-point top inset holds the header open while loading. The offset settles at
            // -60 through an animation, hence the timed compare.
            QCOMPARE(f.table->insetTop(), 60);
            // The list comes to rest with the header open above the first row.
            QTRY_COMPARE_WITH_TIMEOUT(f.table->contentOffsetY(), qreal(-60), kWaitMs);
            QCOMPARE(f.header()->y(), 0);
        } else {
            // Below the threshold there is no inset, and the list springs back to an offset of 0.
            QTRY_COMPARE_WITH_TIMEOUT(f.table->contentOffsetY(), qreal(0), kWaitMs);
            QCOMPARE(f.table->insetTop(), 0);
        }
    }

    void stopLoadingReturnsTheMargin()
    {
        PullFixture f(20);
        // 80 points of pull is past the threshold, and the finger is released, so a refresh load
        // starts.
        dragPull(f.table.get(), 80 / ScrollTableView::kRubberBand);
        QVERIFY(f.pull->isLoading());
        // The last-updated label stays empty until the first load is stopped.
        QVERIFY(f.header()->lastUpdatedLabel()->text().isEmpty());
        QSignalSpy finished(f.pull, &PullRefreshController::loadingFinished);
        f.pull->stopLoading();
        QVERIFY(!f.pull->isLoading());
        QVERIFY(f.header()->lastUpdatedLabel()->text().contains(
            QRegularExpression(QStringLiteral("^上次更新: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))));
        // The status stays until the margin is back.
        QCOMPARE(f.status(), QStringLiteral("载入中..."));
        // loadingFinished comes only once the margin has animated back, which is why the status
        // checks are split around this wait.
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(f.table->insetTop(), 0);
        QCOMPARE(f.table->contentOffsetY(), qreal(0));
        QCOMPARE(f.status(), QStringLiteral("向下拖拽刷新"));
        QVERIFY(!f.header()->activityView()->isAnimating());
        QVERIFY(f.header()->isArrowVisible());
        QVERIFY(!f.header()->isArrowTurned());
        // A stop without a load changes nothing.
        f.pull->stopLoading();
        // isReturning staying false shows that no second return animation was started.
        QVERIFY(!f.pull->isReturning());
    }

    void pullUpPastTheEnd_data()
    {
        QTest::addColumn<int>("pulled");
        QTest::addColumn<bool>("loads");
        QTest::newRow("exactly 60") << 60 << false;
        QTest::newRow("61") << 61 << true;
    }

    void pullUpPastTheEnd()
    {
        QFETCH(int, pulled);
        QFETCH(bool, loads);
        PullFixture f(20); // 1000 points of rows in a 400-point view
        // The list starts at its bottom: maxOffsetY is 1000 - 400 = 600.
        f.table->setContentOffsetY(f.table->maxOffsetY());
        QSignalSpy more(f.pull, &PullRefreshController::loadMoreRequested);
        QSignalSpy refresh(f.pull, &PullRefreshController::refreshRequested);
        dragPull(f.table.get(), -pulled / ScrollTableView::kRubberBand, false);
        QCOMPARE(f.pull->pullType(), 1);
        QVERIFY(f.header()->isVisible());
        // The header hangs below the last row. That row ends `pulled` points above the view's
        // bottom, so the header's top is at 400 - pulled; for 61, that is 339.
        QCOMPARE(f.header()->y(), kPullViewHeight - pulled);
        QCOMPARE(f.status(), pulled > 60 ? QStringLiteral("松开显示更多") : QStringLiteral("上拉显示更多"));
        send(f.table.get(), QEvent::MouseButtonRelease, QPointF(160, 100), Qt::NoButton);
        QCOMPARE(more.count(), loads ? 1 : 0);
        QCOMPARE(refresh.count(), 0);
        if (loads) {
            QCOMPARE(f.table->insetBottom(), 60);
            // The offset settles at 1000 + 60 - 400 = 660, which is the old maximum of 600 plus
            // the 60-point bottom inset.
            QTRY_COMPARE_WITH_TIMEOUT(f.table->contentOffsetY(), qreal(20 * kPullRowHeight + 60 - kPullViewHeight),
                                      kWaitMs);
            // The next page arrives below the margin; the header follows the end.
            f.rowCount = 30;
            f.table->reloadData();
            // qRound is needed because the content offset is a qreal while y() is an int.
            QCOMPARE(f.header()->y(), qRound(30 * kPullRowHeight - f.table->contentOffsetY()));
            QSignalSpy finished(f.pull, &PullRefreshController::loadingFinished);
            f.pull->stopLoading();
            QVERIFY(finished.wait(kWaitMs));
            QCOMPARE(f.table->insetBottom(), 0);
            QCOMPARE(f.status(), QStringLiteral("上拉显示更多"));
        }
    }

    // Without more to load, or with load-more turned off, pulling up past the
    // end shows no header and asks for nothing.
    void nothingMoreToLoad_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<bool>("loadMoreEnabled");
        QTest::addColumn<bool>("endsWhenFits");
        QTest::newRow("no more") << 20 << false << true << false;
        QTest::newRow("pull-down only") << 20 << true << false << false;
        // Three rows make only 150 points, so the list fits inside the 400-point view.
        QTest::newRow("list shorter than the view") << 3 << true << true << true;
    }

    void nothingMoreToLoad()
    {
        QFETCH(int, rows);
        QFETCH(bool, hasMore);
        QFETCH(bool, loadMoreEnabled);
        QFETCH(bool, endsWhenFits);
        PullFixture f(rows);
        f.pull->setHasMore(hasMore);
        f.pull->setLoadMoreEnabled(loadMoreEnabled);
        f.pull->setEndsWhenContentFits(endsWhenFits);
        f.table->setContentOffsetY(f.table->maxOffsetY());
        QSignalSpy more(f.pull, &PullRefreshController::loadMoreRequested);
        // 200 points of upward travel is far past the 60-point threshold, so only the settings can
        // suppress the load.
        dragPull(f.table.get(), -200, false);
        QCOMPARE(f.pull->pullType(), 0);
        QVERIFY(!f.header()->isVisible());
        QVERIFY(f.status() != QStringLiteral("松开显示更多"));
        send(f.table.get(), QEvent::MouseButtonRelease, QPointF(160, 0), Qt::NoButton);
        QCOMPARE(more.count(), 0);
        QVERIFY(!f.pull->isLoading());
        // With endsWhenContentFits set and a list that fits, the controller clears hasMore by
        // itself.
        if (endsWhenFits)
            QVERIFY(!f.pull->hasMore());
    }

    // While one load runs, another pull starts nothing.
    void noSecondLoadWhileLoading()
    {
        PullFixture f(20);
        QSignalSpy refresh(f.pull, &PullRefreshController::refreshRequested);
        // 150 points of travel is well past the threshold and is released, so this drag starts a
        // refresh.
        dragPull(f.table.get(), 150);
        QCOMPARE(refresh.count(), 1);
        dragPull(f.table.get(), 150);
        QCOMPARE(refresh.count(), 1);
        // The second drag is fully released, so the controller must also have left its dragging
        // state.
        QVERIFY(!f.pull->isDragging());
    }

    void tapSelectsDragDoesNot()
    {
        PullFixture f(20);
        QSignalSpy selected(f.table.get(), &ScrollTableView::didSelectRow);
        // At offset 0, y = 120 falls in row 2 (100 to 150), the row the spy must report.
        send(f.table.get(), QEvent::MouseButtonPress, QPointF(100, 120), Qt::LeftButton);
        send(f.table.get(), QEvent::MouseButtonRelease, QPointF(100, 120), Qt::NoButton);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 2);
        dragPull(f.table.get(), -40);
        QCOMPARE(selected.count(), 1);
        // A sideways move belongs to the container: no scroll, no selection.
        const qreal before = f.table->contentOffsetY();
        // A sideways-only drag (dx = 40, dy = 0) must neither scroll the list nor count as a tap.
        dragPull(f.table.get(), 0, true, 40);
        QCOMPARE(f.table->contentOffsetY(), before);
        QCOMPARE(selected.count(), 1);
    }

    // Rows are made for the screen only and a single row can be redrawn alone.
    void rowsAreMadeForTheScreenAndReloadedAlone()
    {
        PullFixture f(100);
        // Only the eight rows on screen (400 / 50) get a cell at first, not all 100.
        QCOMPARE(f.made.size(), kPullViewHeight / kPullRowHeight);
        f.made.clear();
        f.table->reloadRow(3, true);
        QCOMPARE(f.made.size(), 1);
        QCOMPARE(f.made.value(3), 1);
        // Row 80 is off screen, so reloading it builds nothing and `made` keeps its single entry.
        f.table->reloadRow(80, false); // off screen: nothing to draw
        QCOMPARE(f.made.size(), 1);
        // Scrolling to 50 x 50 = 2500 puts row 50 at the top and row 3 well out of view.
        f.table->setContentOffsetY(50 * kPullRowHeight);
        QVERIFY(f.table->visibleRows().contains(50));
        QVERIFY(!f.table->visibleRows().contains(3));
    }
};

LUMENAR_TEST(TestPullRefresh)
#include "tst_pullrefresh.moc"
