// The login screen against a stub account service: the checks in order, the
// answers (accepted, refused, other statuses, failures) and what they do to
// the session, the e-mail suggestions on screen, the keyboard's lift and pan
// types, and the way to registration and recovery.
#include "AccountsFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include "accounts/EmailSuggestions.h"
#include "accounts/FindPassWordViewController.h"
#include "accounts/ResignViewController.h"
#include "accounts/VTSignInViewController.h"
#include "platform/Plist.h"
#include "widgets/SoftKeyboardView.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
}

// Checks EmailSuggestions::suggest on its own, without a screen: each data row gives the typed
// text, whether the typed text itself leads the list (login) or not (registration), and the exact
// list expected.
class TestEmailSuggestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected lists are built from EmailSuggestions::domains() in the order it returns them, so
    // these rows pin that order as well as the matching rules.
    void suggest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withTyped");
        QTest::addColumn<QStringList>("expected");
        const QStringList all = EmailSuggestions::domains();
        // Appends every domain, in domains() order, to a head; with("lumen") is the full list for
        // a name with nothing typed after an at sign.
        auto with = [&all](const QString &head) {
            QStringList out;
            for (const QString &d : all)
                out << head + d;
            return out;
        };
        // A bare name matches all seven domains, so login gives 1 + 7 = 8 entries with the typed
        // text first.
        QTest::newRow("name, login") << "lumen" << true << QStringList{"lumen"} + with("lumen");
        QTest::newRow("name, registration") << "lumen" << false << with("lumen");
        // The head is the text before the at sign and the fragment after it, "s", keeps only the
        // domains it begins, here sina.com and sohu.com.
        QTest::newRow("typed domain") << "lumen@s" << true
                                      << QStringList{"lumen@s", "lumen@sina.com", "lumen@sohu.com"};
        // Matching ignores case, and the suggestions carry the domain as listed, lower case, while
        // the typed row keeps the user's "S".
        QTest::newRow("upper case") << "lumen@S" << true << QStringList{"lumen@S", "lumen@sina.com", "lumen@sohu.com"};
        QTest::newRow("registration never the typed text")
            << "lumen@s" << false << QStringList{"lumen@sina.com", "lumen@sohu.com"};
        // An at sign with nothing after it matches every domain, and the at sign is not doubled:
        // the head is "lumen", not "lumen@".
        QTest::newRow("at sign alone") << "lumen@" << false << with("lumen");
        // Only the last at sign splits: head "a@b", fragment "1", which begins both 163.com and
        // 126.com, listed in domains() order.
        QTest::newRow("last at sign counts") << "a@b@1" << false << QStringList{"a@b@163.com", "a@b@126.com"};
        // An at sign at index 0 does not split the text: the whole "@q" is kept as the head and
        // every domain is appended to it.
        QTest::newRow("at sign at the start") << "@q" << true << QStringList{"@q"} + with("@q");
        // With no matching domain, login still lists the typed text alone, while registration gets
        // an empty list.
        QTest::newRow("no domain matches, login") << "lumen@x" << true << QStringList{"lumen@x"};
        QTest::newRow("no domain matches, registration") << "lumen@x" << false << QStringList{};
        // A fully typed domain in any case still matches itself and comes back in lower case.
        QTest::newRow("whole domain typed") << "lumen@QQ.COM" << false << QStringList{"lumen@qq.com"};
    }

    void suggest()
    {
        QFETCH(QString, text);
        QFETCH(bool, withTyped);
        QFETCH(QStringList, expected);
        // Guards the count the rows and the on-screen test rely on: eight rows for a bare name
        // means seven domains.
        QCOMPARE(EmailSuggestions::domains().size(), 7);
        const EmailSuggestions::Result result = EmailSuggestions::suggest(text, withTyped);
        QCOMPARE(result.savedContent, expected);
    }
};

LUMENAR_TEST(TestEmailSuggestions)

