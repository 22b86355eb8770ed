/*
 * Tests the swipe container, the navigation stack and the base screen by driving them with
 * synthetic mouse, touch and button input. The container has three settled positions: centre (0,
 * centre at x 0), right pane open (1, x -220) and left pane open (2, x 220). ProbeScreen writes
 * its lifecycle hooks to a shared string list, and RecordingDelegate records each widget the
 * container says it will show. drag() and toCentre() convert container coordinates into centre
 * coordinates at every step, because the centre moves under the finger. Each container test gets a
 * freshly built container from init(). Tests that measure time hold a RealDurations object, while
 * the others run with scaled-down animation lengths.
 */
#include "app/BaseViewController.h"
#include "app/LeftViewController.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "app/RSwipeViewControllerDelegate.h"
#include "app/RightViewController.h"
#include "app/ViewController.h"
#include "support/RealDurations.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A screen that records its lifecycle and, like a content area, takes the
// presses that land on it.
class ProbeScreen : public ViewController
{
public:
    // The 320 by 460 size matches the container size checked in constructionState. The button at
    // (100, 100) lies inside the area the drags pass through, which
    // clicksInTheCentreStillWorkAndDragsDoNotClick uses.
    explicit ProbeScreen(const QString &name, QStringList *log = nullptr)
        : m_name(name),
          m_log(log)
    {
        resize(320, 460);
        button = new QPushButton(QStringLiteral("tap"), this);
        button->setGeometry(100, 100, 120, 44);
    }
    // The destructor writes to the log too, so the log has to outlive every screen that holds a
    // pointer to it.
    ~ProbeScreen() override { record(QStringLiteral("destroyed")); }

    void viewDidLoad() override { record(QStringLiteral("didLoad")); }
    void viewWillAppear() override { record(QStringLiteral("willAppear")); }
    void viewDidAppear() override { record(QStringLiteral("didAppear")); }
    void viewWillDisappear() override { record(QStringLiteral("willDisappear")); }
    void viewDidDisappear() override { record(QStringLiteral("didDisappear")); }

    QPushButton *button = nullptr;

protected:
    // Accepting these events stops them from propagating to the parent widgets. Even so, the drags
    // in these tests move the centre.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }

private:
    // A screen built without a log records nothing. Each entry has the form "name:hook", for
    // example "centre:didAppear".
    void record(const QString &what)
    {
        if (m_log)
            m_log->append(m_name + QLatin1Char(':') + what);
    }
    QString m_name;
    QStringList *m_log;
};

// shown keeps every widget the container announces, in order and including null, so a test can
// compare the whole sequence.
class RecordingDelegate : public QObject, public RSwipeViewControllerDelegate
{
public:
    void swipeController(RSwipeViewController *, QWidget *willShow) override { shown.append(willShow); }
    QList<QWidget *> shown;
};

// The point goes from container coordinates to global coordinates and then into the centre widget.
// If the centre sits at x 220, container x 270 becomes centre x 50.
QPoint toCentre(RSwipeViewController *c, QPoint p)
{
    QWidget *root = c->rootViewController();
    return root->mapFromGlobal(c->mapToGlobal(p));
}

// A drag on the centre through container coordinates: press at the first x,
// move through the rest, release at the last. Positions are mapped into the
// centre at each step, as the centre moves under the finger.
void drag(RSwipeViewController *c, const QList<int> &xs, int y = 300)
{
    // The mapping is redone for every event, so a finger at a fixed container x stays put even
    // while the centre moves under it.
    QWidget *root = c->rootViewController();
    QTest::mousePress(root, Qt::LeftButton, {}, toCentre(c, QPoint(xs.first(), y)));
    for (int i = 1; i < xs.size(); ++i)
        QTest::mouseMove(root, toCentre(c, QPoint(xs.at(i), y)));
    QTest::mouseRelease(root, Qt::LeftButton, {}, toCentre(c, QPoint(xs.last(), y)));
}

// Where a finger can touch the visible part of the centre.
int grabPoint(RSwipeViewController *c)
{
    // Each return value lands on the strip of the centre that is still showing. With the left pane
    // open the centre covers 220 to 320, so 270 is used. With the right pane open it covers 0 to
    // 100, so 50 is used. Otherwise the middle, 160, is used.
    if (c->centreX() > 0)
        return 270;
    if (c->centreX() < 0)
        return 50;
    return 160;
}

} // namespace

class TestSwipeContainer : public QObject
{
    Q_OBJECT

private:
    // The panes and the delegate live here rather than inside the container, which makes it
    // possible to check that the container never deletes them.
    std::unique_ptr<RecordingDelegate> delegate;
    std::unique_ptr<LeftViewController> left;
    std::unique_ptr<RightViewController> right;
    std::unique_ptr<RSwipeViewController> c;
    // A QPointer turns null once the container deletes the centre, which the tests that replace
    // the centre rely on.
    QPointer<ProbeScreen> centre;
    QStringList log; // outlives the screens that write to it

    // The wait gives up after 2 s, and a failure here stops the calling test.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!c->isSettling(), 2000); }

