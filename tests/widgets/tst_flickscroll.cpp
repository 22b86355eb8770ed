// The one kinetic scroller on each kind of surface (the list, the expandable
// list, a scroll area, an item view), driven through the window as the platform delivers a
// finger: drags, flicks, the springs at both ends, the wheel, pulls, taps
// after a scroll, and surfaces destroyed while they glide. Event times are
// the test's own (QTest's clock), so speeds are exact and nothing waits.
#include "support/RealDurations.h"
#include "support/ScaleRun.h"
#include "support/TestRegistry.h"

#include "widgets/ExpandableTableView.h"
#include "widgets/FlickScroll.h"
#include "widgets/PullRefreshController.h"
#include "widgets/PullRefreshView.h"
#include "widgets/ScrollTableView.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

namespace {

constexpr int kTop = 20;           // the surface's top in the window
constexpr int kViewHeight = 400;   // the surface's height
constexpr int kRowHeight = 50;     // rows of the list
constexpr int kFrameMs = 16;       // between two moves of the finger
constexpr int kRestMs = 200;       // a finger resting before it lifts
constexpr int kButtonHeight = 100; // the buttons filling the scroll area's content
constexpr int kButtons = 30;

enum Kind {
    Table,
    Expandable,
    Area,
    ItemView
};

// A window with one surface of a kind filling it below a 20-point strip.
struct Surface
{
    explicit Surface(Kind k)
        : kind(k)
    {
        window = std::make_unique<QWidget>();
        window->resize(320, kTop + kViewHeight);
        switch (kind) {
        case Table: {
            table = new ScrollTableView(window.get());
            table->setDataSource({
                [] { return 100; },
                [](int) { return kRowHeight; },
                [](int row, QWidget *reusable) -> QWidget * {
                    auto *label = qobject_cast<QLabel *>(reusable);
                    if (!label)
                        label = new QLabel;
                    label->setText(QString::number(row));
                    return label;
                },
                [this](int row) { selected.append(row); },
            });
            widget = table;
            break;
        }
        case Expandable: {
            expandable = new ExpandableTableView(window.get());
            ExpandableTableView::DataSource ds;
            ds.numberOfSections = [] { return 60; };
            ds.rowsInSection = [](int) { return 1; };
            ds.cellText = [](int s, int) { return QStringLiteral("城市 %1").arg(s); };
            ds.didSelect = [this](int s, int) { selected.append(s); };
            expandable->setDataSource(ds);
            widget = expandable;
            break;
        }
        case Area: {
            area = new QScrollArea(window.get());
            area->setFrameShape(QFrame::NoFrame);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto *content = new QWidget;
            content->resize(320, kButtons * kButtonHeight);
            for (int i = 0; i < kButtons; ++i) {
                auto *button = new QPushButton(QString::number(i), content);
                button->setGeometry(0, i * kButtonHeight, 320, kButtonHeight);
                QObject::connect(button, &QPushButton::clicked, [this, i] { selected.append(i); });
            }
            area->setWidget(content);
            FlickScroll::enable(area);
            widget = area;
            break;
        }
        case ItemView: {
            list = new QListWidget(window.get());
            list->setFrameShape(QFrame::NoFrame);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            list->setUniformItemSizes(true);
            for (int i = 0; i < 60; ++i) {
                auto *item = new QListWidgetItem(QString::number(i), list);
                item->setSizeHint(QSize(320, kRowHeight));
            }
            QObject::connect(list, &QListWidget::itemClicked,
                             [this](QListWidgetItem *item) { selected.append(list->row(item)); });
            FlickScroll::enable(list);
            widget = list;
            break;
        }
        }
        widget->setGeometry(0, kTop, 320, kViewHeight);
        window->show();
    }

    FlickScroll *scroller() const { return FlickScroll::of(widget); }
    qreal offset() const { return scroller()->offset(); }
    void setOffset(qreal y) const { scroller()->setOffset(y); }
    // The content offset the user sees: where the rows or the content are drawn.
    qreal shown() const
    {
        if (table) {
            const int row = table->visibleRows().first();
            return row * kRowHeight - table->cellForRow(row)->y();
        }
        if (list)
            return -list->visualItemRect(list->item(0)).y();
        return -static_cast<QScrollArea *>(widget)->widget()->y();
    }
    QWindow *handle() const { return window->windowHandle(); }

