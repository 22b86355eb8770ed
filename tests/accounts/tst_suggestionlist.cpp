// The e-mail suggestion list of the login and e-mail registration forms, as
// a finger meets it: the list spans the form and pushes the rest down, so the
// next field and the buttons stay where a tap finds them, above the keyboard;
// a pick moves on to the password; a tap outside lands where it was aimed.
// The notice of a form stays off its primary button. Also at 1.5x and 2x.
#include "AccountsFixture.h"
#include "support/WaitTimes.h"
#include "support/ScaleRun.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "accounts/TelResginViewController.h"
#include "accounts/VTLoginViewViewController.h"
#include "accounts/VTSignInViewController.h"
#include "service/CommUtils.h"
#include "widgets/SoftKeyboardView.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// What a form under test offers the finger.
struct Form
{
    AccountFormViewController *screen = nullptr;
    QLineEdit *account = nullptr;
    QLineEdit *password = nullptr;
    QPushButton *primary = nullptr;
};
} // namespace

class TestSuggestionList : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccountsFixture> f;

    Form open(const QString &which)
    {
        auto *signIn = f->show(new VTSignInViewController);
        if (which == QLatin1String("login"))
            return {signIn, signIn->siEmailTextField(), signIn->siPasswordTextField(), signIn->loginButton()};
        f->nav->pushViewController(new VTLoginViewViewController, false);
        auto *email = qobject_cast<VTLoginViewViewController *>(f->nav->topViewController());
        email->appear();
        return {email, email->loEmailTextField(), email->loPasswordTextField(), email->registerButton()};
    }

    // Types into the account field as a user does: a tap, then the keys.
    void typeAccount(const Form &form, const QString &text)
    {
        form.screen->beginEditing(form.account);
        Touch::type(form.account, text);
        QVERIFY(form.screen->isPromptShown());
        // Where the lift ends is where the finger meets the form.
        QTRY_VERIFY_WITH_TIMEOUT(form.screen->liftOffset() > 0, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(form.screen->formView()->y(), -form.screen->liftOffset(), kWaitMs);
    }

    // A finger on the window at point of widget: whatever is on top there
    // takes the tap.
    void tapAt(QWidget *widget, const QPoint &point)
    {
        const QPoint at = widget->mapTo(f->window.get(), point);
        QWidget *hit = f->window->childAt(at);
        QVERIFY(hit);
        // As the window system delivers a tap: the press also gives focus.
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(f->window.get(), at));
    }
    void tapOver(QWidget *widget) { tapAt(widget, widget->rect().center()); }

    static void addForms()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("typed");
        QTest::newRow("login, name") << "login"
                                     << "lumen";
        QTest::newRow("login, domain begun") << "login"
                                             << "lumen@s";
        QTest::newRow("registration, name") << "registration"
                                            << "lumen";
        QTest::newRow("registration, long address") << "registration"
                                                    << "a.very.long.mailbox.name.of.lumen";
    }

    static QRect inContent(const AccountFormViewController *screen, const QWidget *widget)
    {
        return QRect(widget->mapTo(screen->contentView(), QPoint(0, 0)), widget->size());
    }

