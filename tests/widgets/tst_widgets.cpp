/*
 * Qt Test cases for two widgets: an action sheet shown over a host window, and a table whose
 * sections open and close to reveal child rows. Qt Test calls init() before each test function and
 * cleanup() after it, so every test gets a fresh widget. The action sheet tests register their
 * window with AlertView as the host before any sheet is shown, and clear it afterwards. The table
 * tests feed rows from MenuData, whose source appends each chosen (section, row) pair to the
 * shared selected list that the assertions read. Data-driven tests pair a _data slot that fills
 * columns with a test slot that fetches them.
 */
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "support/RealDurations.h"
#include "support/MenuData.h"
#include "support/TestRegistry.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/Icons.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

// Checks that an action sheet parents itself to the host window and lays out its buttons with
// cancel and destructive roles. It also checks that a press is reported once through both the
// callback and the signal, and that the sheet then goes away.
class TestActionSheet : public QObject
{
    Q_OBJECT

private:
    // Host window rebuilt for every test; a shown sheet is expected to take it as parent and to
    // cover its whole rect.
    std::unique_ptr<QWidget> window;

private Q_SLOTS:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(320, 480);
        window->show();
        AlertView::setHostWindow(window.get());
    }

    void cleanup()
    {
        // Cleared before reset() deletes the window, so AlertView is not left holding the deleted
        // widget as its host.
        AlertView::setHostWindow(nullptr);
        window.reset();
    }

    // cancelIndex and destructiveIndex of -1 mean the sheet has no such button; pressed is the
    // index clicked. For example, the "destructive" row puts delete at 0 and cancel at 1, then
    // presses 0.
    void pressingAButtonReportsItsIndex_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("cancelIndex");
        QTest::addColumn<int>("destructiveIndex");
        QTest::addColumn<int>("pressed");

        const QStringList three{QStringLiteral("拍照"), QStringLiteral("从相册选择"), QStringLiteral("取消")};
        QTest::newRow("first") << three << 2 << -1 << 0;
        QTest::newRow("second") << three << 2 << -1 << 1;
        QTest::newRow("cancel last") << three << 2 << -1 << 2;
        QTest::newRow("cancel first") << QStringList{QStringLiteral("取消"), QStringLiteral("确定")} << 0 << -1 << 0;
        QTest::newRow("destructive") << QStringList{QStringLiteral("删除"), QStringLiteral("取消")} << 1 << 0 << 0;
        QTest::newRow("no cancel") << QStringList{QStringLiteral("北京"), QStringLiteral("上海")} << -1 << -1 << 1;
    }

    void pressingAButtonReportsItsIndex()
    {
        QFETCH(QStringList, titles);
        QFETCH(int, cancelIndex);
        QFETCH(int, destructiveIndex);
        QFETCH(int, pressed);

        // QPointer becomes null once the sheet is deleted, which the final QTRY_VERIFY waits for.
        QPointer<ActionSheet> sheet = new ActionSheet(QStringLiteral("选择"), titles, cancelIndex, destructiveIndex);
        QList<int> reported;
        // The tag is set only after this callback is installed, so comparing it to 7 shows the
        // callback reads the sheet's tag at click time.
        sheet->setCallback([&](ActionSheet *s, int index) {
            QCOMPARE(s->tag(), 7);
            reported << index;
        });
        sheet->setTag(7);
        QSignalSpy clicked(sheet.data(), &ActionSheet::clickedButtonAtIndex);
        sheet->show();
        QCOMPARE(sheet->parentWidget(), window.get());
        // While shown, this sheet is the only entry in the visible list.
        QCOMPARE(ActionSheet::visibleSheets(), QList<ActionSheet *>{sheet.data()});
        QCOMPARE(sheet->numberOfButtons(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(sheet->button(i)->text(), titles.at(i));
        if (cancelIndex >= 0)
            QCOMPARE(sheet->button(cancelIndex)->objectName(), QStringLiteral("ActionSheetCancelButton"));
        if (destructiveIndex >= 0)
            QCOMPARE(sheet->button(destructiveIndex)->objectName(), QStringLiteral("ActionSheetDestructiveButton"));

        // One click must reach the callback and the signal exactly once each with the same index,
        // and take the sheet off the visible list at once. Deletion may come later, hence
        // QTRY_VERIFY.
        QTest::mouseClick(sheet->button(pressed), Qt::LeftButton);
        QCOMPARE(reported, QList<int>{pressed});
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toInt(), pressed);
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        QTRY_VERIFY(!sheet);
    }

    void layoutInTheWindow()
    {
        auto *sheet = new ActionSheet(QString(), {QStringLiteral("保存图片")});
        sheet->addButtonWithTitle(QStringLiteral("分享"));
        // addButtonWithTitle returns the new button's index: one title from the constructor plus
        // the share button gives 2 for cancel.
        const int cancel = sheet->addButtonWithTitle(QStringLiteral("取消"));
        QCOMPARE(cancel, 2);
        sheet->setCancelButtonIndex(cancel);
        sheet->show();
        QCOMPARE(sheet->geometry(), window->rect());
        QWidget *cancelButton = sheet->button(cancel);
        const QRect cancelRect(cancelButton->mapTo(sheet, QPoint(0, 0)), cancelButton->size());
        // The cancel button stands apart, at the foot of the window.
        QVERIFY(cancelRect.bottom() < window->height());
        // QRect::bottom() is top + height - 1, so in the 480-pixel window the cancel button's
        // bottom lies between 461 and 479.
        QVERIFY(cancelRect.bottom() > window->height() - 20);
        for (int i = 0; i < cancel; ++i) {
            QWidget *b = sheet->button(i);
            QVERIFY(b->isVisible());
            QVERIFY(b->mapTo(sheet, QPoint(0, 0)).y() < cancelRect.top());
            // Every other button stays visible, sits above the cancel button and is at least 44
            // pixels tall.
            QVERIFY(b->height() >= 44);
        }
        // Dismisses the sheet through its cancel button before the test ends.
        sheet->clickButton(cancel);
    }

    void indexesOutOfRangeAreIgnored()
    {
        // The third argument makes index 0 the cancel button of this one-button sheet.
        QPointer<ActionSheet> sheet = new ActionSheet(QStringLiteral("t"), {QStringLiteral("a")}, 0);
        int calls = 0;
        sheet->setCallback([&](ActionSheet *, int) { ++calls; });
        sheet->show();
        // Indexes 1 and -1 are outside the sheet's single button; they must neither call back nor
        // hide it, and index 0 must still work afterwards.
        sheet->clickButton(1);
        sheet->clickButton(-1);
        QCOMPARE(calls, 0);
        QVERIFY(sheet->isVisible());
        sheet->clickButton(0);
        QCOMPARE(calls, 1);
    }
};
LUMENAR_TEST(TestActionSheet)

