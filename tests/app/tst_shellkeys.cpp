// The shell answers the keyboard as it answers taps: Escape closes what lies
// on top (an alert or sheet, then an open side pane, then the screen),
// Alt+Left goes back, F6 walks the focus through menu, centre and right pane,
// and a control shows the focus ring only when the focus came by keyboard.
#include "app/ShellFixture.h"
#include "support/AccessibleTreeCheck.h"
#include "support/TestRegistry.h"

#include "app/PhoneWindow.h"
#include "app/ShellKeys.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A pushed screen with a field and a button, as a form has.
class FormScreen : public BaseViewController
{
public:
    // Creating the field before the button puts the field first in the default tab chain, so Tab
    // from the field lands on the button in focusRingOnlyForKeyboardFocus. enterSubmits expects
    // Return in the field to click the button named PrimaryButton.
    FormScreen()
    {
        setObjectName(QStringLiteral("form"));
        field = new QLineEdit(this);
        field->setGeometry(10, 60, 200, 30);
        button = new QPushButton(QStringLiteral("提交"), this);
        button->setObjectName(QStringLiteral("PrimaryButton"));
        button->setGeometry(10, 100, 200, 40);
    }
    // Both widgets are Qt children of the screen, so the raw pointers stay valid for as long as
    // the screen does.
    QLineEdit *field;
    QPushButton *button;
};

} // namespace

class TestShellKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> f;

    PhoneWindow *window() const { return f->delegate->window(); }
    RSwipeViewController *container() const { return f->delegate->swipeViewController(); }
    // qobject_cast gives null when the container's root is not a NavigationController; every test
    // here uses the result without checking it.
    NavigationController *stack() const
    {
        return qobject_cast<NavigationController *>(container()->rootViewController());
    }

    // Opens a side pane as its bar button does.
    void openPane(int position)
    {
        // Any position other than PositionLeftOpen opens the right pane. The wait that follows
        // returns only once the container reports the requested position, so the caller starts
        // from a settled pane.
        if (position == RSwipeViewController::PositionLeftOpen)
            container()->showLeftViewController();
        else
            container()->showRightViewController();
        QTRY_COMPARE(container()->currentPosition(), position);
    }

    // Pushing without animation makes count() grow at once, so a test can press keys straight away
    // without waiting for a slide.
    FormScreen *pushForm()
    {
        auto *form = new FormScreen;
        stack()->pushViewController(form, false);
        return form;
    }