    Kind kind;
    std::unique_ptr<QWidget> window;
    QWidget *widget = nullptr;
    ScrollTableView *table = nullptr;
    ExpandableTableView *expandable = nullptr;
    QScrollArea *area = nullptr;
    QListWidget *list = nullptr;
    QList<int> selected; // rows chosen, buttons clicked
    int rowSize() const
    {
        return kind == Expandable ? ExpandableTableView::kDefaultRowHeight : kind == Area ? kButtonHeight : kRowHeight;
    }
};

// A finger on the window at (160, y): it presses, crosses the drag-start
// distance, travels dy more in `steps` moves kFrameMs apart and lifts after
// resting `restMs` (a flick when that is one frame).
void drag(QWindow *w, int y, int dy, int steps, int restMs, bool lift = true)
{
    const QPoint from(160, y);
    QTest::mousePress(w, Qt::LeftButton, {}, from, kFrameMs);
    const QPoint at = from + QPoint(0, dy >= 0 ? FlickScroll::kDragStartDistance : -FlickScroll::kDragStartDistance);
    QTest::mouseMove(w, at, kFrameMs);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, at + QPoint(0, dy * i / steps), kFrameMs);
    if (lift)
        QTest::mouseRelease(w, Qt::LeftButton, {}, at + QPoint(0, dy), restMs);
}

void addKinds()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("list") << int(Table);
    QTest::newRow("expandable list") << int(Expandable);
    QTest::newRow("scroll area") << int(Area);
    QTest::newRow("item view") << int(ItemView);
}

void sendWheel(QWidget *window, const QPoint &at, int notches)
{
    QWidget *under = window->childAt(at);
    QVERIFY(under);
    const QPointF local = under->mapFrom(window, QPointF(at));
    QWheelEvent e(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(under, &e);
}

} // namespace

class TestFlickScroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragMovesOneToOne_data() { addKinds(); }
    // The content follows the finger point for point; a finger that rests
    // before lifting leaves it there.
    void dragMovesOneToOne()
    {
        QFETCH(int, kind);
        Surface s{Kind(kind)};
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        s.setOffset(200);
        drag(s.handle(), 300, -100, 4, kRestMs, false);
        QVERIFY(s.scroller()->isDragging());
        QCOMPARE(s.offset(), 300.0);
        QCOMPARE(s.shown(), 300.0);
        QTest::mouseMove(s.handle(), QPoint(160, 300 - 8 - 100 + 70), kFrameMs);
        QCOMPARE(s.offset(), 230.0);
        QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, QPoint(160, 300 - 8 - 100 + 70), kRestMs);
        QVERIFY(!s.scroller()->isDragging());
        QVERIFY(!s.scroller()->isMoving());
        QCOMPARE(s.offset(), 230.0);
        QCOMPARE(s.shown(), 230.0);
    }

    void flickGlidesOn_data() { addKinds(); }
    // Lifted while moving, the content glides on by the finger's speed times
    // kGlideSeconds: 25 points a frame of 16 ms is 1562.5 points a second.
    void flickGlidesOn()
    {
        QFETCH(int, kind);
        Surface s{Kind(kind)};
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        drag(s.handle(), 300, -100, 4, kFrameMs);
        const qreal speed = 25 * 1000.0 / kFrameMs;
        const qreal expected = 100 + speed * FlickScroll::kGlideSeconds;
        QTRY_VERIFY(!s.scroller()->isMoving());
        QCOMPARE(qRound(s.offset()), qRound(expected));
        QCOMPARE(qRound(s.shown()), qRound(expected));
        // A glide stops at the end, it does not run past it.
        s.setOffset(s.scroller()->maxOffset() - 200);
        drag(s.handle(), 300, -100, 4, kFrameMs);
        QTRY_VERIFY(!s.scroller()->isMoving());
        QCOMPARE(s.offset(), s.scroller()->maxOffset());
        // Just above the flick speed a short glide, just below none.
        s.setOffset(0);
        drag(s.handle(), 300, -40, 8, kFrameMs); // 5 points a frame, 312.5 points a second
        QTRY_VERIFY(!s.scroller()->isMoving());
        QCOMPARE(qRound(s.offset()), qRound(40 + 5 * 1000.0 / kFrameMs * FlickScroll::kGlideSeconds));
        s.setOffset(0);
        drag(s.handle(), 300, -40, 10, kFrameMs); // 4 points a frame, 250 points a second
        QVERIFY(!s.scroller()->isMoving());
        QCOMPARE(s.offset(), 40.0);
    }

    void overscrollSpringsBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("atEnd");
        QTest::newRow("list, top") << int(Table) << false;
        QTest::newRow("list, end") << int(Table) << true;
        QTest::newRow("expandable list, top") << int(Expandable) << false;
        QTest::newRow("expandable list, end") << int(Expandable) << true;
        QTest::newRow("scroll area, top") << int(Area) << false;
        QTest::newRow("scroll area, end") << int(Area) << true;
    }
    // Past an end the content follows at half the finger's travel and, let
    // go, springs back to that end.
    void overscrollSpringsBack()
    {
        QFETCH(int, kind);
        QFETCH(bool, atEnd);
        Surface s{Kind(kind)};
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        const qreal end = atEnd ? s.scroller()->maxOffset() : 0;
        QVERIFY(end > 0 || !atEnd);
        s.setOffset(end);
        drag(s.handle(), 200, atEnd ? -100 : 100, 4, 0, false);
        const qreal past = end + (atEnd ? 50 : -50);
        QCOMPARE(s.offset(), past);
        QCOMPARE(s.shown(), past);
        QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, QPoint(160, 200 + (atEnd ? -108 : 108)), kRestMs);
        QTRY_COMPARE(s.offset(), end);
        QCOMPARE(s.shown(), end);
    }

    void wheelScrolls_data() { addKinds(); }
    void wheelScrolls()
    {
        QFETCH(int, kind);
        Surface s{Kind(kind)};
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        sendWheel(s.window.get(), QPoint(160, 200), 1);
        QCOMPARE(s.offset(), qreal(FlickScroll::kWheelStep));
        QCOMPARE(s.shown(), qreal(FlickScroll::kWheelStep));
        sendWheel(s.window.get(), QPoint(160, 200), -3);
        QCOMPARE(s.offset(), 0.0);
        s.setOffset(s.scroller()->maxOffset() - 10);
        sendWheel(s.window.get(), QPoint(160, 200), 1);
        QCOMPARE(s.offset(), s.scroller()->maxOffset());
    }

    void destroyedWhileGliding_data()
    {
        addKinds();
        QTest::newRow("bare surface") << -1;
    }
    // The glide dies with its surface: nothing moves what is gone.
    void destroyedWhileGliding()
    {
        QFETCH(int, kind);
        int writes = 0;
        qreal offset = 0;
        std::unique_ptr<Surface> s;
        QPointer<QWidget> surface;
        QWindow *handle = nullptr;
        std::unique_ptr<QWidget> bare;
        if (kind >= 0) {
            s = std::make_unique<Surface>(Kind(kind));
            surface = s->widget;
            handle = s->handle();
            QVERIFY(QTest::qWaitForWindowExposed(s->window.get()));
        } else {
            bare = std::make_unique<QWidget>();
            bare->resize(320, kTop + kViewHeight);
            FlickScroll::Target target;
            target.offset = [&offset] { return offset; };
            target.setOffset = [&offset, &writes](qreal y) {
                offset = y;
                ++writes;
            };
            target.minOffset = [] { return 0.0; };
            target.maxOffset = [] { return 5000.0; };
            new FlickScroll(bare.get(), target);
            bare->show();
            QVERIFY(QTest::qWaitForWindowExposed(bare.get()));
            surface = bare.get();
            handle = bare->windowHandle();
        }
        const RealDurations real; // the glide must still run when its surface goes
        drag(handle, 300, -100, 4, kFrameMs);
        QWidget *raw = surface;
        QVERIFY(FlickScroll::of(raw) && FlickScroll::of(raw)->isMoving());
        const int writesBefore = writes;
        if (bare)
            bare.reset();
        else
            delete raw;
        QVERIFY(!surface);
        QVERIFY(!FlickScroll::of(raw));
        // A few frames of the glide that would have gone on.
        bool over = false;
        QTimer::singleShot(100, [&over] { over = true; });
        QTRY_VERIFY(over);
        QCOMPARE(writes, writesBefore);
        // A new finger on what is left of the window reaches no dead scroller.
        if (s) {
            QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(160, 200));
            drag(handle, 300, -100, 4, kFrameMs);
        }
    }
};