class TestSignIn : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccountsFixture> f;
    // A guarded pointer, so it reads as null rather than dangling once the fixture that owns the
    // window is reset.
    QPointer<VTSignInViewController> screen;

    // Every test starts on this screen; the title check makes sure the fixture really shows the
    // login controller.
    void open()
    {
        screen = f->show(new VTSignInViewController);
        QCOMPARE(screen->titleText(), QStringLiteral("用户登录"));
    }

    // Sets the text directly instead of typing, so no suggestion list or keyboard comes into play.
    void fill(const QString &account, const QString &password)
    {
        screen->siEmailTextField()->setText(account);
        screen->siPasswordTextField()->setText(password);
    }

private Q_SLOTS:
    // A new fixture per test function and per data row, so session state, stub answers and
    // recorded notices never carry over.
    void init()
    {
        f = std::make_unique<AccountsFixture>();
        open();
    }
    void cleanup() { f.reset(); }

    // Rows fix the order of the checks: the logged-in check wins over everything, then a missing
    // account, then a missing password, then the account format.
    void checksInOrder_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("notice");
        QTest::newRow("logged in, empty fields") << true << ""
                                                 << ""
                                                 << "您已经登录！";
        QTest::newRow("logged in, filled") << true << "13800138000"
                                           << "pw"
                                           << "您已经登录！";
        QTest::newRow("no account") << false << ""
                                    << "pw"
                                    << "请输入账号！";
        QTest::newRow("no account, no password") << false << ""
                                                 << ""
                                                 << "请输入账号！";
        // The literal text "null" counts as no account at all.
        QTest::newRow("null text account") << false << "null"
                                           << "pw"
                                           << "请输入账号！";
        QTest::newRow("no password") << false << "abc"
                                     << ""
                                     << "请输入密码！";
        // "abc" with no password gets the password notice, so the password check comes before the
        // format check.
        QTest::newRow("three letters") << false << "abc"
                                       << "pw"
                                       << "请输入正确的手机号或者邮箱！";
        // Ten digits, one short of an 11-digit mobile number, and no at sign, so the format check
        // refuses it.
        QTest::newRow("short number") << false << "1380013800"
                                      << "pw"
                                      << "请输入正确的手机号或者邮箱！";
    }

    // Each row must give exactly one notice and create no request.
    void checksInOrder()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, notice);
        if (loggedIn)
            f->logIn();
        fill(account, password);
        screen->loginBtnPressed();
        QCOMPARE(f->notices.texts(), QStringList{notice});
        QVERIFY(!screen->loginRequest());
        // Gives a queued request time to reach the stub before the count proves none was sent.
        QTest::qWait(20);
        QCOMPARE(f->count(AccountsFixture::kLogin), 0);
    }

    // Accepted: the service's message, then "登录成功"; the session holds the
    // account and the identifiers; the password stays in memory only; the
    // digest went over the wire.
    void accepted()
    {
        f->answer(AccountsFixture::kLogin, AccountsFixture::canned(QStringLiteral("login_accepted.json")));
        // A password with an ampersand and a space shows the digest is taken of the raw text,
        // which the session then keeps unchanged.
        fill(QStringLiteral("demo@luming-auto.example.cn"), QStringLiteral("p&ss word"));
        QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
        // The fixture counts one login post only on this accepted path; the other tests expect
        // zero.
        QTRY_COMPARE_WITH_TIMEOUT(f->loginPosts, 1, kWaitMs);
        // The second text replaced the first on the notice: it counts once the notice hides.
        QTRY_VERIFY_WITH_TIMEOUT(f->notice->isHidden(), kWaitMs);
        // Both texts of the accepted path, in order: the service's own message first, then the
        // fixed success text.
        QCOMPARE(f->notices.texts(), (QStringList{QStringLiteral("欢迎回来"), QStringLiteral("登录成功")}));
        UserModel *user = f->user();
        QVERIFY(user->hadRegist());
        QCOMPARE(user->userId(), QStringLiteral("501"));
        QCOMPARE(user->userIden(), QStringLiteral("LM501"));
        QCOMPARE(user->userNick(), QStringLiteral("小鹿"));
        QCOMPARE(user->kvuser(), QStringLiteral("kv-501"));
        QCOMPARE(user->userName(), QStringLiteral("demo@luming-auto.example.cn"));
        QCOMPARE(user->passWord(), QStringLiteral("p&ss word"));
        // The session file gets the token but never the password key, so the password lives only
        // in memory.
        const QVariantMap saved = Plist::readFile(UserModel::sessionFilePath())->toMap();
        QCOMPARE(saved.value(QStringLiteral("Kuduser")).toString(), QStringLiteral("kv-501"));
        QVERIFY(!saved.contains(QStringLiteral("KpassWord")));

        // The form fields go in this order: the account under "email" even for a phone number,
        // then the MD5 digest of the password instead of the password.
        const auto pieces = f->lastPieces(AccountsFixture::kLogin);
        QCOMPARE(pieces.at(0), qMakePair(QStringLiteral("email"), QStringLiteral("demo@luming-auto.example.cn")));
        QCOMPARE(pieces.at(1),
                 qMakePair(QStringLiteral("password"), AccountsFixture::md5(QStringLiteral("p&ss word"))));
    }

    // Status 1 without the identifiers of a session ("value" that is no
    // object, or one without a user id or a token) is a failed login: no
    // "登录成功", nobody logged in, the stored user cleared, nothing said
    // while the network is up.
    void acceptedWithoutIdentifiers_data()
    {
        // Every row keeps status 1 but lacks a usable session: no value, a value of the wrong
        // type, or an object missing or emptying the user id or token.
        QTest::addColumn<QByteArray>("body");
        QJsonObject noToken = AccountsFixture::account();
        noToken.remove(QStringLiteral("kvuser"));
        QJsonObject emptyToken = AccountsFixture::account();
        emptyToken.insert(QStringLiteral("kvuser"), QStringLiteral(""));
        QJsonObject noUser = AccountsFixture::account();
        noUser.remove(QStringLiteral("userId"));
        QTest::newRow("empty string value") << AccountsFixture::envelope(1);
        QTest::newRow("empty string value with msg") << AccountsFixture::envelope(1, QStringLiteral("登录成功"));
        QTest::newRow("null value") << QByteArray(R"({"status":1,"msg":"","value":null})");
        QTest::newRow("no value") << QByteArray(R"({"status":1})");
        QTest::newRow("text value") << QByteArray(R"({"status":1,"value":"kv-501"})");
        QTest::newRow("array value") << AccountsFixture::envelope(1, QString(), QJsonArray{AccountsFixture::account()});
        QTest::newRow("empty object value") << AccountsFixture::envelope(1, QString(), QJsonObject());
        QTest::newRow("no token") << AccountsFixture::envelope(1, QString(), noToken);
        QTest::newRow("empty token") << AccountsFixture::envelope(1, QString(), emptyToken);
        QTest::newRow("no user id") << AccountsFixture::envelope(1, QString(), noUser);
    }

    // An earlier session is saved first, so clearing can be seen both in memory and in the session
    // file.
    void acceptedWithoutIdentifiers()
    {
        QFETCH(QByteArray, body);
        f->user()->setUserId(QStringLiteral("old-id"));
        f->user()->setKvuser(QStringLiteral("old-token"));
        f->user()->saveData();
        f->answer(AccountsFixture::kLogin, body);
        fill(QStringLiteral("13800138000"), QStringLiteral("pw"));
        screen->loginBtnPressed();
        // The request exists, so all the checks passed and only the answer decides the outcome.
        QVERIFY(screen->loginRequest());
        QTRY_VERIFY_WITH_TIMEOUT(screen->loginRequest()->isFinished(), kWaitMs);
        // The network is up, so a status-1 answer without identifiers shows nothing, not even the
        // message of the second row.
        QVERIFY(f->notices.texts().isEmpty());
        QCOMPARE(f->loginPosts, 0);
        QVERIFY(!f->user()->hadRegist());
        QVERIFY(f->user()->kvuser().isEmpty());
        QVERIFY(f->user()->userId().isEmpty());
        QVERIFY(f->user()->passWord().isEmpty());
        const QVariantMap saved = Plist::readFile(UserModel::sessionFilePath())->toMap();
        QVERIFY(saved.value(QStringLiteral("Kuduser")).toString().isEmpty());
    }

    // Refused (status 0) clears the stored user; another status changes
    // nothing; an answer that is no envelope does nothing at all.
    void otherAnswers_data()
    {
        // Only status 0 clears the stored user; other statuses and bodies without a status leave
        // it as it was.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("refused") << AccountsFixture::envelope(0, QStringLiteral("账号或密码错误"))
                                 << QStringList{QStringLiteral("账号或密码错误")} << true;
        // A refusal without a message shows nothing yet still clears the session.
        QTest::newRow("refused quietly") << AccountsFixture::envelope(0) << QStringList{} << true;
        QTest::newRow("status 2") << AccountsFixture::envelope(2, QStringLiteral("稍后再试"))
                                  << QStringList{QStringLiteral("稍后再试")} << false;
        QTest::newRow("not json") << QByteArray("<html>") << QStringList{} << false;
        // Valid JSON without a status is handled like a body that is not JSON.
        QTest::newRow("empty object") << QByteArray("{}") << QStringList{} << false;
    }

    void otherAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, notices);
        QFETCH(bool, cleared);
        // Someone's session from before (the screen does not ask the state of
        // a user it just refused).
        f->user()->setUserId(QStringLiteral("7"));
        f->user()->setKvuser(QStringLiteral("token-7"));
        f->user()->saveData();
        f->answer(AccountsFixture::kLogin, body);
        fill(QStringLiteral("13800138000"), QStringLiteral("pw"));
        screen->loginBtnPressed();
        QVERIFY(screen->loginRequest());
        QTRY_VERIFY_WITH_TIMEOUT(screen->loginRequest()->isFinished(), kWaitMs);
        QCOMPARE(f->notices.texts(), notices);
        QCOMPARE(f->loginPosts, 0);
        QVERIFY(!f->user()->hadRegist());
        // Status 2 and unreadable bodies keep "token-7"; only refusals empty it, in memory and on
        // disk alike.
        QCOMPARE(f->user()->kvuser().isEmpty(), cleared);
        const QVariantMap saved = Plist::readFile(UserModel::sessionFilePath())->toMap();
        QCOMPARE(saved.value(QStringLiteral("Kuduser")).toString().isEmpty(), cleared);
    }

    // A failed login without network: the alert, the failure notice and a
    // cleared session.
    void failure()
    {
        // Logs in for the identifiers, then marks the user as not registered so the logged-in
        // check does not stop the attempt before it fails.
        f->logIn();
        f->user()->setHadRegist(false);
        // The stub stops answering and the network is marked down, so the request fails instead of
        // being refused.
        f->stub.stop();
        f->home->setNetworkUp(false);
        fill(QStringLiteral("13800138000"), QStringLiteral("pw"));
        screen->loginBtnPressed();
        QTRY_VERIFY_WITH_TIMEOUT(f->notices.shown(QStringLiteral("网络数据请求失败！")), kWaitMs);
        QVERIFY(AlertProbe::shows(QStringLiteral("你的网络好像有问题，请重试！")));
        QVERIFY(f->user()->kvuser().isEmpty());
        QVERIFY(f->user()->userId().isEmpty());
        QCOMPARE(f->loginPosts, 0);
    }

    // Typing in the account field lists the suggestions under it; choosing
    // one fills the field and moves on to the password, which hides the list.
    void suggestionsOnScreen()
    {
        QLineEdit *account = screen->siEmailTextField();
        screen->beginEditing(account);
        // "lumen@S" gives three rows: the typed text, then sina.com and sohu.com.
        QTest::keyClicks(account, QStringLiteral("lumen@S"));
        QListWidget *list = screen->emailPromptTabView();
        QVERIFY(screen->isPromptShown());
        QCOMPARE(screen->savedContent(),
                 (QStringList{QStringLiteral("lumen@S"), QStringLiteral("lumen@sina.com"),
                              QStringLiteral("lumen@sohu.com")}));
        // The filtered content holds only the matching suffixes, without the head and without the
        // typed row.
        QCOMPARE(screen->filteredListContent(),
                 (QStringList{QStringLiteral("@sina.com"), QStringLiteral("@sohu.com")}));
        QCOMPARE(list->count(), 3);
        // Across the form under the field, in whole rows.
        QVERIFY(list->width() > account->width());
        QVERIFY(list->y() > account->geometry().bottom());
        QTRY_COMPARE_WITH_TIMEOUT(screen->liftOffset(), VTSignInViewController::kLift, kWaitMs);
        // The height is a whole number of rows and at most the three rows present, so no row is
        // cut in half.
        QCOMPARE(list->height() % AccountFormViewController::kPromptRowHeight, 0);
        QVERIFY(list->height() > 0 && list->height() <= 3 * AccountFormViewController::kPromptRowHeight);

        // Seven suffixes and the text: eight rows, at most 180 points, and
        // never under the keyboard.
        account->clear();
        // A bare name brings the list to its longest: the typed row plus all seven domains.
        QTest::keyClicks(account, QStringLiteral("lumen"));
        QCOMPARE(list->count(), 8);
        QVERIFY(list->height() <= AccountFormViewController::kPromptMaxHeight);
        // The list's foot is mapped into the content view, where the keyboard's top lives, before
        // the two are compared.
        const QPoint listFoot = list->mapTo(screen->contentView(), QPoint(0, list->height()));
        QVERIFY(listFoot.y() <= screen->keyboard()->y());

        // Row 0 is the typed text, so row 2 is the second domain in domains() order; scrolling
        // first puts its rect inside the viewport.
        list->scrollToItem(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(account->text(), QStringLiteral("lumen@163.com"));
        QVERIFY(!screen->isPromptShown());
        QCOMPARE(screen->editingField(), screen->siPasswordTextField());

        // The password field never shows the list, even when typed into.
        screen->beginEditing(screen->siPasswordTextField());
        QTest::keyClicks(screen->siPasswordTextField(), QStringLiteral("x"));
        QVERIFY(!screen->isPromptShown());
    }

    // Editing lifts the form by 50 points and closes the side panes to drags
    // (pan type 3); the menu button first ends the editing, then opens the menu.
    void keyboardAndMenuButton()
    {
        // At rest only the left pane can be dragged open.
        QCOMPARE(f->swipe->panType(), PanType::LeftOnly);
        screen->beginEditing(screen->siEmailTextField());
        QVERIFY(screen->isKeyboardShown());
        QTRY_COMPARE_WITH_TIMEOUT(screen->liftOffset(), VTSignInViewController::kLift, kWaitMs);
        // While a field is edited, no pane can be dragged open.
        QCOMPARE(f->swipe->panType(), PanType::None);
        QCOMPARE(screen->keyboard()->target(), screen->siEmailTextField());

        // The first press only ends editing: keyboard down, lift back to zero, panes draggable
        // again, menu still closed.
        screen->btnIsPressend();
        QVERIFY(!screen->isEditing());
        QVERIFY(!screen->isKeyboardShown());
        QTRY_COMPARE_WITH_TIMEOUT(screen->liftOffset(), 0, kWaitMs);
        QCOMPARE(f->swipe->panType(), PanType::LeftOnly);
        QVERIFY(!f->swipe->showLeft());
        // Only a press with nothing being edited opens the left pane.
        screen->btnIsPressend();
        QTRY_VERIFY_WITH_TIMEOUT(f->swipe->showLeft(), kWaitMs);
    }

    // A touch on the form outside the fields ends the editing.
    void touchElsewhere()
    {
        screen->beginEditing(screen->siEmailTextField());
        QTest::keyClicks(screen->siEmailTextField(), QStringLiteral("a"));
        QVERIFY(screen->isPromptShown());
        // The point is meant to hit the form's background, away from any field, so no field takes
        // the tap.
        QTest::mouseClick(screen->formView(), Qt::LeftButton, {}, QPoint(8, 140));
        QVERIFY(!screen->isEditing());
        QVERIFY(!screen->isPromptShown());
        QVERIFY(!screen->isKeyboardShown());
    }

    // Each button pushes its own screen; popping without animation puts the login screen back on
    // top before the second click.
    void navigation()
    {
        QTest::mouseClick(screen->registerButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->top<ResignViewController>(), kWaitMs);
        f->nav->popViewControllerAnimated(false);
        QTest::mouseClick(screen->forgetButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->top<FindPassWordViewController>(), kWaitMs);
    }
};

LUMENAR_TEST(TestSignIn)

#include "tst_signin.moc"
