// The wheel column driven through its window as the platform delivers a
// finger: drags and flicks come to rest with a row in the band, the ends
// hold, the wheel turns a row a notch, a tap turns the tapped row in, and new
// rows keep the current one where they can. Event times are QTest's own.
#include "support/TestRegistry.h"

#include "widgets/FlickScroll.h"
#include "widgets/WheelColumn.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <memory>

namespace {

constexpr int kWheelTop = 20;     // the column's top in the window
constexpr int kWheelFrameMs = 16; // between two moves of the finger
constexpr int kWheelRestMs = 200; // a finger resting before it lifts
constexpr int kRow = WheelColumn::kRowHeight;

QStringList rows(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(i);
    return texts;
}

struct Wheel
{
    Wheel()
    {
        window = std::make_unique<QWidget>();
        window->resize(120, kWheelTop + WheelColumn::kHeight + 20);
        column = new WheelColumn(window.get());
        column->setGeometry(0, kWheelTop, 120, WheelColumn::kHeight);
        column->setTexts(rows(30));
        window->show();
    }
    QWindow *handle() const { return window->windowHandle(); }
    // The window point at the middle of the band.
    static QPoint band() { return QPoint(60, kWheelTop + WheelColumn::kHeight / 2); }
    bool atRest() const { return !column->scroller()->isMoving() && !column->scroller()->isDragging(); }

    std::unique_ptr<QWidget> window;
    WheelColumn *column = nullptr;
};

// A finger at the band's middle: presses, crosses the drag-start distance,
// travels dy more in `steps` moves kFrameMs apart and lifts after resting
// restMs (a flick when that is one frame).
void dragWheel(QWindow *w, int dy, int steps, int restMs)
{
    const QPoint from = Wheel::band();
    QTest::mousePress(w, Qt::LeftButton, {}, from, kWheelFrameMs);
    const QPoint at = from + QPoint(0, dy >= 0 ? FlickScroll::kDragStartDistance : -FlickScroll::kDragStartDistance);
    QTest::mouseMove(w, at, kWheelFrameMs);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, at + QPoint(0, dy * i / steps), kWheelFrameMs);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at + QPoint(0, dy), restMs);
}

void sendWheelTo(WheelColumn *column, QPoint pixels, QPoint angle)
{
    const QPointF local(60, WheelColumn::kHeight / 2);
    QWheelEvent e(local, column->mapToGlobal(local), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QCoreApplication::sendEvent(column, &e);
}

} // namespace