    // Brings the container to a settled position with the buttons, under pan
    // type 0, then applies the pan type.
    void startAt(int position, int panType)
    {
        // PanType::Both lets both buttons open their pane. A stricter pan type is applied only
        // after the container has settled.
        c->setPanType(PanType::Both);
        if (position == RSwipeViewController::PositionLeftOpen)
            c->showLeftViewController();
        else if (position == RSwipeViewController::PositionRightOpen)
            c->showRightViewController();
        settle();
        QCOMPARE(c->currentPosition(), position);
        c->setPanType(PanType(panType));
        // Clearing the record ensures only the calls made by the drag that follows are counted.
        delegate->shown.clear();
    }

private Q_SLOTS:
    void init()
    {
        log.clear();
        delegate = std::make_unique<RecordingDelegate>();
        left = std::make_unique<LeftViewController>();
        right = std::make_unique<RightViewController>();
        // This centre has no log, so its hooks record nothing in these tests.
        centre = new ProbeScreen(QStringLiteral("centre"));
        c = std::make_unique<RSwipeViewController>(centre);
        c->setLeftViewController(left.get());
        c->setRightViewController(right.get());
        c->setDelegate(delegate.get());
        // The container needs a real exposed window, because toCentre() uses mapToGlobal and the
        // synthetic events need a window to receive them.
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.get()));
    }

    void cleanup()
    {
        // The container is destroyed first, while the panes and the delegate it points to are
        // still alive.
        c.reset();
        left.reset();
        right.reset();
        delegate.reset();
    }

    void constructionState()
    {
        // A new container starts with PanType::LeftOnly, at the centre, with neither pane
        // uncovered, and with its root filling the container.
        QCOMPARE(c->panType(), PanType::LeftOnly);
        QCOMPARE(c->currentPosition(), 0);
        QCOMPARE(c->centreX(), 0);
        QVERIFY(!c->showLeft());
        QVERIFY(!c->showRight());
        QCOMPARE(c->size(), QSize(320, 460));
        QCOMPARE(c->rootViewController()->geometry(), QRect(0, 0, 320, 460));
    }

    void settlingTable_data()
    {
        QTest::addColumn<int>("panType");
        QTest::addColumn<int>("startPosition");
        QTest::addColumn<bool>("towardsRight");
        QTest::addColumn<int>("expectedX");
        QTest::addColumn<int>("expectedPosition");
        QTest::addColumn<QString>("told"); // left, right, centre or none
        QTest::addColumn<bool>("expectedShowLeft");
        QTest::addColumn<bool>("expectedShowRight");

        // Each row starts settled at a position, drags two 30-point steps from the visible strip
        // and checks where the container settles. For example, "0 right from 1" starts with the
        // right pane open (x -220), grabs at 50, drags to 110, and settles at the centre, telling
        // the delegate about the centre. A drag toward a pane that is already open tells the
        // delegate nothing.
        QTest::newRow("0 right from 0") << 0 << 0 << true << 220 << 2 << "left" << true << false;
        QTest::newRow("0 right from 1") << 0 << 1 << true << 0 << 0 << "centre" << false << false;
        QTest::newRow("0 left from 0") << 0 << 0 << false << -220 << 1 << "right" << false << true;
        QTest::newRow("0 left from 2") << 0 << 2 << false << 0 << 0 << "centre" << false << false;
        QTest::newRow("0 right from 2 changes nothing") << 0 << 2 << true << 220 << 2 << "none" << true << false;
        QTest::newRow("0 left from 1 changes nothing") << 0 << 1 << false << -220 << 1 << "none" << false << true;
        QTest::newRow("1 right from 0") << 1 << 0 << true << 220 << 2 << "left" << true << false;
        QTest::newRow("1 right from 2") << 1 << 2 << true << 220 << 2 << "left" << true << false;
        QTest::newRow("1 left from 0") << 1 << 0 << false << 0 << 0 << "centre" << false << false;
        QTest::newRow("1 left from 2") << 1 << 2 << false << 0 << 0 << "centre" << false << false;
        // Pan type 2 can only uncover the right pane and pan type 3 neither pane, whatever the
        // starting position. A drag that cannot uncover a pane returns to the centre. The row
        // names join the pan type, the direction and the starting position.
        for (int from : {0, 1, 2}) {
            const QByteArray f = QByteArray::number(from);
            QTest::newRow("2 right from " + f) << 2 << from << true << 0 << 0 << "centre" << false << false;
            QTest::newRow("2 left from " + f) << 2 << from << false << -220 << 1 << "right" << false << true;
            QTest::newRow("3 right from " + f) << 3 << from << true << 0 << 0 << "centre" << false << false;
            QTest::newRow("3 left from " + f) << 3 << from << false << 0 << 0 << "centre" << false << false;
        }
    }

    void settlingTable()
    {
        QFETCH(int, panType);
        QFETCH(int, startPosition);
        QFETCH(bool, towardsRight);
        QFETCH(int, expectedX);
        QFETCH(int, expectedPosition);
        QFETCH(QString, told);
        QFETCH(bool, expectedShowLeft);
        QFETCH(bool, expectedShowRight);

        // startAt opens the starting pane with the buttons, so rows that start at 1 or 2 work even
        // under pan types that would not let a drag reach that position.
        startAt(startPosition, panType);
        const int x0 = grabPoint(c.get());
        // Three points, 30 apart, pass the start threshold with the first move, so the direction
        // comes from the finger rather than from the threshold.
        const int step = towardsRight ? 30 : -30;
        drag(c.get(), {x0, x0 + step, x0 + 2 * step});
        settle();

        QCOMPARE(c->centreX(), expectedX);
        QCOMPARE(c->currentPosition(), expectedPosition);
        QCOMPARE(c->showLeft(), expectedShowLeft);
        QCOMPARE(c->showRight(), expectedShowRight);
        // Told "none" means the drag ended where it started and the delegate heard nothing. Any
        // other value means exactly one call, for the pane or centre that was uncovered.
        if (told == QLatin1String("none")) {
            QVERIFY(delegate->shown.isEmpty());
        } else {
            QWidget *expected = told == QLatin1String("left") ? static_cast<QWidget *>(left.get())
                : told == QLatin1String("right")              ? static_cast<QWidget *>(right.get())
                                                              : static_cast<QWidget *>(centre.data());
            QCOMPARE(delegate->shown.size(), 1);
            QCOMPARE(delegate->shown.first(), expected);
        }
        // The uncovered pane is the one beneath; the other one is out.
        if (expectedX > 0) {
            QVERIFY(left->isVisible());
            QVERIFY(!right->isVisible());
        } else if (expectedX < 0) {
            QVERIFY(right->isVisible());
            QVERIFY(!left->isVisible());
        }
    }

    void delegateToldAtStartStateUpdatedAtEnd()
    {
        // Real durations are used here. The delegate and the willShowViewController signal fire as
        // soon as the button is pressed, but currentPosition() changes only when the settle ends,
        // no sooner than kSettleMs less a 20 ms allowance.
        RealDurations real; // the timing itself is under test
        c->setPanType(PanType::Both);
        QSignalSpy willShow(c.get(), &RSwipeViewController::willShowViewController);
        c->showLeftViewController();
        QCOMPARE(delegate->shown.size(), 1);
        QCOMPARE(willShow.size(), 1);
        QVERIFY(c->isSettling());
        QCOMPARE(c->currentPosition(), 0);
        QElapsedTimer t;
        t.start();
        QSignalSpy settled(c.get(), &RSwipeViewController::settled);
        QVERIFY(settled.wait(2000));
        QVERIFY2(t.elapsed() >= RSwipeViewController::kSettleMs - 20, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(c->currentPosition(), 2);
        QCOMPARE(c->centreX(), 220);
    }

    void centreFollowsTheFingerWithinLimits_data()
    {
        QTest::addColumn<int>("panType");
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<int>("xDuringDrag");

        // The drag starts 10 points out (the first move that passes the
        // threshold), so the centre trails the finger by that first move.
        QTest::newRow("0 right") << 0 << QList<int>{100, 110, 150} << 40;
        QTest::newRow("0 left") << 0 << QList<int>{200, 190, 120} << -70;
        QTest::newRow("0 clamped right") << 0 << QList<int>{10, 20, 100, 180, 300} << 220;
        QTest::newRow("1 left stays at 0") << 1 << QList<int>{250, 220, 150} << 0;
        QTest::newRow("1 right") << 1 << QList<int>{100, 120, 200} << 80;
        QTest::newRow("2 right stays at 0") << 2 << QList<int>{100, 120, 200} << 0;
        QTest::newRow("2 left") << 2 << QList<int>{250, 230, 150} << -80;
        QTest::newRow("3 right stays at 0") << 3 << QList<int>{100, 120, 200} << 0;
    }

    void centreFollowsTheFingerWithinLimits()
    {
        QFETCH(int, panType);
        QFETCH(QList<int>, path);
        QFETCH(int, xDuringDrag);
        c->setPanType(PanType(panType));
        QWidget *root = c->rootViewController();
        // The release is held back until the position, the panning flag and the shadow have been
        // read mid-drag.
        QTest::mousePress(root, Qt::LeftButton, {}, toCentre(c.get(), QPoint(path.first(), 300)));
        for (int i = 1; i < path.size(); ++i)
            QTest::mouseMove(root, toCentre(c.get(), QPoint(path.at(i), 300)));
        QCOMPARE(c->centreX(), xDuringDrag);
        QVERIFY(c->isPanning());
        QVERIFY(c->isShadowShown());
        QTest::mouseRelease(root, Qt::LeftButton, {}, toCentre(c.get(), QPoint(path.last(), 300)));
        // The drag is let settle so that no slide is left running when cleanup destroys the
        // container.
        settle();
    }

    void panTypeOneDraggingLeftKeepsCentreAndTellsTheDelegate()
    {
        // Under LeftOnly, a leftward drag cannot uncover the right pane. The centre stays at 0,
        // yet the delegate is still told once that the centre will show.
        c->setPanType(PanType::LeftOnly);
        drag(c.get(), {250, 220, 190, 120});
        settle();
        QCOMPARE(c->centreX(), 0);
        QCOMPARE(delegate->shown, QList<QWidget *>{centre.data()});
        delegate->shown.clear();
        drag(c.get(), {100, 130, 160});
        settle();
        QCOMPARE(c->centreX(), 220);
        QCOMPARE(delegate->shown, QList<QWidget *>{left.get()});
    }

    void smallDragSettlesByLastDirection_data()
    {
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<int>("expectedX");
        QTest::addColumn<int>("expectedPosition");

        // The last move decides the outcome, not the distance travelled. In "right then back
        // left", the drag starts at 112 and reaches 130, but the final move from 130 to 124 goes
        // left, so the right pane opens (x -220). In the last row, the move that starts the drag,
        // 11 to the right, is the only direction there is.
        QTest::newRow("a few points right opens the left pane") << QList<int>{100, 110, 114} << 220 << 2;
        QTest::newRow("a few points left opens the right pane") << QList<int>{200, 190, 187} << -220 << 1;
        QTest::newRow("right then back left goes by the last move") << QList<int>{100, 112, 130, 124} << -220 << 1;
        QTest::newRow("left then back right goes by the last move") << QList<int>{200, 188, 170, 175} << 220 << 2;
        QTest::newRow("release without any move after the start") << QList<int>{100, 111} << 220 << 2;
    }

    void smallDragSettlesByLastDirection()
    {
        QFETCH(QList<int>, path);
        QFETCH(int, expectedX);
        QFETCH(int, expectedPosition);
        c->setPanType(PanType::Both);
        drag(c.get(), path);
        settle();
        QCOMPARE(c->centreX(), expectedX);
        QCOMPARE(c->currentPosition(), expectedPosition);
    }

    void movesFurtherThan220FromTheFirstMoveAreIgnored()
    {
        // Here the centre's x is the finger's offset from the press minus the offset at which the
        // drag began (-15). At 280 that gives -20 - (-15) = -5, and at 400 it gives 100 - (-15) =
        // 115. A move is dropped when its offset lies more than 220 from the first move's offset
        // (-20), so -240 and -221 are ignored while -220 is taken. That last move gives -225,
        // which is clamped to -220.
        c->setPanType(PanType::Both);
        QWidget *root = c->rootViewController();
        auto at = [&](int x) { return toCentre(c.get(), QPoint(x, 300)); };
        QTest::mousePress(root, Qt::LeftButton, {}, at(300));
        QTest::mouseMove(root, at(285)); // begins: T = -15
        QTest::mouseMove(root, at(280)); // first move: middle = -20
        QCOMPARE(c->centreX(), -5);
        QTest::mouseMove(root, at(40)); // T - middle = -240: ignored
        QCOMPARE(c->centreX(), -5);
        QTest::mouseMove(root, at(59)); // -221: still ignored
        QCOMPARE(c->centreX(), -5);
        QTest::mouseMove(root, at(60)); // -220: taken
        QCOMPARE(c->centreX(), -220);
        QTest::mouseMove(root, at(400)); // +120 from the middle, right of it
        QCOMPARE(c->centreX(), 115);
        QCOMPARE(c->panDirection(), int(RSwipeViewController::DirectionRight));
        // The final move went right, so releasing settles on the left pane at 220.
        QTest::mouseRelease(root, Qt::LeftButton, {}, at(400));
        settle();
        QCOMPARE(c->centreX(), 220);
    }

    void dragWithoutMovesDoesNotDisturbTheNextDrag()
    {
        c->setPanType(PanType::Both);
        // A drag whose first move lies far left of its start.
        drag(c.get(), {300, 285, 40});
        settle();
        QCOMPARE(c->currentPosition(), 1);
        // A drag that ends right after it starts.
        drag(c.get(), {50, 62});
        settle();
        QCOMPARE(c->currentPosition(), 0);
        // The next drag measures from its own first move.
        QWidget *root = c->rootViewController();
        auto at = [&](int x) { return toCentre(c.get(), QPoint(x, 300)); };
        // The drag starts at 112 (offset 12) and the first move is at 140. At 170 the centre is at
        // 70 - 12 = 58, so nothing measured by the earlier drags is reused.
        QTest::mousePress(root, Qt::LeftButton, {}, at(100));
        QTest::mouseMove(root, at(112));
        QTest::mouseMove(root, at(140));
        QTest::mouseMove(root, at(170));
        QCOMPARE(c->centreX(), 58);
        QTest::mouseRelease(root, Qt::LeftButton, {}, at(170));
        settle();
        QCOMPARE(c->centreX(), 220);
    }

    void clicksInTheCentreStillWorkAndDragsDoNotClick()
    {
        QSignalSpy clicked(centre->button, &QPushButton::clicked);
        // A plain click on a control in the centre still reaches it, and the container announces
        // nothing.
        QTest::mouseClick(centre->button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(delegate->shown.isEmpty());

        // A press that moves a little stays a tap.
        QTest::mousePress(centre->button, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(centre->button, QPoint(25, 22));
        QTest::mouseRelease(centre->button, Qt::LeftButton, {}, QPoint(25, 22));
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(c->centreX(), 0);

        // A press on the button that turns into a drag moves the centre and
        // does not click, though the release lands on the button again.
        QTest::mousePress(centre->button, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(centre->button, QPoint(60, 20));
        QTest::mouseMove(centre->button, QPoint(40, 20));
        QVERIFY(c->isPanning());
        QVERIFY(!centre->button->isDown());
        QTest::mouseRelease(centre->button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicked.size(), 2);
        settle();
        QCOMPARE(c->centreX(), 220);
    }

    // With a pane open, a tap on the strip of the centre still showing
    // closes the pane; the row beneath the finger hears nothing of it.
    void tapOnTheCentreStripClosesTheOpenPane_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("tapX"); // in the container
        // tapX lies in the strip of the centre left showing by each open pane: 270 for the left
        // pane and 50 for the right, as in grabPoint.
        QTest::newRow("left pane open") << int(RSwipeViewController::PositionLeftOpen) << 270;
        QTest::newRow("right pane open") << int(RSwipeViewController::PositionRightOpen) << 50;
    }

    void tapOnTheCentreStripClosesTheOpenPane()
    {
        QFETCH(int, position);
        QFETCH(int, tapX);
        // The row spans the full width of the centre, so the strip tap lands on it.
        auto *row = new QPushButton(QStringLiteral("row"), centre);
        row->setGeometry(0, 300, 320, 40);
        row->show();
        QSignalSpy clicked(row, &QPushButton::clicked);
        startAt(position, 0);

        // The container point (tapX, 320) is converted into row coordinates before the click is
        // sent to the row.
        QTest::mouseClick(row, Qt::LeftButton, {}, row->mapFrom(centre.data(), toCentre(c.get(), QPoint(tapX, 320))));
        QCOMPARE(clicked.size(), 0);
        QVERIFY(!row->isDown());
        // The tap closes the pane, and the delegate is told that the centre will show.
        QCOMPARE(delegate->shown, QList<QWidget *>{centre.data()});
        settle();
        QCOMPARE(c->centreX(), 0);
        QCOMPARE(c->currentPosition(), int(RSwipeViewController::PositionCentre));
        QVERIFY(!c->showLeft() && !c->showRight());

        // Closed, the row takes taps again.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(160, 20));
        QCOMPARE(clicked.size(), 1);
    }

    void mostlyVerticalMovementIsNoDrag()
    {
        c->setPanType(PanType::Both);
        QWidget *root = c->rootViewController();
        // The first move is 4 across and 30 down, so it is taken as vertical. Once that happens,
        // the later 60-point horizontal move does not start a drag either, and the release neither
        // settles nor tells the delegate anything.
        QTest::mousePress(root, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(root, QPoint(104, 130));
        QTest::mouseMove(root, QPoint(160, 200));
        QVERIFY(!c->isPanning());
        QCOMPARE(c->centreX(), 0);
        QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(160, 200));
        QVERIFY(!c->isSettling());
        QVERIFY(delegate->shown.isEmpty());
    }

    void touchDrag()
    {
        c->setPanType(PanType::Both);
        std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QWindow *window = c->windowHandle();
        QVERIFY(window);
        // Touch points are in window coordinates, which here are the container's own because the
        // container is the top-level window. The drag starts at 120, so at 180 the centre is at
        // 60.
        QTest::touchEvent(window, device.get()).press(0, QPoint(100, 300), window);
        QTest::touchEvent(window, device.get()).move(0, QPoint(120, 300), window);
        QTest::touchEvent(window, device.get()).move(0, QPoint(180, 300), window);
        QCOMPARE(c->centreX(), 60);
        QTest::touchEvent(window, device.get()).release(0, QPoint(180, 300), window);
        settle();
        QCOMPARE(c->centreX(), 220);
        QCOMPARE(delegate->shown, QList<QWidget *>{left.get()});
    }

    void menuButtonOpensAndCloses()
    {
        c->setPanType(PanType::LeftOnly);
        // showLeftViewController toggles. The first call opens the menu and tells the delegate
        // about the left pane. The second call closes it and tells the delegate about the centre.
        c->showLeftViewController();
        QCOMPARE(delegate->shown, QList<QWidget *>{left.get()});
        settle();
        QCOMPARE(c->centreX(), 220);
        QCOMPARE(c->currentPosition(), 2);
        QVERIFY(c->showLeft());
        QVERIFY(left->isVisible());
        QVERIFY(!right->isVisible());

        c->showLeftViewController();
        QCOMPARE(delegate->shown.size(), 2);
        QCOMPARE(delegate->shown.last(), centre.data());
        settle();
        QCOMPARE(c->centreX(), 0);
        QCOMPARE(c->currentPosition(), 0);
        QVERIFY(!c->showLeft());
    }

    void rightButtonOpensAndClosesUnderPanTypeZero()
    {
        c->setPanType(PanType::Both);
        // Under PanType::Both, the right button toggles the right pane the same way the menu
        // button toggles the left.
        c->showRightViewController();
        settle();
        QCOMPARE(c->centreX(), -220);
        QCOMPARE(c->currentPosition(), 1);
        QVERIFY(c->showRight());
        QVERIFY(right->isVisible());
        QVERIFY(!left->isVisible());
        c->showRightViewController();
        settle();
        QCOMPARE(c->centreX(), 0);
        QCOMPARE(delegate->shown, (QList<QWidget *>{right.get(), centre.data()}));
    }

    void rightButtonCannotUncoverUnderPanTypeOne()
    {
        c->setPanType(PanType::LeftOnly);
        // Under LeftOnly, the right pane cannot be uncovered. The press still tells the delegate
        // that the centre will show, and the position stays 0.
        c->showRightViewController();
        QCOMPARE(delegate->shown, QList<QWidget *>{centre.data()});
        settle();
        QCOMPARE(c->centreX(), 0);
        QCOMPARE(c->currentPosition(), 0);
        QVERIFY(!c->showRight());
        // Pressing again tries again and still stays.
        c->showRightViewController();
        settle();
        QCOMPARE(c->centreX(), 0);
    }

    void buttonPressedDuringASettlingStartsFromItsEnd()
    {
        c->setPanType(PanType::Both);
        // The second press arrives while the first settle is still running. It counts as a press
        // on an open pane, so the two presses end back at the centre, and the delegate sees the
        // left pane followed by the centre.
        c->showLeftViewController();
        QVERIFY(c->isSettling());
        c->showLeftViewController(); // the second press closes again
        settle();
        QCOMPARE(c->centreX(), 0);
        QCOMPARE(c->currentPosition(), 0);
        QVERIFY(!c->showLeft());
        QCOMPARE(delegate->shown, (QList<QWidget *>{left.get(), centre.data()}));
    }

    void setRootViewControllerResetsAndReleasesTheOldCentre()
    {
        c->setPanType(PanType::Both);
        c->showLeftViewController();
        settle();
        QPointer<ProbeScreen> old = centre;
        auto *fresh = new ProbeScreen(QStringLiteral("new"), &log);
        // Replacing the centre resets the position to 0 at once, even from an open pane. The new
        // centre fills the container, becomes its child and runs its load and appear hooks before
        // the call returns.
        c->setRootViewController(fresh);
        QCOMPARE(c->rootViewController(), fresh);
        QCOMPARE(c->currentPosition(), 0);
        QCOMPARE(c->centreX(), 0);
        QVERIFY(!c->showLeft());
        QVERIFY(!c->showRight());
        QCOMPARE(fresh->geometry(), QRect(0, 0, 320, 460));
        QCOMPARE(fresh->parentWidget(), c.get());
        QVERIFY(fresh->isVisible());
        QCOMPARE(log, (QStringList{"new:didLoad", "new:willAppear", "new:didAppear"}));
        // The old centre is detached from the container straight away but deleted only later,
        // which is why the QPointer clears within QTRY_VERIFY.
        QVERIFY(old);
        QVERIFY(old->parentWidget() != c.get());
        QTRY_VERIFY(!old);

        // Dragging works on the new centre.
        drag(c.get(), {100, 130, 160});
        settle();
        QCOMPARE(c->centreX(), 220);
    }

    void settingTheSameCentreKeepsIt()
    {
        c->setPanType(PanType::Both);
        c->showLeftViewController();
        settle();
        // Setting the current centre again with mode 1 slides it back into place. Flushing
        // deferred deletes then proves it was not scheduled for deletion.
        c->setRootViewController(centre, 1);
        QCOMPARE(c->currentPosition(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(c->centreX(), 0, 3000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(centre);
        QCOMPARE(c->rootViewController(), centre.data());
    }

    void oldCentreToldItDisappears()
    {
        auto *first = new ProbeScreen(QStringLiteral("first"), &log);
        c->setRootViewController(first);
        log.clear();
        c->setRootViewController(new ProbeScreen(QStringLiteral("second"), &log));
        // The old centre's disappear hooks come first, before anything is logged for the new one.
        // Its destruction follows later.
        QCOMPARE(log.mid(0, 2), (QStringList{"first:willDisappear", "first:didDisappear"}));
        QTRY_VERIFY(log.contains(QStringLiteral("first:destroyed")));
    }

    void slideIntoPlace_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("startX");
        QTest::addColumn<QString>("beneath");

        // Each mode sets where the new centre starts its slide: mode 1 from the menu side at 220,
        // mode 2 from the right side at -220. Mode 0 starts and stays at 0.
        QTest::newRow("mode 1 from the menu") << 1 << 220 << "left";
        QTest::newRow("mode 2 from the right pane") << 2 << -220 << "right";
        QTest::newRow("other modes do not move") << 0 << 0 << "none";
    }

    void slideIntoPlace()
    {
        RealDurations real; // the timing itself is under test
        QFETCH(int, mode);
        QFETCH(int, startX);
        QFETCH(QString, beneath);
        c->setPanType(PanType::Both);
        auto *fresh = new ProbeScreen(QStringLiteral("fresh"));
        QSignalSpy clicked(fresh->button, &QPushButton::clicked);
        QSignalSpy done(c.get(), &RSwipeViewController::slideFinished);
        QElapsedTimer t;
        t.start();
        // Even in mode 0, where nothing moves, touches are ignored until slideFinished, which
        // arrives no sooner than kSlideMs less a 30 ms allowance.
        c->setRootViewController(fresh, mode);
        QCOMPARE(c->centreX(), startX);
        QCOMPARE(c->currentPosition(), 0);
        QVERIFY(c->isIgnoringTouches());
        if (beneath == QLatin1String("left")) {
            QVERIFY(left->isVisible());
            QVERIFY(!right->isVisible());
        } else if (beneath == QLatin1String("right")) {
            QVERIFY(right->isVisible());
            QVERIFY(!left->isVisible());
        }

        // Touches during the slide change nothing.
        QTest::mouseClick(fresh->button, Qt::LeftButton);
        // The drag starts from wherever the centre is showing. Neither it nor the click reaches
        // the new centre or the delegate while the slide runs.
        drag(c.get(), {grabPoint(c.get()), grabPoint(c.get()) + 40, grabPoint(c.get()) + 80});
        QCOMPARE(clicked.size(), 0);
        QVERIFY(delegate->shown.isEmpty());

        QVERIFY(done.wait(3000));
        QVERIFY2(t.elapsed() >= RSwipeViewController::kSlideMs - 30, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(c->centreX(), 0);
        QVERIFY(!c->isIgnoringTouches());
        QTest::mouseClick(fresh->button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }

    void firstSlideWaitsWithTheMenuVisible()
    {
        RealDurations real; // the timing itself is under test
        auto *fresh = new ProbeScreen(QStringLiteral("fresh"));
        QSignalSpy clicked(fresh->button, &QPushButton::clicked);
        QElapsedTimer t;
        t.start();
        // The third argument makes the centre wait at x 220, with the menu showing and touches
        // ignored, before it slides. The slide ends no sooner than kFirstWaitMs plus kSlideMs less
        // 50 ms.
        c->setRootViewController(fresh, 1, true);
        QCOMPARE(c->centreX(), 220);
        QVERIFY(left->isVisible());
        QVERIFY(c->isIgnoringTouches());

        drag(c.get(), {270, 240, 200});
        QTest::mouseClick(fresh->button, Qt::LeftButton);
        QVERIFY(delegate->shown.isEmpty());
        QCOMPARE(clicked.size(), 0);

        // Still waiting well into the 1.5 s.
        QTRY_VERIFY_WITH_TIMEOUT(t.elapsed() >= 1200, 5000);
        QCOMPARE(c->centreX(), 220);
        QVERIFY(c->isIgnoringTouches());
        // A drag late in the wait still cannot move the centre.
        drag(c.get(), {270, 240, 200});
        QCOMPARE(c->centreX(), 220);

        QTRY_COMPARE_WITH_TIMEOUT(c->centreX(), 0, 5000);
        QVERIFY2(t.elapsed() >= RSwipeViewController::kFirstWaitMs + RSwipeViewController::kSlideMs - 50,
                 qPrintable(QString::number(t.elapsed())));
        QTRY_VERIFY(!c->isIgnoringTouches());
        // The delegate is never told anything, either during the wait or during the slide.
        QVERIFY(delegate->shown.isEmpty());
        QTest::mouseClick(fresh->button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }

    void replacingTheCentreDuringTheWaitEndsIt()
    {
        c->setRootViewController(new ProbeScreen(QStringLiteral("a")), 1, true);
        QVERIFY(c->isIgnoringTouches());
        // Setting a centre without a mode during the wait cancels both the wait and the slide,
        // leaving the new centre at 0 and accepting touches at once.
        c->setRootViewController(new ProbeScreen(QStringLiteral("b")));
        QVERIFY(!c->isIgnoringTouches());
        QVERIFY(!c->isSliding());
        QCOMPARE(c->centreX(), 0);
    }

    void panesAreNotDeletedByTheContainer()
    {
        auto other = std::make_unique<RightViewController>();
        c->setPanType(PanType::Both);
        c->showRightViewController();
        settle();
        QPointer<RightViewController> first(right.get());
        // Swapping the right pane while it is open marks it as no longer shown and detaches the
        // old pane without deleting it.
        c->setRightViewController(other.get());
        QVERIFY(!c->showRight());
        QVERIFY(first);
        QVERIFY(first->parentWidget() != c.get());
        QCOMPARE(c->rightViewController(), other.get());

        c->showRightViewController();
        settle();
        QVERIFY(other->isVisible());
        // The new pane is laid out to the full container size when it opens.
        QCOMPARE(other->geometry(), QRect(0, 0, 320, 460));

        QPointer<RightViewController> second(other.get());
        QPointer<LeftViewController> menu(left.get());
        // Destroying the container leaves both panes alive and without a parent, so their
        // unique_ptrs in this test are the only owners.
        c.reset();
        QVERIFY(second);
        QVERIFY(menu);
        QVERIFY(!second->parentWidget());
        QVERIFY(!menu->parentWidget());
    }

    void missingPaneLeavesAnEmptyArea()
    {
        // With no left pane, a rightward drag still uncovers the empty area at 220, and the
        // delegate receives a null widget.
        c->setLeftViewController(nullptr);
        c->setPanType(PanType::Both);
        drag(c.get(), {100, 130, 160});
        settle();
        QCOMPARE(c->centreX(), 220);
        QCOMPARE(delegate->shown, QList<QWidget *>{nullptr});
    }

    void goneDelegateIsNotCalled()
    {
        QSignalSpy willShow(c.get(), &RSwipeViewController::willShowViewController);
        // Once the delegate object is destroyed, delegate() returns null. The
        // willShowViewController signal still fires, and the pane still opens.
        delegate.reset();
        QVERIFY(!c->delegate());
        c->showLeftViewController();
        settle();
        QCOMPARE(willShow.size(), 1);
        QCOMPARE(c->currentPosition(), 2);
    }

    void shadow()
    {
        // showShadow(false) hides the shadow, but starting a drag shows it again. After settling
        // it can be switched off and on directly.
        c->showShadow(false);
        QVERIFY(!c->isShadowShown());
        c->setPanType(PanType::Both);
        QWidget *root = c->rootViewController();
        QTest::mousePress(root, Qt::LeftButton, {}, QPoint(100, 300));
        QTest::mouseMove(root, QPoint(130, 300));
        QVERIFY(c->isShadowShown());
        QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(130, 300));
        settle();
        c->showShadow(false);
        QVERIFY(!c->isShadowShown());
        c->showShadow(true);
        QVERIFY(c->isShadowShown());
    }
};
LUMENAR_TEST(TestSwipeContainer)

class TestNavigationController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pushAndPopSlideAndCallTheHooks()
    {
        RealDurations real; // the timing itself is under test
        QStringList log;
        auto *root = new ProbeScreen(QStringLiteral("root"), &log);
        NavigationController nav(root);
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        // Nothing runs a hook until appear(). After that, the root gets its load and appear hooks
        // in order.
        nav.appear();
        QCOMPARE(nav.topViewController(), root);
        QCOMPARE(nav.rootViewController(), root);
        QCOMPARE(log, (QStringList{"root:didLoad", "root:willAppear", "root:didAppear"}));
        log.clear();

        auto *detail = new ProbeScreen(QStringLiteral("detail"), &log);
        QSignalSpy finished(&nav, &NavigationController::transitionFinished);
        QElapsedTimer t;
        t.start();
        // The push runs the disappear hook of the old top and the load and appear hooks of the new
        // one at once. The matching "did" hooks come only when transitionFinished fires, no sooner
        // than kTransitionMs less a 30 ms allowance.
        nav.pushViewController(detail);
        QCOMPARE(nav.topViewController(), detail);
        QCOMPARE(nav.count(), 2);
        QVERIFY(nav.isTransitioning());
        QCOMPARE(log, (QStringList{"root:willDisappear", "detail:didLoad", "detail:willAppear"}));
        QVERIFY(finished.wait(3000));
        QVERIFY(t.elapsed() >= NavigationController::kTransitionMs - 30);
        QCOMPARE(detail->geometry(), nav.rect());
        QVERIFY(!root->isVisible());
        QVERIFY(detail->isVisible());
        QCOMPARE(log.mid(3), (QStringList{"root:didDisappear", "detail:didAppear"}));
        QCOMPARE(detail->navigationController(), &nav);
        log.clear();

        QPointer<ProbeScreen> popped(detail);
        // An animated pop runs the "will" hooks at once and the "did" hooks when the transition
        // finishes. The popped screen is deleted afterwards. Popping with only the root left
        // returns false and changes nothing.
        QVERIFY(nav.popViewControllerAnimated(true));
        QCOMPARE(nav.topViewController(), root);
        QCOMPARE(log, (QStringList{"detail:willDisappear", "root:willAppear"}));
        QVERIFY(finished.wait(3000));
        QCOMPARE(log.mid(2, 2), (QStringList{"detail:didDisappear", "root:didAppear"}));
        QVERIFY(root->isVisible());
        QCOMPARE(root->pos(), QPoint(0, 0));
        QTRY_VERIFY(!popped);

        QVERIFY(!nav.popViewControllerAnimated(true));
        QCOMPARE(nav.topViewController(), root);
    }

    // Scaled to nothing, a slide still ends after the push has returned: the
    // appearing screen's hooks run in the same order as with the real length.
    void pushAtZeroLengthEndsAfterTheCall()
    {
        // Outside RealDurations, a transition's length is scaled down to 1 ms. Even so,
        // transitionFinished is not emitted during the push call.
        QCOMPARE(Durations::animation(NavigationController::kTransitionMs), 1);
        QStringList log;
        auto *root = new ProbeScreen(QStringLiteral("root"), &log);
        NavigationController nav(root);
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        nav.appear();
        log.clear();
        QSignalSpy finished(&nav, &NavigationController::transitionFinished);
        nav.pushViewController(new ProbeScreen(QStringLiteral("detail"), &log));
        QVERIFY(nav.isTransitioning());
        QCOMPARE(finished.size(), 0);
        QCOMPARE(log, (QStringList{"root:willDisappear", "detail:didLoad", "detail:willAppear"}));
        QVERIFY(finished.wait(1000));
        QCOMPARE(log.mid(3), (QStringList{"root:didDisappear", "detail:didAppear"}));
    }

    void pushDuringASlideFinishesTheFirst()
    {
        auto *root = new ProbeScreen(QStringLiteral("root"));
        NavigationController nav(root);
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        nav.appear();
        auto *a = new ProbeScreen(QStringLiteral("a"));
        auto *b = new ProbeScreen(QStringLiteral("b"));
        // The second push ends the first slide at once, leaving a at (0, 0), and starts b from the
        // right edge. When the slide finishes, a is hidden and the stack is root, a, b.
        nav.pushViewController(a);
        nav.pushViewController(b);
        // The first slide ended at once; the second starts from the right edge.
        QCOMPARE(a->pos(), QPoint(0, 0));
        QVERIFY(nav.isTransitioning());
        QCOMPARE(b->x(), nav.width());
        QTRY_VERIFY(!nav.isTransitioning());
        QCOMPARE(nav.viewControllers(), (QList<ViewController *>{root, a, b}));
        QVERIFY(!a->isVisible());
        QCOMPARE(b->pos(), QPoint(0, 0));
    }

    void popToRootReleasesEverythingAbove()
    {
        QStringList log;
        auto *root = new ProbeScreen(QStringLiteral("root"), &log);
        NavigationController nav(root);
        nav.show();
        nav.appear();
        QPointer<ProbeScreen> a = new ProbeScreen(QStringLiteral("a"), &log);
        QPointer<ProbeScreen> b = new ProbeScreen(QStringLiteral("b"), &log);
        nav.pushViewController(a, false);
        nav.pushViewController(b, false);
        log.clear();
        // A non-animated pop to root runs its hooks in the same order as an animated one: both
        // "will" hooks, then both "did" hooks. The screens above the root are deleted later.
        nav.popToRootViewControllerAnimated(false);
        QCOMPARE(nav.topViewController(), root);
        QCOMPARE(nav.count(), 1);
        QCOMPARE(log.mid(0, 4),
                 (QStringList{"b:willDisappear", "root:willAppear", "b:didDisappear", "root:didAppear"}));
        QTRY_VERIFY(!a && !b);
    }

    void hooksOnlyWhileOnScreen()
    {
        QStringList log;
        auto *root = new ProbeScreen(QStringLiteral("root"), &log);
        NavigationController nav(root);
        // A push before appear() logs nothing. appear() then gives hooks to the top screen only,
        // not to the root beneath it, and disappear() likewise reaches only the top.
        nav.pushViewController(new ProbeScreen(QStringLiteral("detail"), &log), false);
        QVERIFY(log.isEmpty());
        nav.appear();
        QCOMPARE(log, (QStringList{"detail:didLoad", "detail:willAppear", "detail:didAppear"}));
        log.clear();
        nav.disappear();
        QCOMPARE(log, (QStringList{"detail:willDisappear", "detail:didDisappear"}));
    }

    void containerDrivesTheStack()
    {
        QStringList log;
        auto *screen = new ProbeScreen(QStringLiteral("screen"), &log);
        auto *nav = new NavigationController(screen);
        // Showing the container is enough to run the stack's appear hooks, without calling
        // appear(). The screen inside the stack finds the container through swipeViewController().
        RSwipeViewController container(nav);
        container.show();
        QCOMPARE(log, (QStringList{"screen:didLoad", "screen:willAppear", "screen:didAppear"}));
        QCOMPARE(screen->swipeViewController(), &container);
        log.clear();
        // When a new stack slides in with mode 1, the old screen disappears first. The new screen
        // gets willAppear at once and exactly once, but didAppear only after the slide.
        container.setRootViewController(new NavigationController(new ProbeScreen(QStringLiteral("next"), &log)), 1);
        QCOMPARE(log.mid(0, 2), (QStringList{"screen:willDisappear", "screen:didDisappear"}));
        QVERIFY(log.contains(QStringLiteral("next:willAppear")));
        QVERIFY(!log.contains(QStringLiteral("next:didAppear")));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("next:didAppear")), 3000);
        QCOMPARE(log.count(QStringLiteral("next:willAppear")), 1);
        QTRY_VERIFY(log.contains(QStringLiteral("screen:destroyed")));
    }
};
LUMENAR_TEST(TestNavigationController)

namespace {
class MenuScreen : public BaseViewController
{
public:
    int menuPresses = 0;
    // The override counts presses, then toggles the menu through the container. When there is no
    // container, swipeViewController() is null and only the count changes.
    void btnIsPressend() override
    {
        ++menuPresses;
        if (RSwipeViewController *swipe = swipeViewController())
            swipe->showLeftViewController();
    }
};
}

class TestBaseViewController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frame()
    {
        // The bar is 44 high, and the content fills the remaining 416 of the 460. Only the menu
        // button is visible at first.
        BaseViewController screen;
        screen.show();
        QCOMPARE(screen.titleBar()->geometry(), QRect(0, 0, 320, 44));
        QCOMPARE(screen.contentView()->geometry(), QRect(0, 44, 320, 416));
        QVERIFY(screen.menuBtn()->isVisible());
        QVERIFY(!screen.right_Button()->isVisible());
        QVERIFY(!screen.backBtn()->isVisible());
        QCOMPARE(screen.menuBtn()->geometry(), QRect(0, 0, 44, 44));
        QCOMPARE(screen.right_Button()->geometry(), QRect(276, 0, 44, 44));
        screen.setTitleText(QStringLiteral("最新资讯"));
        QCOMPARE(screen.titleLabel()->text(), QStringLiteral("最新资讯"));
        QCOMPARE(screen.titleLabel()->font().pixelSize(), 18);
        QCOMPARE(screen.supportedInterfaceOrientations(), Qt::PortraitOrientation);
    }

    void longTitlesFitTheBar()
    {
        BaseViewController screen;
        screen.show();
        const QString longTitle = QStringLiteral("汽车购买全款与贷款费用计算器以及保险明细");
        // A title too long for the bar gets a smaller font, though never below kTitleMinFontPx.
        // titleText() still returns the full string, and the label stays between the two bar
        // buttons.
        screen.setTitleText(longTitle);
        QLabel *label = screen.titleLabel();
        QVERIFY(label->font().pixelSize() < 18);
        QVERIFY(label->font().pixelSize() >= BaseViewController::kTitleMinFontPx);
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
        QCOMPARE(screen.titleText(), longTitle);
        // Clear of the buttons.
        QVERIFY(label->geometry().left() >= screen.menuBtn()->geometry().right());
        QVERIFY(label->geometry().right() <= screen.right_Button()->geometry().left());
    }

    void menuButtonCallsTheOverride()
    {
        auto *screen = new MenuScreen;
        RSwipeViewController container(new NavigationController(screen));
        auto left = std::make_unique<LeftViewController>();
        container.setLeftViewController(left.get());
        container.show();
        // The click reaches the override, which opens the menu. A second click closes it again.
        QTest::mouseClick(screen->menuBtn(), Qt::LeftButton);
        QCOMPARE(screen->menuPresses, 1);
        QTRY_COMPARE(container.currentPosition(), 2);
        QCOMPARE(container.centreX(), 220);
        QTest::mouseClick(screen->menuBtn(), Qt::LeftButton);
        QTRY_COMPARE(container.currentPosition(), 0);
        QCOMPARE(screen->menuPresses, 2);
    }

    void baseMenuButtonDoesNothing()
    {
        auto *screen = new BaseViewController;
        // The base class's menu button does nothing here: no signal and no movement.
        RSwipeViewController container(screen);
        container.show();
        QSignalSpy willShow(&container, &RSwipeViewController::willShowViewController);
        QTest::mouseClick(screen->menuBtn(), Qt::LeftButton);
        QCOMPARE(willShow.size(), 0);
        QCOMPARE(container.centreX(), 0);
    }

    void rightButtonOpensTheRightPane()
    {
        auto *screen = new BaseViewController;
        RSwipeViewController container(new NavigationController(screen));
        auto right = std::make_unique<RightViewController>();
        container.setRightViewController(right.get());
        // PanType::Both is set because the default, LeftOnly, would keep the right pane covered.
        // The first argument of the signal is the right pane itself.
        container.setPanType(PanType::Both);
        container.show();
        screen->right_Button()->show();
        QSignalSpy willShow(&container, &RSwipeViewController::willShowViewController);
        QTest::mouseClick(screen->right_Button(), Qt::LeftButton);
        QCOMPARE(willShow.size(), 1);
        QCOMPARE(willShow.first().first().value<QWidget *>(), right.get());
        QTRY_COMPARE(container.currentPosition(), 1);
        QCOMPARE(container.centreX(), -220);
        QVERIFY(container.showRight());
    }

    void rightButtonOutsideAContainerIsHarmless()
    {
        BaseViewController screen;
        screen.right_Button()->show();
        // Outside a container, swipeViewController() is null, and a click on the right button
        // changes nothing.
        QTest::mouseClick(screen.right_Button(), Qt::LeftButton);
        QVERIFY(!screen.swipeViewController());
    }

    void backButtonPopsTheStack()
    {
        auto *root = new BaseViewController;
        NavigationController nav(root);
        nav.show();
        auto *detail = new BaseViewController;
        // Showing the back button hides the menu button. After the push, a click on the back
        // button pops back to the root.
        detail->setBackButtonVisible(true);
        QVERIFY(!detail->menuBtn()->isVisibleTo(detail));
        nav.pushViewController(detail, false);
        QVERIFY(detail->backBtn()->isVisible());
        QTest::mouseClick(detail->backBtn(), Qt::LeftButton);
        QTRY_COMPARE(nav.topViewController(), root);
        QTRY_COMPARE(nav.count(), 1);
    }
};
LUMENAR_TEST(TestBaseViewController)

#include "tst_swipe.moc"