// Taps and pulls after a scroll, at the scale factor the process runs with
// (TestFlickTapsAtScales runs this class again at 1.5x and 2x).
class TestFlickTaps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
        Surface s(Table);
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        QCOMPARE(s.window->devicePixelRatioF(), factor.isEmpty() ? 1.0 : factor.toDouble());
    }

    void tapAfterScroll_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("flick");
        QTest::newRow("list") << int(Table) << false;
        QTest::newRow("list, after a flick") << int(Table) << true;
        QTest::newRow("expandable list") << int(Expandable) << false;
        QTest::newRow("expandable list, after a flick") << int(Expandable) << true;
        QTest::newRow("scroll area") << int(Area) << false;
        QTest::newRow("scroll area, after a flick") << int(Area) << true;
        QTest::newRow("item view") << int(ItemView) << false;
        QTest::newRow("item view, after a flick") << int(ItemView) << true;
    }
    // A drag selects nothing; then a tap reaches the row or control now
    // under the finger.
    void tapAfterScroll()
    {
        QFETCH(int, kind);
        QFETCH(bool, flick);
        Surface s{Kind(kind)};
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        s.setOffset(1600);
        // The finger moves down 300 points, on a row or button all the way.
        drag(s.handle(), 100, 300, 6, flick ? kFrameMs : kRestMs);
        QTRY_VERIFY(!s.scroller()->isMoving());
        QCOMPARE(s.selected, QList<int>());
        // 50 points a frame of 16 ms is 3125 points a second.
        const qreal expected = 1300 - (flick ? 50 * 1000.0 / kFrameMs * FlickScroll::kGlideSeconds : 0);
        QCOMPARE(qRound(s.offset()), qRound(expected));
        const qreal offset = s.offset();
        const int y = 75; // in the surface
        QTest::mouseClick(s.handle(), Qt::LeftButton, {}, QPoint(160, kTop + y));
        QCOMPARE(s.selected, QList<int>{int((y + offset) / s.rowSize())});
    }

    // A tap on content still moving only stops it.
    void tapStopsAGlide()
    {
        Surface s(Table);
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        {
            const RealDurations real;
            s.table->scrollToOffsetY(1000);
            QVERIFY(s.table->isDecelerating());
            QTest::mouseClick(s.handle(), Qt::LeftButton, {}, QPoint(160, 100));
        }
        QVERIFY(!s.table->isDecelerating());
        QCOMPARE(s.selected, QList<int>());
        const qreal offset = s.table->contentOffsetY();
        QVERIFY(offset < 1000);
        QTest::mouseClick(s.handle(), Qt::LeftButton, {}, QPoint(160, 100));
        QCOMPARE(s.selected, QList<int>{int((100 - kTop + offset) / kRowHeight)});
    }

    void pullThresholds_data()
    {
        QTest::addColumn<int>("pulled");
        QTest::addColumn<bool>("flick");
        QTest::addColumn<bool>("loads");
        QTest::newRow("down 60") << 60 << false << false;
        QTest::newRow("down 61") << 61 << false << true;
        QTest::newRow("down 61, flicked") << 61 << true << true;
        QTest::newRow("up 60") << -60 << false << false;
        QTest::newRow("up 61") << -61 << false << true;
        QTest::newRow("up 80, flicked") << -80 << true << true;
    }
    // A pull reads the overscroll of the list's scroller: past kThreshold
    // points on release it loads, whatever the finger's speed.
    void pullThresholds()
    {
        QFETCH(int, pulled);
        QFETCH(bool, flick);
        QFETCH(bool, loads);
        Surface s(Table);
        auto *pull = new PullRefreshController(s.table);
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        QSignalSpy refresh(pull, &PullRefreshController::refreshRequested);
        QSignalSpy more(pull, &PullRefreshController::loadMoreRequested);
        if (pulled < 0)
            s.setOffset(s.scroller()->maxOffset());
        const qreal end = s.offset();
        // The finger travels twice the pull past the end.
        const int travel = int(pulled / FlickScroll::kRubberBand);
        drag(s.handle(), pulled > 0 ? 100 : 380, travel, 4, 0, false);
        QCOMPARE(s.offset(), end - pulled);
        const bool armed = std::abs(pulled) > PullRefreshController::kThreshold;
        QCOMPARE(
            pull->headerView()->statusLabel()->text(),
            PullRefreshView::statusText(pulled > 0 ? PullRefreshView::Direction::Down : PullRefreshView::Direction::Up,
                                        armed ? PullRefreshView::State::Pulling : PullRefreshView::State::Normal));
        QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, QPoint(160, (pulled > 0 ? 100 + 8 : 380 - 8) + travel),
                            flick ? kFrameMs : kRestMs);
        QCOMPARE(refresh.count(), loads && pulled > 0 ? 1 : 0);
        QCOMPARE(more.count(), loads && pulled < 0 ? 1 : 0);
        QCOMPARE(pull->isLoading(), loads);
        // At rest the header stays open while loading, else the list is back at its end.
        const qreal rest = !loads ? end
            : pulled > 0          ? -PullRefreshController::kThreshold
                                  : end + PullRefreshController::kThreshold;
        QTRY_COMPARE(s.offset(), rest);
    }
};

// The class above in a child process at each scale factor: taps must reach
// their row or control at any of them.
class TestFlickTapsAtScales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atScale_data() { ScaleRun::addFactors(); }
    void atScale()
    {
        QFETCH(QString, factor);
        bool passed = false;
        const QByteArray out = ScaleRun::run(QStringLiteral("TestFlickTaps"), factor, &passed);
        QVERIFY2(passed, out.constData());
        for (const char *function : {"tapAfterScroll(", "tapStopsAGlide(", "pullThresholds("})
            QVERIFY2(out.contains(QByteArray("PASS   : TestFlickTaps::") + function), out.constData());
    }
};

LUMENAR_TEST(TestFlickScroll)
LUMENAR_TEST(TestFlickTaps)
LUMENAR_TEST(TestFlickTapsAtScales)

#include "tst_flickscroll.moc"