class TestWheelColumn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Wherever the finger lets go, the wheel comes to rest with a whole row
    // in the band: the nearest one to where a slow drag left it, the one a
    // flick's glide (speed x kGlideSeconds) would reach, the end one past an end.
    void dragComesToRestOnARow_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("restMs");
        QTest::addColumn<int>("row");
        QTest::newRow("up 50, rested: back to row 1") << 0 << -50 << 5 << kWheelRestMs << 1;
        QTest::newRow("up 60, rested: on to row 2") << 0 << -60 << 6 << kWheelRestMs << 2;
        QTest::newRow("down 50 from row 10") << 10 << 50 << 5 << kWheelRestMs << 9;
        // 25 points a frame: 1562.5 points a second, 468.75 more: 568.75 = row 15.8.
        QTest::newRow("flick up") << 0 << -100 << 4 << kWheelFrameMs << 16;
        QTest::newRow("flick past the end") << 20 << -100 << 4 << kWheelFrameMs << 29;
        QTest::newRow("past the first row") << 0 << 100 << 4 << kWheelRestMs << 0;
        QTest::newRow("past the last row") << 29 << -100 << 4 << kWheelRestMs << 29;
    }
    void dragComesToRestOnARow()
    {
        QFETCH(int, startRow);
        QFETCH(int, dy);
        QFETCH(int, steps);
        QFETCH(int, restMs);
        QFETCH(int, row);
        Wheel w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.column->setCurrentRow(startRow);
        QCOMPARE(w.column->currentRow(), startRow);
        QSignalSpy changes(w.column, &WheelColumn::currentRowChanged);
        dragWheel(w.handle(), dy, steps, restMs);
        QTRY_VERIFY(w.atRest());
        QCOMPARE(w.column->currentRow(), row);
        QCOMPARE(w.column->scroller()->offset(), qreal(row * kRow));
        // The row is drawn in the band.
        QCOMPARE(w.column->rowRect(row).top(), (WheelColumn::kHeight - kRow) / 2);
        QCOMPARE(w.column->rowAt(QPoint(60, WheelColumn::kHeight / 2)), row);
        if (row != startRow)
            QCOMPARE(changes.last().first().toInt(), row);
        else
            QVERIFY(changes.isEmpty() || changes.last().first().toInt() == row);
    }

    // A wheel notch turns one row; small steps add up until they pass half a row.
    void wheelTurnsRows()
    {
        Wheel w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        sendWheelTo(w.column, QPoint(), QPoint(0, -120));
        QCOMPARE(w.column->currentRow(), 1);
        QCOMPARE(w.column->scroller()->offset(), qreal(kRow));
        sendWheelTo(w.column, QPoint(), QPoint(0, -360));
        QCOMPARE(w.column->currentRow(), 4);
        sendWheelTo(w.column, QPoint(), QPoint(0, 120));
        QCOMPARE(w.column->currentRow(), 3);
        sendWheelTo(w.column, QPoint(0, -10), QPoint());
        QCOMPARE(w.column->currentRow(), 3);
        QCOMPARE(w.column->scroller()->offset(), qreal(3 * kRow));
        sendWheelTo(w.column, QPoint(0, -10), QPoint());
        QCOMPARE(w.column->currentRow(), 4);
        QCOMPARE(w.column->scroller()->offset(), qreal(4 * kRow));
        // The ends hold.
        sendWheelTo(w.column, QPoint(), QPoint(0, 120 * 10));
        QCOMPARE(w.column->currentRow(), 0);
    }

    // A tap on a row turns it into the band; a tap on the band or below the
    // last row changes nothing.
    void tapTurnsTheRowIn_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<int>("row");
        QTest::newRow("two below") << 5 << 7 << 7;
        QTest::newRow("one above") << 5 << 4 << 4;
        QTest::newRow("the band") << 5 << 5 << 5;
        QTest::newRow("below the last row") << 29 << 30 << 29;
        QTest::newRow("above the first row") << 0 << -2 << 0;
    }
    void tapTurnsTheRowIn()
    {
        QFETCH(int, startRow);
        QFETCH(int, tapped);
        QFETCH(int, row);
        Wheel w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.column->setCurrentRow(startRow);
        const QPoint at = w.column->mapTo(w.window.get(), w.column->rowRect(tapped).center());
        QTest::mouseClick(w.handle(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(w.atRest());
        QCOMPARE(w.column->currentRow(), row);
        QCOMPARE(w.column->scroller()->offset(), qreal(row * kRow));
    }

    // New rows keep the current row, or take the last one when there are fewer.
    void newRowsKeepTheRow()
    {
        Wheel w;
        w.column->setCurrentRow(20);
        QSignalSpy changes(w.column, &WheelColumn::currentRowChanged);
        w.column->setTexts(rows(25));
        QCOMPARE(w.column->currentRow(), 20);
        QVERIFY(changes.isEmpty());
        w.column->setTexts(rows(10));
        QCOMPARE(w.column->currentRow(), 9);
        QCOMPARE(w.column->currentText(), QStringLiteral("9"));
        QCOMPARE(w.column->scroller()->offset(), qreal(9 * kRow));
        QCOMPARE(changes.size(), 1);
        w.column->setTexts({});
        QCOMPARE(w.column->currentRow(), -1);
        w.column->setTexts(rows(3));
        QCOMPARE(w.column->currentRow(), 0);
    }
};

LUMENAR_TEST(TestWheelColumn)

#include "tst_wheelcolumn.moc"