private Q_SLOTS:
    void init() { f = std::make_unique<AccountsFixture>(); }
    void cleanup() { f.reset(); }

    // The list spans the form, covers nothing of it, ends above the keyboard
    // and leaves the next field in view above the keyboard too.
    void listCoversNothing_data() { addForms(); }
    void listCoversNothing()
    {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        const Form form = open(which);
        typeAccount(form, typed);
        QListWidget *list = form.screen->emailPromptTabView();
        const QRect listRect = list->geometry();
        QVERIFY(listRect.width() > form.account->width());
        QVERIFY(listRect.left() < form.account->x());
        QVERIFY(listRect.right() >= form.account->geometry().right());
        QVERIFY(listRect.top() > form.account->geometry().bottom());
        QVERIFY(listRect.height() >= AccountFormViewController::kPromptRowHeight);
        for (QWidget *part : form.screen->formView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (part == list || !part->isVisible())
                continue;
            QVERIFY2(
                !listRect.intersects(part->geometry()),
                qPrintable(QStringLiteral("the list covers %1 \"%2\"")
                               .arg(part->objectName(),
                                    qobject_cast<QLineEdit *>(part) ? qobject_cast<QLineEdit *>(part)->placeholderText()
                                                                    : part->property("text").toString())));
        }
        const int keyboardTop = form.screen->keyboard()->y();
        QVERIFY(form.screen->isKeyboardShown());
        QVERIFY(inContent(form.screen, list).bottom() < keyboardTop);
        QVERIFY(inContent(form.screen, form.password).bottom() < keyboardTop);
        // Nothing reached over the list: the password field is where a tap finds it.
        const QPoint passwordMiddle = form.password->mapTo(f->window.get(), form.password->rect().center());
        QCOMPARE(f->window->childAt(passwordMiddle), form.password);
    }

    // Picking a suggestion completes the address and moves on to the
    // password: what is typed next is hidden and stays out of the account.
    void pickMovesToThePassword_data() { addForms(); }
    void pickMovesToThePassword()
    {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        const Form form = open(which);
        typeAccount(form, typed);
        QListWidget *list = form.screen->emailPromptTabView();
        // On the login form the first row is the typed text itself.
        QListWidgetItem *row = list->item(1);
        const QString picked = row->text();
        QVERIFY(picked.contains(QLatin1Char('@')));
        tapAt(list->viewport(), list->visualItemRect(row).center());
        QVERIFY(!form.screen->isPromptShown());
        QCOMPARE(form.account->text(), picked);
        QCOMPARE(form.screen->editingField(), form.password);
        QCOMPARE(form.screen->keyboard()->target(), form.password);
        Touch::type(form.password, QStringLiteral("demo123"));
        QCOMPARE(form.password->text(), QStringLiteral("demo123"));
        QCOMPARE(form.account->text(), picked);
        QCOMPARE(form.password->echoMode(), QLineEdit::Password);
    }

    // A tap where the password field shows closes the list and goes to the
    // password; the account keeps what was typed.
    void tapOnPasswordGoesThere_data() { addForms(); }
    void tapOnPasswordGoesThere()
    {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        const Form form = open(which);
        typeAccount(form, typed);
        tapOver(form.password);
        QVERIFY(!form.screen->isPromptShown());
        QCOMPARE(form.account->text(), typed);
        QCOMPARE(form.screen->editingField(), form.password);
        Touch::type(form.password, QStringLiteral("demo123"));
        QCOMPARE(form.account->text(), typed);
        QCOMPARE(form.password->text(), QStringLiteral("demo123"));
    }

    // A tap on the form away from its fields and the list closes the list
    // and ends the editing; nothing is picked. (The form's buttons lie under
    // the keyboard while the list shows.)
    void tapElsewhereClosesTheList_data() { addForms(); }
    void tapElsewhereClosesTheList()
    {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        const Form form = open(which);
        typeAccount(form, typed);
        QWidget *formView = form.screen->formView();
        tapAt(formView, QPoint(formView->width() / 2, form.account->y() - 4));
        QVERIFY(!form.screen->isPromptShown());
        QVERIFY(!form.screen->isEditing());
        QVERIFY(!form.screen->isKeyboardShown());
        QCOMPARE(form.account->text(), typed);
        QVERIFY(f->notices.texts().isEmpty());
    }

    // The code notice of the mobile registration does not cover 立即注册,
    // nor does a notice cover the keyboard while a field is edited.
    void noticeKeepsOffTheButton()
    {
        f->show(new VTSignInViewController);
        f->nav->pushViewController(new TelResginViewController, false);
        auto *screen = qobject_cast<TelResginViewController *>(f->nav->topViewController());
        screen->appear();
        f->answer(AccountsFixture::kCode, AccountsFixture::codeAnswer(60));
        screen->phoneField()->setText(QStringLiteral("13912345678"));
        QTest::mouseClick(screen->codeBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->notices.shown(QStringLiteral("验证码已发送")), kWaitMs);
        const auto inWindow = [this](const QWidget *w) {
            return QRect(w->mapTo(f->window.get(), QPoint(0, 0)), w->size());
        };
        QVERIFY(screen->registerButton()->isVisible());
        QVERIFY(!f->notice->geometry().intersects(inWindow(screen->registerButton())));
        QVERIFY(f->window->rect().contains(f->notice->geometry()));

        screen->beginEditing(screen->nickField());
        QVERIFY(screen->isKeyboardShown());
        CommUtils::showMessageWithStr(QStringLiteral("请输入昵称！"));
        QVERIFY(f->notices.shown(QStringLiteral("请输入昵称！")));
        QVERIFY(!f->notice->geometry().intersects(inWindow(screen->keyboard())));
    }
};

// The same at each scale factor, in a child process.
class TestSuggestionListAtScales : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atScale_data() { ScaleRun::addFactors(); }
    void atScale()
    {
        QFETCH(QString, factor);
        bool passed = false;
        const QByteArray out = ScaleRun::run(QStringLiteral("TestSuggestionList"), factor, &passed);
        QVERIFY2(passed, out.constData());
        for (const char *function :
             {"listCoversNothing(", "pickMovesToThePassword(", "tapOnPasswordGoesThere(", "tapElsewhereClosesTheList("})
            QVERIFY2(out.contains(QByteArray("PASS   : TestSuggestionList::") + function), out.constData());
    }
};

LUMENAR_TEST(TestSuggestionList)
LUMENAR_TEST(TestSuggestionListAtScales)

#include "tst_suggestionlist.moc"
