// The phone list answers the keyboard: the arrows, Page Up/Down, Home and End
// move the current row and keep it in view, Enter opens it as a tap would,
// Ctrl+R asks for a refresh, the ring marks the row only while the list has
// the focus, and every row's cell carries its sentence for screen readers.
#include "support/TestRegistry.h"

#include "widgets/ScrollTableView.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kRows = 30;
constexpr int kKeysRowHeight = 44;
// At 44 points a row, the 220-point list shows exactly five rows, which is why Page Down moves the
// current row by five.
constexpr int kListHeight = 5 * kKeysRowHeight; // five rows on screen

// The fixture puts a line edit above the list, so Tab can carry the focus into the list. `opened`
// records every row the select callback receives.
struct KeysFixture
{
    QWidget window;
    QLineEdit *field = nullptr;
    ScrollTableView *table = nullptr;
    QList<int> opened;

    KeysFixture()
    {
        window.resize(320, 40 + kListHeight);
        field = new QLineEdit(&window);
        field->setGeometry(0, 0, 320, 40);
        table = new ScrollTableView(&window);
        table->setGeometry(0, 40, 320, kListHeight);
        // The list has 30 fixed rows of 44 points with reusable label cells. The fourth callback
        // appends each opened row to `opened`.
        table->setDataSource({[] { return kRows; }, [](int) { return kKeysRowHeight; },
                              [](int row, QWidget *reusable) {
                                  auto *label = qobject_cast<QLabel *>(reusable);
                                  if (!label)
                                      label = new QLabel;
                                  label->setText(QStringLiteral("行%1").arg(row));
                                  return label;
                              },
                              [this](int row) { opened << row; }});
        // Each row's screen-reader sentence embeds its row number; cellsCarryTheirSentence
        // compares against the same pattern.
        table->setAccessibleText([](int row) { return QStringLiteral("第%1条，标题，摘要，日期").arg(row); });
        window.show();
        window.activateWindow();
    }

    // The ring is found by object name among the table's children; findChild gives null when no
    // child has that name.
    QWidget *ring() const { return table->findChild<QWidget *>(QStringLiteral("RowFocusRing")); }
};

} // namespace

class TestTableKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysMoveTheCurrentRow_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("current");
        QTest::addRow("focus takes the first row") << QList<int>{} << 0;
        QTest::addRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2;
        // Up from row 0 stays at 0, and Down from the last row stays at 29: movement clamps at
        // both ends.
        QTest::addRow("up stops at the first") << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up} << 0;
        QTest::addRow("page down is a screenful") << QList<int>{Qt::Key_PageDown} << 5;
        // Page Down twice reaches row 10, then Page Up goes back five rows to 5.
        QTest::addRow("page down, page up") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << 5;
        QTest::addRow("end") << QList<int>{Qt::Key_End} << kRows - 1;
        QTest::addRow("down stops at the last") << QList<int>{Qt::Key_End, Qt::Key_Down} << kRows - 1;
        QTest::addRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    }

    void keysMoveTheCurrentRow()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, current);
        KeysFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.field->setFocus();
        // The field was created before the table, so Tab moves focus from the field into the list,
        // and gaining focus alone makes row 0 current.
        QTest::keyClick(f.field, Qt::Key_Tab);
        QVERIFY(f.table->hasFocus());
        for (int key : keys)
            QTest::keyClick(f.table, Qt::Key(key));
        QCOMPARE(f.table->currentRow(), current);
        // In view, with the ring around it.
        QVERIFY(f.table->cellForRow(current));
        const QRect row = f.table->cellForRow(current)->geometry();
        // The current row's cell must lie wholly inside the list's rect; the failure message gives
        // the row's y.
        QVERIFY2(f.table->rect().contains(row), qPrintable(QStringLiteral("row at %1").arg(row.y())));
        QVERIFY(f.ring()->isVisible());
        QCOMPARE(f.ring()->geometry(), row);
    }

    void enterOpensCtrlROrdersARefresh()
    {
        KeysFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QSignalSpy selected(f.table, &ScrollTableView::didSelectRow);
        QSignalSpy refresh(f.table, &ScrollTableView::refreshRequested);
        f.table->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.table, Qt::Key_Down);
        // Down makes row 1 current, and Return opens it through the same callback and signal that
        // a tap uses.
        QTest::keyClick(f.table, Qt::Key_Return);
        QCOMPARE(f.opened, QList<int>{1});
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().toInt(), 1);
        // The keypad Enter key opens the row too, so row 1 appears in `opened` twice.
        QTest::keyClick(f.table, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(f.opened, (QList<int>{1, 1}));
        QCOMPARE(refresh.size(), 0);
        QTest::keyClick(f.table, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(refresh.size(), 1);
        // Ctrl+R asks for a refresh without moving the current row.
        QCOMPARE(f.table->currentRow(), 1);
    }

    // A tap selects without taking the focus, and the ring leaves with it.
    void ringOnlyWithFocus()
    {
        KeysFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.field->setFocus();
        // y = 54 falls in row 1 (44 to 88), so the click opens row 1 while the focus stays in the
        // field.
        QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(100, kKeysRowHeight + 10));
        QCOMPARE(f.opened, QList<int>{1});
        QVERIFY(f.field->hasFocus());
        QVERIFY(!f.ring()->isVisible());
        // The ring appears when the list gets focus and goes away as soon as the field takes it
        // back.
        f.table->setFocus(Qt::TabFocusReason);
        QVERIFY(f.ring()->isVisible());
        f.field->setFocus();
        QVERIFY(!f.ring()->isVisible());
    }

    // Each cell on screen, reused ones included, reads as its own row.
    void cellsCarryTheirSentence()
    {
        KeysFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // An offset of 12 x 44 = 528 puts row 12 at the top, so the cells on screen include reused
        // ones showing new rows.
        f.table->setContentOffsetY(12 * kKeysRowHeight);
        const QList<int> shown = f.table->visibleRows();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first(), 12);
        for (int row : shown) {
            // Each cell widget is asked for its accessibility interface, and its name must match
            // the row now shown, not the row it was first built for.
            QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(f.table->cellForRow(row));
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("第%1条，标题，摘要，日期").arg(row));
        }
    }
};

LUMENAR_TEST(TestTableKeys)

#include "tst_tablekeys.moc"