class TestExpandableTableView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ExpandableTableView> table;
    // Menu fixture whose sections tests edit before calling reloadData(); reset in init so one
    // test's edits do not reach the next.
    MenuData data;
    // Filled by the data source's selection hook with each chosen pair, in order of choice.
    QList<QPair<int, int>> selected;

private Q_SLOTS:
    void init()
    {
        data = MenuData();
        selected.clear();
        table = std::make_unique<ExpandableTableView>();
        table->resize(220, 460);
        table->setDataSource(data.source(&selected));
        table->show();
        // Waits until the window is exposed, so geometry and visibility checks see a laid-out
        // table.
        QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    }

    void cleanup() { table.reset(); }

    void sectionsStartClosed()
    {
        QCOMPARE(table->numberOfSections(), 4);
        // Row 0 of a section is its heading: section 1 has a heading and three children. Section 0
        // has no children, so it cannot open.
        QCOMPARE(table->numberOfRowsInSection(1), 4);
        QVERIFY(!table->canOpenSection(0));
        QVERIFY(table->canOpenSection(1));
        QVERIFY(!table->isSectionOpen(1));
        QVERIFY(table->isRowVisible(1, 0));
        QVERIFY(!table->isRowVisible(1, 1));
        QVERIFY(!table->rowWidget(1, 1)->isVisible());
        QCOMPARE(table->rowWidget(0, 0)->height(), ExpandableTableView::kDefaultRowHeight);
        QCOMPARE(table->rowText(3, 2), QStringLiteral("购车计算"));
        // Section 3 has rows 0 to 2 only, so asking for row 3 gives a null widget.
        QVERIFY(!table->rowWidget(3, 3));
        // Closed sections follow each other directly.
        const QPoint s2 = table->rowWidget(2, 0)->mapTo(table->widget(), QPoint(0, 0));
        // With sections 0 and 1 closed, each takes one default row, so section 2's heading starts
        // at 2 × kDefaultRowHeight.
        QCOMPARE(s2.y(), 2 * ExpandableTableView::kDefaultRowHeight);
    }

    // A closed section's rows below its heading are made only when it opens
    // or one of them is asked for; until then they neither exist nor take room.
    void closedSectionsMakeTheirRowsLate()
    {
        // Counts the row widgets that currently exist under the table's content widget.
        auto made = [this] {
            return int(table->widget()->findChildren<QWidget *>(QStringLiteral("ExpandableRow")).size());
        };
        // At first only the four headings exist.
        QCOMPARE(made(), 4);
        table->openSection(1, false);
        // Opening section 1 makes its three children: 4 + 3 = 7.
        QCOMPARE(made(), 7);
        QVERIFY(table->rowWidget(1, 3)->isVisible());
        QCOMPARE(table->rowText(3, 1), QStringLiteral("天气洗车"));
        // Reading a row of closed section 3 makes that section's two children (7 + 2 = 9), yet
        // they stay hidden and take no room.
        QCOMPARE(made(), 9);
        QVERIFY(!table->rowWidget(3, 1)->isVisible());
        QVERIFY(!table->isRowVisible(3, 1));
        const QPoint s3 = table->rowWidget(3, 0)->mapTo(table->widget(), QPoint(0, 0));
        // Above section 3 lie section 0 (1 row), open section 1 (4 rows) and section 2 (1 row): 6
        // default row heights.
        QCOMPARE(s3.y(), 6 * ExpandableTableView::kDefaultRowHeight);
        // A tap on a heading opens it with animation, so the child's visibility is awaited rather
        // than checked at once.
        table->tapRow(3, 0);
        QTRY_VERIFY(table->rowWidget(3, 2)->isVisible());
        table->tapRow(3, 2);
        QCOMPARE(selected, (QList<QPair<int, int>>{{3, 2}}));
        // A reload keeps the open section's rows and leaves the closed ones for later.
        table->closeSection(1, false);
        table->reloadData();
        // After section 1 closes, a reload keeps the four headings and the two children of open
        // section 3: 6 widgets.
        QTRY_COMPARE(made(), 6);
    }

    void tappingAHeadingTogglesWithASpinningMarker()
    {
        const RealDurations real; // the marker is watched mid-turn
        QSignalSpy toggled(table.get(), &ExpandableTableView::sectionToggled);
        QTest::mouseClick(table->rowWidget(1, 0), Qt::LeftButton);
        QVERIFY(selected.isEmpty());
        QCOMPARE(toggled.size(), 1);
        // The signal carries the section and its new open state.
        QCOMPARE(toggled.first(), (QVariantList{1, true}));
        QVERIFY(table->isSectionOpen(1));
        QVERIFY(table->isAnimating());
        QVERIFY(table->markerAngle(1) < 90);
        // An angle strictly between 0 and 90 shows the marker turns gradually instead of jumping
        // to 90.
        QTRY_VERIFY_WITH_TIMEOUT(table->markerAngle(1) > 0 && table->markerAngle(1) < 90, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(table->markerAngle(1), 90.0, 2000);
        QVERIFY(table->rowWidget(1, 3)->isVisible());
        // The sections below moved down by the opened rows.
        const QPoint s2 = table->rowWidget(2, 0)->mapTo(table->widget(), QPoint(0, 0));
        // Opened section 1 adds three child rows, so section 2 now starts below 1 + 4 rows: 5 ×
        // kDefaultRowHeight.
        QCOMPARE(s2.y(), 5 * ExpandableTableView::kDefaultRowHeight);

        // A second heading click closes the section and turns the marker back to 0; heading clicks
        // never add to selected.
        QTest::mouseClick(table->rowWidget(1, 0), Qt::LeftButton);
        QVERIFY(!table->isSectionOpen(1));
        QTRY_COMPARE_WITH_TIMEOUT(table->markerAngle(1), 0.0, 2000);
        QVERIFY(!table->rowWidget(1, 1)->isVisible());
        QVERIFY(selected.isEmpty());
    }

    void tappingRowsSelectsAndHighlights_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::newRow("single row") << 0 << 0;
        QTest::newRow("child") << 1 << 2;
        QTest::newRow("last child") << 3 << 2;
        QTest::newRow("single row after open sections") << 2 << 0;
    }

    void tappingRowsSelectsAndHighlights()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        table->openSection(1, false);
        table->openSection(3, false);
        // Preselects (1, 1) so each row can check that a new choice clears the old highlight.
        // Because selected holds only the clicked pair afterwards, selectRow does not call the
        // selection hook.
        table->selectRow(1, 1);
        QSignalSpy didSelect(table.get(), &ExpandableTableView::didSelectRow);
        QTest::mouseClick(table->rowWidget(section, row), Qt::LeftButton);
        QCOMPARE(selected, (QList<QPair<int, int>>{{section, row}}));
        QCOMPARE(didSelect.size(), 1);
        QCOMPARE(didSelect.first(), (QVariantList{section, row}));
        QCOMPARE(table->selectedSection(), section);
        QCOMPARE(table->selectedRow(), row);
        QVERIFY(table->rowWidget(section, row)->property("selected").toBool());
        QVERIFY(!table->rowWidget(1, 1)->property("selected").toBool());
    }

    void hiddenRowsCannotBeChosen()
    {
        // (1, 2) lies in closed section 1 and section 9 does not exist; tapping either must not
        // reach the data source.
        table->tapRow(1, 2);
        QVERIFY(selected.isEmpty());
        table->tapRow(9, 0);
        QVERIFY(selected.isEmpty());
    }

    void programmaticOpenWithoutAnimation()
    {
        // Passing false skips the animation: the section is open, nothing animates, and the marker
        // is already at 90.
        table->openSection(3, false);
        QVERIFY(table->isSectionOpen(3));
        QVERIFY(!table->isAnimating());
        QCOMPARE(table->markerAngle(3), 90.0);
        QVERIFY(table->rowWidget(3, 1)->isVisible());
        table->selectRow(3, 1);
        QVERIFY(table->rowWidget(3, 1)->property("selected").toBool());
        table->closeSection(3, false);
        QCOMPARE(table->markerAngle(3), 0.0);
        // A section without children neither opens nor turns.
        table->openSection(0, false);
        QVERIFY(!table->isSectionOpen(0));
        QCOMPARE(table->markerAngle(0), 0.0);
    }

    void singleOpenSection()
    {
        // With single-open mode on, opening section 3 closes section 1.
        table->setSingleOpenSection(true);
        table->openSection(1, false);
        table->openSection(3, false);
        QVERIFY(!table->isSectionOpen(1));
        QVERIFY(table->isSectionOpen(3));
    }

    void reloadKeepsOpenSectionsAndSelection()
    {
        table->openSection(1, false);
        table->selectRow(1, 3);
        // Editing a title and reloading refreshes the text, while the open state, marker angle and
        // selection carry over.
        data.sections[1][3] = QStringLiteral("电话簿(新)");
        table->reloadData();
        QVERIFY(table->isSectionOpen(1));
        QCOMPARE(table->markerAngle(1), 90.0);
        QCOMPARE(table->rowText(1, 3), QStringLiteral("电话簿(新)"));
        QVERIFY(table->rowWidget(1, 3)->property("selected").toBool());

        // Section 1 shrinks to a heading and one child, so the selected row 3 no longer exists and
        // the selection falls back to -1.
        data.sections[1] = {QStringLiteral("咨询服务"), QStringLiteral("我要提问")};
        table->reloadData();
        QCOMPARE(table->selectedSection(), -1);
        QCOMPARE(table->numberOfRowsInSection(1), 2);
    }

    void reloadFromInsideTheSelectionCallback()
    {
        // The left menu rebuilds its list when a choice changes a title.
        auto ds = data.source(&selected);
        // The hook reloads the table while the click on (0, 0) is still being delivered. The table
        // must show the new title and end with four section widgets; QTRY gives replaced widgets
        // time to go.
        ds.didSelect = [this](int s, int r) {
            selected.append({s, r});
            data.sections[0][0] = QStringLiteral("张三(注销)");
            table->reloadData();
        };
        table->setDataSource(ds);
        QTest::mouseClick(table->rowWidget(0, 0), Qt::LeftButton);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(table->rowText(0, 0), QStringLiteral("张三(注销)"));
        QTRY_COMPARE(table->widget()->findChildren<QWidget *>(QStringLiteral("ExpandableSection")).size(), 4);
    }

    void headerViewSitsAboveTheRows()
    {
        // A 60-pixel header spans the viewport width at the top and pushes the first row down to y
        // = 60.
        auto *header = new QLabel(QStringLiteral("目录"));
        header->setObjectName(QStringLiteral("ListHeader"));
        header->setFixedHeight(60);
        table->setHeaderView(header);
        QCOMPARE(table->headerView(), header);
        QCOMPARE(header->geometry(), QRect(0, 0, table->viewport()->width(), 60));
        QCOMPARE(table->rowWidget(0, 0)->mapTo(table->widget(), QPoint(0, 0)).y(), 60);
    }

    void cellFactoryAndRowHeight()
    {
        auto ds = data.source(&selected);
        // The factory returns null for every section except 2, and rowHeight returns 0 for them.
        // Section 0's row shows that this keeps the default cell and default height.
        ds.cellFactory = [](int s, int r) -> QWidget * {
            if (s != 2)
                return nullptr;
            auto *label = new QLabel(QStringLiteral("custom %1").arg(r));
            label->setObjectName(QStringLiteral("CustomCell"));
            return label;
        };
        ds.rowHeight = [](int s, int) { return s == 2 ? 60 : 0; };
        table->setDataSource(ds);
        auto *custom = table->rowWidget(2, 0)->findChild<QLabel *>(QStringLiteral("CustomCell"));
        QVERIFY(custom);
        QCOMPARE(table->rowWidget(2, 0)->height(), 60);
        QCOMPARE(table->rowWidget(0, 0)->height(), ExpandableTableView::kDefaultRowHeight);
        // A click on the custom child still selects the row that holds it.
        QTest::mouseClick(custom, Qt::LeftButton);
        QCOMPARE(selected, (QList<QPair<int, int>>{{2, 0}}));
    }

    void draggingScrollsWithoutChoosing()
    {
        // Twenty one-row sections make 24 in all, more than the 460-pixel table shows, so the bar
        // gets a range.
        for (int i = 0; i < 20; ++i)
            data.sections << QStringList{QStringLiteral("城市 %1").arg(i)};
        table->reloadData();
        QScrollBar *bar = table->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QWidget *row = table->rowWidget(5, 0);
        // Through the window, as the finger arrives; the drag counts from
        // where it started (240), with a rest before the finger lifts.
        QWindow *window = table->windowHandle();
        auto at = [&](int y) { return table->viewport()->mapTo(table.get(), QPoint(50, y)); };
        QCOMPARE(table->viewport()->childAt(50, 250), row);
        QTest::mousePress(window, Qt::LeftButton, {}, at(250));
        QTest::mouseMove(window, at(240));
        QTest::mouseMove(window, at(150));
        // The move from 250 to 240 starts the drag, and scrolling counts from 240: 240 - 150 = 90.
        QCOMPARE(bar->value(), 90);
        // Released after a 500 ms pause at the same point; the bar stays at 90 and the press chose
        // no row.
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(150), 500);
        QVERIFY(selected.isEmpty());
        QCOMPARE(bar->value(), 90);

        // Section 23 is the last one (4 + 20 - 1), so scrolling it into view reaches the bar's
        // maximum.
        table->scrollToRow(23, 0);
        QCOMPARE(bar->value(), bar->maximum());
    }
};
LUMENAR_TEST(TestExpandableTableView)

#include "tst_widgets.moc"