private Q_SLOTS:
    void init()
    {
        // Each test builds a fresh fixture, so pushed screens, open panes and focus never carry
        // over from the previous test or data row.
        f = std::make_unique<ShellFixture>();
        // The article module (200) has the category pane on the right.
        f->writeMenu({ShellFixture::entry(QStringLiteral("200"), 1), ShellFixture::entry(QStringLiteral("100"), 1)});
        f->launch();
        // The launch can leave the container sliding. Keys and positions are checked only after it
        // stops, with a limit of 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(!container()->isSliding(), 5000);
        // Key clicks go to the focused widget of the active window, so the window must be active
        // before any test presses a key.
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    void cleanup() { f.reset(); }

    // The before column is a recipe read by escapeAndBack. For example, "pushed+menu" pushes a
    // form and then opens the menu, and the expected result is that one Escape closes the menu but
    // leaves both screens on the stack (count 2).
    void escapeAndBack_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("stackAfter");
        QTest::addColumn<int>("positionAfter");
        // The columns are ints, so the key and modifier enums are stored as ints and cast back
        // when the key is clicked.
        const int esc = Qt::Key_Escape, left = Qt::Key_Left, none = Qt::NoModifier, alt = Qt::AltModifier;
        const int centre = RSwipeViewController::PositionCentre;
        QTest::newRow("escape closes the menu") << "menu" << esc << none << 1 << centre;
        QTest::newRow("escape closes the right pane") << "right" << esc << none << 1 << centre;
        QTest::newRow("escape goes back") << "pushed" << esc << none << 1 << centre;
        QTest::newRow("escape closes the pane before going back") << "pushed+menu" << esc << none << 2 << centre;
        QTest::newRow("alt+left goes back") << "pushed" << left << alt << 1 << centre;
        QTest::newRow("left alone does not") << "pushed" << left << none << 2 << centre;
        QTest::newRow("escape on the first screen keeps it") << "" << esc << none << 1 << centre;
    }

    void escapeAndBack()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, stackAfter);
        QFETCH(int, positionAfter);
        // The recipe is matched by substring for "pushed" and "menu" and by equality for "right",
        // so the empty row changes nothing and starts from the first screen at the centre.
        if (before.contains(QLatin1String("pushed")))
            pushForm();
        if (before.contains(QLatin1String("menu")))
            openPane(RSwipeViewController::PositionLeftOpen);
        if (before == QLatin1String("right"))
            openPane(RSwipeViewController::PositionRightOpen);
        // This confirms the setup actually opened a pane exactly when the recipe asked for one, so
        // a failure later on points at the key handling rather than the setup.
        QCOMPARE(container()->currentPosition() != RSwipeViewController::PositionCentre,
                 before.contains(QLatin1String("menu")) || before == QLatin1String("right"));

        QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Back with Escape or Alt+Left may animate the pop, so the stack count is read only after
        // the transition ends.
        QTRY_VERIFY(!stack()->isTransitioning());
        QCOMPARE(stack()->count(), stackAfter);
        QTRY_COMPARE(container()->currentPosition(), positionAfter);
        // The centre still shows the module written first in init, so none of these keys switched
        // modules.
        QCOMPARE(f->centre(), QStringLiteral("code200:"));
    }

    // Escape from the focused field of a form reaches the shell too, and an
    // alert over the form takes it first, with its cancel button.
    void escapeClosesTheAlertFirst()
    {
        FormScreen *form = pushForm();
        // Focus taken with a mouse reason puts the field, not the window, first in line for the
        // Escape key.
        form->field->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), form->field);
        int chosen = -1;
        auto *alert =
            new AlertView(QStringLiteral("题"), QStringLiteral("文"), {QStringLiteral("取消"), QStringLiteral("确定")});
        // The lambda holds a reference to a local variable, which is fine because the alert is
        // answered before this function returns.
        alert->setCallback([&chosen](AlertView *, int index) { chosen = index; });
        alert->show();
        QCOMPARE(AlertView::visibleAlerts().size(), 1);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Index 0 is the first button given to the alert. The stack count that follows shows that
        // the Escape went to the alert and did not also pop the form.
        QCOMPARE(chosen, 0);
        QTRY_VERIFY(AlertView::visibleAlerts().isEmpty());
        QCOMPARE(stack()->count(), 2);

        // Once the alert is gone there may be no focused widget, so the window takes the key
        // instead. This second Escape pops the form.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window(), Qt::Key_Escape);
        QTRY_COMPARE(stack()->count(), 1);
    }

    // Enter in a field submits the form (its primary button); on a focused
    // button it presses that button.
    void enterSubmits()
    {
        FormScreen *form = pushForm();
        // A second button on the form shows that Return presses whichever button has focus instead
        // of always submitting.
        auto *other = new QPushButton(QStringLiteral("说明"), form);
        other->setGeometry(220, 60, 60, 30);
        other->show();
        QSignalSpy submitted(form->button, &QPushButton::clicked);
        QSignalSpy explained(other, &QPushButton::clicked);
        form->field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(form->field, QStringLiteral("abc"));
        QTest::keyClick(form->field, Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        // Submitting leaves the typed text in the field untouched.
        QCOMPARE(form->field->text(), QStringLiteral("abc"));
        other->setFocus(Qt::TabFocusReason);
        QTest::keyClick(other, Qt::Key_Return);
        QCOMPARE(explained.size(), 1);
        QCOMPARE(submitted.size(), 1);
        // With the primary button disabled, keypad Enter in the field must not submit. The count
        // stays at 1 from the first Return.
        form->button->setEnabled(false);
        form->field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(form->field, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(submitted.size(), 1);
    }

    void escapeCancelsTheActionSheet()
    {
        pushForm();
        int chosen = -1;
        // The third argument, 1, is the same index that Escape is expected to report at the end of
        // the test.
        auto *sheet = new ActionSheet(QStringLiteral("选择"), {QStringLiteral("拨打"), QStringLiteral("取消")}, 1);
        sheet->setCallback([&chosen](ActionSheet *, int index) { chosen = index; });
        sheet->show();
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(chosen, 1);
        // The form stays pushed, so the Escape was taken by the sheet alone.
        QCOMPARE(stack()->count(), 2);
    }

    void f6WalksThePanes_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("regions");
        using R = ShellKeys::Region;
        // Starting from the centre, F6 goes to the right pane, then the menu, then back to the
        // centre. Shift+F6 walks the same ring the other way. The right pane has to exist for this
        // order, which the test checks first.
        QTest::newRow("F6") << int(Qt::NoModifier) << QList<int>{int(R::Right), int(R::Menu), int(R::Centre)};
        QTest::newRow("shift+F6") << int(Qt::ShiftModifier) << QList<int>{int(R::Menu), int(R::Right), int(R::Centre)};
    }

    void f6WalksThePanes()
    {
        QFETCH(int, modifiers);
        QFETCH(QList<int>, regions);
        // The key handler is found as a child of the window, and the region it reports is checked
        // against the row's list after each press.
        ShellKeys *keys = window()->findChild<ShellKeys *>();
        QVERIFY(keys);
        QVERIFY(container()->rightViewController());
        for (int region : regions) {
            QWidget *focus = QApplication::focusWidget();
            // Each press goes to whatever has focus after the previous step, falling back to the
            // window, just as a user's next F6 would.
            QTest::keyClick(focus ? focus : window(), Qt::Key_F6, Qt::KeyboardModifiers(modifiers));
            QCOMPARE(int(keys->focusRegion()), region);
            // Each region maps to the position that uncovers it (the menu to PositionLeftOpen, the
            // right region to PositionRightOpen, otherwise the centre) and to the pane widget that
            // must then hold the focus.
            const int position = region == int(ShellKeys::Region::Menu) ? RSwipeViewController::PositionLeftOpen
                : region == int(ShellKeys::Region::Right)               ? RSwipeViewController::PositionRightOpen
                                                                        : RSwipeViewController::PositionCentre;
            QTRY_COMPARE(container()->currentPosition(), position);
            QWidget *pane = region == int(ShellKeys::Region::Menu) ? container()->leftViewController()
                : region == int(ShellKeys::Region::Right)          ? container()->rightViewController()
                                                                   : container()->rootViewController();
            QWidget *now = QApplication::focusWidget();
            QVERIFY(now);
            // On failure, the message names the object that took the focus.
            QVERIFY2(now == pane || pane->isAncestorOf(now), qPrintable(now->objectName()));
        }
    }

    // A screen reader finds a name for every control of the shell: the menu,
    // the bar's icon buttons, the right pane, with each pane open in turn.
    void shellControlsAreNamed_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("centre") << int(RSwipeViewController::PositionCentre);
        QTest::newRow("menu open") << int(RSwipeViewController::PositionLeftOpen);
        QTest::newRow("right pane open") << int(RSwipeViewController::PositionRightOpen);
    }

    void shellControlsAreNamed()
    {
        QFETCH(int, position);
        // The centre row opens nothing. The other rows open a pane first, to show that the bar
        // buttons keep their names while a pane covers or uncovers them.
        if (position != RSwipeViewController::PositionCentre)
            openPane(position);
        auto *screen = qobject_cast<BaseViewController *>(stack()->topViewController());
        QVERIFY(screen);
        auto *menuButton = screen->findChild<QPushButton *>(QStringLiteral("MenuButton"));
        QVERIFY(menuButton && menuButton->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(menuButton)->text(QAccessible::Name), QStringLiteral("菜单"));
        // The right button: the pane icon alone, or a word.
        auto *rightButton = screen->findChild<QPushButton *>(QStringLiteral("RightButton"));
        QVERIFY(rightButton);
        // The right button may start hidden, so it is shown before it is queried.
        rightButton->show();
        QCOMPARE(QAccessible::queryAccessibleInterface(rightButton)->text(QAccessible::Name), QStringLiteral("右侧栏"));
        QCOMPARE(QAccessible::queryAccessibleInterface(rightButton)->role(), QAccessible::Button);
        // Once the button is given text, its accessible name follows that text. Clearing the text
        // afterwards puts the button back to the icon-only form before the whole tree is checked.
        rightButton->setText(QStringLiteral("北京"));
        QCOMPARE(QAccessible::queryAccessibleInterface(rightButton)->text(QAccessible::Name), QStringLiteral("北京"));
        rightButton->setText(QString());
        // The check returns one line for each problem it finds, and the lines are joined for the
        // failure message.
        const QStringList problems = AccessibleTreeCheck::problems(window());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The ring (the keyFocus property the style sheet draws) follows focus
    // moved by Tab, not focus taken by a tap.
    void focusRingOnlyForKeyboardFocus()
    {
        FormScreen *form = pushForm();
        // A mouse click gives the button focus but no ring.
        QTest::mouseClick(form->button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form->button);
        QVERIFY(!form->button->property(ShellKeys::kKeyFocusProperty).toBool());

        form->field->setFocus(Qt::MouseFocusReason);
        // Tab moves the ring along with the focus, so the field, which was focused by a click,
        // never shows it.
        QTest::keyClick(form->field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->button);
        QVERIFY(form->button->property(ShellKeys::kKeyFocusProperty).toBool());
        QVERIFY(!form->field->property(ShellKeys::kKeyFocusProperty).toBool());

        // Backtab moves the ring back to the field and clears it from the button, which shows the
        // property is reset on focus out as well as set on focus in.
        QTest::keyClick(form->button, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), form->field);
        QVERIFY(form->field->property(ShellKeys::kKeyFocusProperty).toBool());
        QVERIFY(!form->button->property(ShellKeys::kKeyFocusProperty).toBool());
    }
};

LUMENAR_TEST(TestShellKeys)

#include "tst_shellkeys.moc"
