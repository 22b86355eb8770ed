// Taps and drags on the booking form sent to its window, as the platform
// delivers them (the window finds the control under the finger), at the scale
// factor the process runs with. The scale factor is fixed when the
// application object is made, so a second class runs the first again in a
// child process at 1x, 1.5x and 2x.
#include "AppointmentsFixture.h"
#include "support/WaitTimes.h"
#include "support/RequestWait.h"
#include "support/ScaleRun.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "appointments/DatePickerPanel.h"
#include "appointments/WantAdvisorViewController.h"
#include "app/OutViewController.h"
#include "contact/HelpViewController.h"
#include "stores/CitySelectSheet.h"
#include "stores/CompanyDetailViewController.h"
#include "widgets/GrowingTextView.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/FlickScroll.h"
#include "widgets/WheelColumn.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QWindow>

namespace {

enum Control {
    DateField,
    NameField,
    MobileField,
    PeopleField,
    Remarks,
    Store,
    StoreHelp,
    Item,
    ItemHelp,
    Submit
};

} // namespace

class TestFormTaps : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppointmentsFixture> f;
    std::unique_ptr<NavigationController> nav;
    WantAdvisorViewController *form = nullptr;

    QWidget *control(int which) const
    {
        switch (which) {
        case DateField: return form->dateField();
        case NameField: return form->nameField();
        case MobileField: return form->mobileField();
        case PeopleField: return form->peopleField();
        case Remarks: return form->remarksView();
        case Store: return form->storeButton();
        case StoreHelp: return form->storeHelpButton();
        case Item: return form->itemButton();
        case ItemHelp: return form->itemHelpButton();
        case Submit: return form->submitButton();
        }
        return nullptr;
    }
    // The point of the window at the middle of a control, the whole control
    // scrolled into view first (ensureWidgetVisible shows a text field's
    // cursor only).
    QPoint windowPoint(QWidget *target) const
    {
        QScrollArea *area = form->scrollView();
        if (area->widget()->isAncestorOf(target)) {
            QScrollBar *bar = area->verticalScrollBar();
            const QRect r(target->mapTo(area->widget(), QPoint(0, 0)), target->size());
            const int shown = area->viewport()->height();
            if (r.top() < bar->value())
                bar->setValue(r.top());
            else if (r.bottom() >= bar->value() + shown)
                bar->setValue(r.bottom() - shown + 1);
        }
        return target->mapTo(f->window.get(), target->rect().center());
    }
    QWindow *window() const { return f->window->windowHandle(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<AppointmentsFixture>();
        f->routeItems();
        f->routeCities();
        f->routeSave();
        // The window is up before the module opens, as in the app.
        f->window->show();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        form = new WantAdvisorViewController(QStringLiteral("预约保养"));
        nav = std::make_unique<NavigationController>(form, f->window.get());
        nav->setGeometry(0, 20, 320, 460);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        // The factor this process runs at really applies.
        const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
        QCOMPARE(f->window->devicePixelRatioF(), factor.isEmpty() ? 1.0 : factor.toDouble());
        QVERIFY(waitForRequestSlot([this] { return form->typeRequest(); }, kWaitMs));
        QVERIFY(waitForRequestSlot([this] { return form->cityRequest(); }, kWaitMs));
        QVERIFY(form->storeButton()->isVisible() && form->itemButton()->isVisible());
    }
    void cleanup()
    {
        nav.reset();
        f.reset();
        form = nullptr;
    }

    void tapsReachTheControls_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("date field") << int(DateField);
        QTest::newRow("name") << int(NameField);
        QTest::newRow("mobile") << int(MobileField);
        QTest::newRow("people") << int(PeopleField);
        QTest::newRow("remarks") << int(Remarks);
        QTest::newRow("store") << int(Store);
        QTest::newRow("store ?") << int(StoreHelp);
        QTest::newRow("item") << int(Item);
        QTest::newRow("item ?") << int(ItemHelp);
        QTest::newRow("提交") << int(Submit);
    }
    void tapsReachTheControls()
    {
        QFETCH(int, which);
        NoticeProbe own(form->noticeView());
        QWidget *target = control(which);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, windowPoint(target));
        switch (which) {
        case DateField: QVERIFY(form->datePanel()->isShown()); break;
        case NameField:
        case MobileField:
        case PeopleField:
        case Remarks:
            QCOMPARE(form->editingField(), target);
            QVERIFY(form->keyboardView()->isVisible());
            QCOMPARE(form->keyboardView()->mode(),
                     which == MobileField || which == PeopleField ? SoftKeyboardView::Mode::NumberPad
                                                                  : SoftKeyboardView::Mode::Letters);
            break;
        case Store: QVERIFY(form->storeSheet()); break;
        case StoreHelp: QTRY_VERIFY(qobject_cast<CompanyDetailViewController *>(nav->topViewController())); break;
        case Item: QVERIFY(form->itemList()); break;
        case ItemHelp: QTRY_VERIFY(qobject_cast<HelpViewController *>(nav->topViewController())); break;
        case Submit: QCOMPARE(own.texts(), QStringList{"请选择预约日期"}); break;
        }
    }

    // The date panel by taps and a drag on its wheels: a tap turns a row in,
    // a drag comes to rest on a row, "确定" writes what the wheels show.
    void wheelTaps()
    {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, windowPoint(form->dateField()));
        DatePickerPanel *panel = form->datePanel();
        QVERIFY(panel->isShown());
        QTRY_COMPARE(panel->sheet()->y(), panel->height() - DatePickerPanel::kHeight);
        panel->setDate(QDateTime(QDate(2030, 5, 6), QTime(10, 0)));
        auto at = [this](QWidget *w, const QPoint &local) { return w->mapTo(f->window.get(), local); };

        WheelColumn *day = panel->column(DatePickerPanel::Day);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at(day, day->rowRect(7).center()));
        QTRY_COMPARE(day->currentRow(), 7);
        WheelColumn *minute = panel->column(DatePickerPanel::Minute);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at(minute, minute->rowRect(1).center()));
        QTRY_COMPARE(minute->currentRow(), 1);

        // The finger takes the hour wheel up 40 points and rests before lifting: one row on.
        WheelColumn *hour = panel->column(DatePickerPanel::Hour);
        QPoint finger = at(hour, hour->rect().center());
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, finger, 16);
        for (int i = 0; i < 6; ++i) {
            finger.ry() -= 8;
            QTest::mouseMove(window(), finger, 16);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, finger, 200);
        QTRY_VERIFY(!hour->scroller()->isMoving());
        QCOMPARE(hour->currentRow(), 11);
        QCOMPARE(hour->scroller()->offset(), qreal(11 * WheelColumn::kRowHeight));

        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                          at(panel->doneButton(), panel->doneButton()->rect().center()));
        QCOMPARE(form->dateField()->text(), QStringLiteral("2030-05-08 11:01"));
        QVERIFY(!panel->isShown());
    }

    // From one field to the next with the keyboard up, then the ground.
    void tapsWhileEditing()
    {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, windowPoint(form->nameField()));
        QCOMPARE(form->editingField(), form->nameField());
        for (QWidget *next :
             {static_cast<QWidget *>(form->remarksView()), static_cast<QWidget *>(form->mobileField())}) {
            const QPoint at = windowPoint(next);
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(form->editingField(), next);
            QVERIFY(form->keyboardView()->isVisible());
        }
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, windowPoint(form->introLabel()));
        QVERIFY(!form->editingField());
        QVERIFY(!form->keyboardView()->isVisible());
    }

    // A drag scrolls the form and puts the keyboard away, also when it starts
    // on a field (the field's press went through at once).
    void dragsScroll_data()
    {
        QTest::addColumn<bool>("onField");
        QTest::newRow("on the ground") << false;
        QTest::newRow("on a field") << true;
    }
    void dragsScroll()
    {
        QFETCH(bool, onField);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, windowPoint(form->mobileField()));
        QCOMPARE(form->editingField(), form->mobileField());
        QScrollBar *bar = form->scrollView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QPoint at = windowPoint(onField ? static_cast<QWidget *>(form->peopleField()) : form->storeTitleLabel());
        // The finger moves down: the form scrolls back towards its top.
        const int before = bar->value();
        QVERIFY(before > 0);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 0; i < 8; ++i) {
            at.ry() += 10;
            QTest::mouseMove(window(), at);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(bar->value() < before);
        QVERIFY(!form->editingField());
        QVERIFY(!form->keyboardView()->isVisible());
    }
};

// The class above again in a child process at each scale factor.
class TestFormTapsAtScales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atScale_data() { ScaleRun::addFactors(); }
    void atScale()
    {
        QFETCH(QString, factor);
        bool passed = false;
        const QByteArray out = ScaleRun::run(QStringLiteral("TestFormTaps"), factor, &passed);
        // The child's verdicts without its diagnostic lines.
        QByteArray verdicts;
        for (const QByteArray &line : out.split('\n'))
            if (!line.startsWith("QDEBUG") && !line.startsWith("QINFO") && !line.startsWith("QWARN"))
                verdicts += line + '\n';
        QVERIFY2(passed, verdicts.constData());
        for (const char *function : {"tapsReachTheControls(", "wheelTaps(", "tapsWhileEditing(", "dragsScroll("})
            QVERIFY2(out.contains(QByteArray("PASS   : TestFormTaps::") + function), verdicts.constData());
    }
};

LUMENAR_TEST(TestFormTaps)
LUMENAR_TEST(TestFormTapsAtScales)

#include "tst_formtaps.moc"
