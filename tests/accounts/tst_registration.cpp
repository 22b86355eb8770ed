// The registration screens against a stub account service: the checks of
// both forms in order, the request each sends (signed text, SMS code piece),
// the answers and the session, the code request and its countdown.
#include "AccountsFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include "accounts/ResignViewController.h"
#include "accounts/TelResginViewController.h"
#include "accounts/VTLoginViewViewController.h"
#include "accounts/VTSignInViewController.h"
#include "platform/Device.h"
#include "platform/Plist.h"
#include "service/HttpRequest.h"
#include "widgets/SoftKeyboardView.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <limits>

namespace {
// Appended after "&privateKey=" to form the text whose MD5 is the expected signature.
constexpr const char *kSuffix = "@qolpe&tarvin*";

// Returns the first piece with the key, or an empty QString when none exists, so a missing key
// compares equal to an empty expected value.
QString valueOf(const QList<QPair<QString, QString>> &pieces, const QString &key)
{
    for (const auto &piece : pieces)
        if (piece.first == key)
            return piece.second;
    return QString();
}

// Keeps the pieces' sent order and any duplicates, so comparing with a list checks order as well
// as presence.
QStringList keysOf(const QList<QPair<QString, QString>> &pieces)
{
    QStringList keys;
    for (const auto &piece : pieces)
        keys << piece.first;
    return keys;
}
} // namespace

class TestRegistration : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccountsFixture> f;

    // The login screen with the registration screen on top.
    template <typename Screen>
    Screen *openOnTop()
    {
        // The login screen goes first, so the stack holds two screens and going back lands on
        // login.
        f->show(new VTSignInViewController);
        f->nav->pushViewController(new Screen, false);
        auto *screen = qobject_cast<Screen *>(f->nav->topViewController());
        // appear() is called directly, so the screen is in its shown state before the test touches
        // its fields.
        screen->appear();
        return screen;
    }

    // The account service's signature over the pieces before "ip".
    QString expectedSign(const QList<QPair<QString, QString>> &pieces) const
    {
        QString text = QStringLiteral("http://127.0.0.1:%1/mobile/registerAndLogin.do?").arg(f->stub.port());
        QStringList signedPieces;
        // Pieces are joined as key=value with "&" up to, but not including, "ip". That leaves ip,
        // sign and any later capcha outside the signature.
        for (const auto &piece : pieces) {
            if (piece.first == QLatin1String("ip"))
                break;
            signedPieces << piece.first + QLatin1Char('=') + piece.second;
        }
        // For example, pieces email=a and password=b give "...?email=a&password=b&privateKey="
        // followed by kSuffix, and its MD5 is compared with the sent "sign".
        text += signedPieces.join(QLatin1Char('&')) + QStringLiteral("&privateKey=") + QString::fromLatin1(kSuffix);
        return AccountsFixture::md5(text);
    }

private Q_SLOTS:
    // Each test function and each data row gets a fresh fixture, so notices, counts and the
    // session start empty.
    void init() { f = std::make_unique<AccountsFixture>(); }
    void cleanup() { f.reset(); }

    // Rows show the checks run email, then password, then nickname. The first empty field decides
    // the single notice even when later ones are filled. A nickname of "(null)" counts as none.
    void emailChecksInOrder_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("notice");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "请输入邮箱！";
        QTest::newRow("no e-mail") << ""
                                   << "pw"
                                   << "鹿"
                                   << "请输入邮箱！";
        QTest::newRow("no password") << "a@b.cn"
                                     << ""
                                     << ""
                                     << "请输入密码！";
        QTest::newRow("no nickname") << "a@b.cn"
                                     << "pw"
                                     << ""
                                     << "请输入昵称！";
        QTest::newRow("(null) nickname") << "a@b.cn"
                                         << "pw"
                                         << "(null)"
                                         << "请输入昵称！";
    }

    void emailChecksInOrder()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, nick);
        QFETCH(QString, notice);
        auto *screen = openOnTop<VTLoginViewViewController>();
        screen->loEmailTextField()->setText(email);
        screen->loPasswordTextField()->setText(password);
        screen->loNicknameTextField()->setText(nick);
        screen->resginPressed();
        // Exactly one notice, and since no request was created, nothing was sent.
        QCOMPARE(f->notices.texts(), QStringList{notice});
        QVERIFY(!screen->registRequest());
    }

    // Order: phone presence, phone format, code, nickname, password, confirmation. The "ten
    // digits" row fails on format despite full fields. The "no nickname" and "no password" rows
    // have mismatched confirmations, yet the earlier check wins.
    void mobileChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("fields"); // phone, code, nick, password, confirmation
        QTest::addColumn<QString>("notice");
        QTest::newRow("nothing") << QStringList{"", "", "", "", ""} << "请输入手机号码！";
        QTest::newRow("letters") << QStringList{"abc", "", "", "", ""} << "您输入的手机号码格式不对！";
        QTest::newRow("ten digits") << QStringList{"1391234567", "1", "n", "p", "q"} << "您输入的手机号码格式不对！";
        QTest::newRow("no code") << QStringList{"13912345678", "", "n", "p", "p"} << "请输入验证码！";
        QTest::newRow("no nickname") << QStringList{"13912345678", "123456", "", "p", "q"} << "请输入昵称！";
        QTest::newRow("no password") << QStringList{"13912345678", "123456", "n", "", "q"} << "请输入密码！";
        QTest::newRow("confirmation differs")
            << QStringList{"13912345678", "123456", "n", "p", "q"} << "确认密码和密码不一致！";
    }

    void mobileChecksInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, notice);
        auto *screen = openOnTop<TelResginViewController>();
        // The fields are listed in the same order as the data columns, so fields.at(i) fills the
        // right edit.
        const QList<QLineEdit *> edits{screen->phoneField(), screen->codeField(), screen->nickField(),
                                       screen->passwordField(), screen->confirmField()};
        for (int i = 0; i < edits.size(); ++i)
            edits.at(i)->setText(fields.at(i));
        screen->resginPressed();
        QCOMPARE(f->notices.texts(), QStringList{notice});
        QVERIFY(!screen->registRequest());
    }

    // Without a code: no "capcha" piece; the signature covers the pieces
    // before "ip"; the password goes as typed. The answer logs the user in
    // without keeping the password.
    void emailRegistration()
    {
        auto *screen = openOnTop<VTLoginViewViewController>();
        // The answer is set before the click, so the stub already has the reply when the request
        // arrives.
        f->answer(
            AccountsFixture::kRegister,
            AccountsFixture::envelope(1, QStringLiteral("欢迎"), AccountsFixture::account(QStringLiteral("小鹿"))));
        screen->loEmailTextField()->setText(QStringLiteral("new@luming.example.cn"));
        screen->loPasswordTextField()->setText(QStringLiteral("pa ss&1"));
        screen->loNicknameTextField()->setText(QStringLiteral("小鹿"));
        QTest::mouseClick(screen->registerButton(), Qt::LeftButton);
        // One counted login post is the sign the registration answer was handled.
        QTRY_COMPARE_WITH_TIMEOUT(f->loginPosts, 1, kWaitMs);
        // The second text replaced the first on the notice: it counts once the notice hides.
        QTRY_VERIFY_WITH_TIMEOUT(f->notice->isHidden(), kWaitMs);
        // The server's msg comes first, then the screen's own success text.
        QCOMPARE(f->notices.texts(), (QStringList{QStringLiteral("欢迎"), QStringLiteral("注册成功")}));

        const auto pieces = f->lastPieces(AccountsFixture::kRegister);
        // No code was given, so no "capcha" piece exists and "sign" is last.
        QCOMPARE(keysOf(pieces),
                 (QStringList{"email", "password", "nick", "id", "mobileType", "sourceId", "ip", "sign"}));
        // A password with a space and an ampersand arrives unchanged.
        QCOMPARE(valueOf(pieces, "password"), QStringLiteral("pa ss&1"));
        QCOMPARE(valueOf(pieces, "nick"), QStringLiteral("小鹿"));
        // The signature is recomputed from the pieces the stub received, in their received order.
        QCOMPARE(valueOf(pieces, "sign"), expectedSign(pieces));

        UserModel *user = f->user();
        QVERIFY(user->hadRegist());
        QCOMPARE(user->userName(), QStringLiteral("new@luming.example.cn"));
        QCOMPARE(user->kvuser(), QStringLiteral("kv-501"));
        // The session keeps the user name and token but an empty password.
        QVERIFY(user->passWord().isEmpty());
    }

    // With a code: "capcha" is the last piece, after the signature, which
    // does not cover it.
    void mobileRegistration()
    {
        auto *screen = openOnTop<TelResginViewController>();
        // A canned accepted answer. The nickname read back below comes from it, not from the form.
        f->answer(AccountsFixture::kRegister, AccountsFixture::canned(QStringLiteral("register_accepted.json")));
        screen->phoneField()->setText(QStringLiteral("13912345678"));
        screen->codeField()->setText(QStringLiteral("123456"));
        screen->nickField()->setText(QStringLiteral("新车主"));
        screen->passwordField()->setText(QStringLiteral("secret1"));
        screen->confirmField()->setText(QStringLiteral("secret1"));
        QTest::mouseClick(screen->registerButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->loginPosts, 1, kWaitMs);
        QCOMPARE(f->notices.texts(), QStringList{QStringLiteral("注册成功")});
        const auto pieces = f->lastPieces(AccountsFixture::kRegister);
        QCOMPARE(keysOf(pieces),
                 (QStringList{"email", "password", "nick", "id", "mobileType", "sourceId", "ip", "sign", "capcha"}));
        // On the mobile form, the phone number travels in the "email" piece.
        QCOMPARE(valueOf(pieces, "email"), QStringLiteral("13912345678"));
        QCOMPARE(valueOf(pieces, "capcha"), QStringLiteral("123456"));
        // "capcha" follows "sign", and expectedSign stops at "ip", so the code is outside the
        // signature.
        QCOMPARE(valueOf(pieces, "sign"), expectedSign(pieces));
        QCOMPARE(f->user()->userName(), QStringLiteral("13912345678"));
        QCOMPARE(f->user()->userId(), QStringLiteral("501"));
        // The session takes the answer's nickname, not the typed "新车主".
        QCOMPARE(f->user()->userNick(), QStringLiteral("新朋友"));
        QVERIFY(f->user()->hadRegist());
    }

    // A refusal shows its message and leaves the session alone. An accepted
    // answer without the identifiers of a session ("value" that is no object,
    // or one without a user id or a token) is a failed registration: nothing
    // said with the network up, nobody logged in, the session as it was.
    // Both registration screens read the answer alike.
    void registrationAnswers_data()
    {
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("kvuser");
        // Three broken accounts are built from the good one: token removed, token empty, and user
        // id removed.
        QJsonObject noToken = AccountsFixture::account();
        noToken.remove(QStringLiteral("kvuser"));
        QJsonObject emptyToken = AccountsFixture::account();
        emptyToken.insert(QStringLiteral("kvuser"), QStringLiteral(""));
        QJsonObject noUser = AccountsFixture::account();
        noUser.remove(QStringLiteral("userId"));
        // Every case is added for both forms, as rows named "e-mail, ..." and "mobile, ...".
        for (bool mobile : {false, true}) {
            const char *form = mobile ? "mobile, " : "e-mail, ";
            QTest::addRow("%saccepted", form)
                << mobile << AccountsFixture::envelope(1, QString(), AccountsFixture::account())
                << QStringList{QStringLiteral("注册成功")} << true << "kv-501";
            QTest::addRow("%srefused", form) << mobile << AccountsFixture::envelope(0, QStringLiteral("该账号已被注册"))
                                             << QStringList{QStringLiteral("该账号已被注册")} << false << "old-token";
            QTest::addRow("%snull value", form) << mobile << QByteArray(R"({"status":1,"msg":"","value":null})")
                                                << QStringList{} << false << "old-token";
            QTest::addRow("%sempty string value", form)
                << mobile << AccountsFixture::envelope(1) << QStringList{} << false << "old-token";
            // Even a success message does not count when the value is an empty string: no notice
            // and no login.
            QTest::addRow("%sempty string value with msg", form)
                << mobile << AccountsFixture::envelope(1, QStringLiteral("注册成功")) << QStringList{} << false
                << "old-token";
            QTest::addRow("%sno value", form)
                << mobile << QByteArray(R"({"status":1,"msg":""})") << QStringList{} << false << "old-token";
            QTest::addRow("%snumber value", form) << mobile << QByteArray(R"({"status":1,"msg":"","value":501})")
                                                  << QStringList{} << false << "old-token";
            QTest::addRow("%sarray value", form)
                << mobile << AccountsFixture::envelope(1, QString(), QJsonArray{AccountsFixture::account()})
                << QStringList{} << false << "old-token";
            QTest::addRow("%sempty object value", form)
                << mobile << AccountsFixture::envelope(1, QString(), QJsonObject()) << QStringList{} << false
                << "old-token";
            QTest::addRow("%sno token", form)
                << mobile << AccountsFixture::envelope(1, QString(), noToken) << QStringList{} << false << "old-token";
            QTest::addRow("%sempty token", form) << mobile << AccountsFixture::envelope(1, QString(), emptyToken)
                                                 << QStringList{} << false << "old-token";
            QTest::addRow("%sno user id", form)
                << mobile << AccountsFixture::envelope(1, QString(), noUser) << QStringList{} << false << "old-token";
            // A body that is not JSON is treated like the other failed answers: silent, with the
            // session kept.
            QTest::addRow("%snot json", form) << mobile << QByteArray("oops") << QStringList{} << false << "old-token";
        }
    }

    void registrationAnswers()
    {
        QFETCH(bool, mobile);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, notices);
        QFETCH(bool, loggedIn);
        QFETCH(QString, kvuser);
        // A token set beforehand shows whether a failed answer left the session alone
        // ("old-token") or replaced it.
        f->user()->setKvuser(QStringLiteral("old-token"));
        f->answer(AccountsFixture::kRegister, body);
        HttpRequest *request = nullptr;
        if (mobile) {
            auto *screen = openOnTop<TelResginViewController>();
            screen->phoneField()->setText(QStringLiteral("13912345678"));
            screen->codeField()->setText(QStringLiteral("1"));
            screen->nickField()->setText(QStringLiteral("n"));
            screen->passwordField()->setText(QStringLiteral("p"));
            screen->confirmField()->setText(QStringLiteral("p"));
            screen->resginPressed();
            request = screen->registRequest();
        } else {
            auto *screen = openOnTop<VTLoginViewViewController>();
            screen->loEmailTextField()->setText(QStringLiteral("new@luming.example.cn"));
            screen->loPasswordTextField()->setText(QStringLiteral("pw"));
            screen->loNicknameTextField()->setText(QStringLiteral("n"));
            screen->resginPressed();
            request = screen->registRequest();
        }
        QVERIFY(request);
        // Checks wait for the request to finish, so a silent failure is not mistaken for one still
        // in flight.
        QTRY_VERIFY_WITH_TIMEOUT(request->isFinished(), kWaitMs);
        QCOMPARE(f->notices.texts(), notices);
        QCOMPARE(f->user()->hadRegist(), loggedIn);
        QCOMPARE(f->loginPosts, loggedIn ? 1 : 0);
        QCOMPARE(f->user()->kvuser(), kvuser);
        // What the next launch reads agrees.
        const QVariantMap saved = Plist::readFile(UserModel::sessionFilePath()).value_or(QVariant()).toMap();
        QCOMPARE(saved.value(QStringLiteral("Kuduser")).toString(), loggedIn ? kvuser : QString());
    }

    // The stub is stopped and the home screen reports the network down. The screen then shows its
    // network failure notice, and nobody is logged in.
    void registrationFailure()
    {
        auto *screen = openOnTop<TelResginViewController>();
        f->stub.stop();
        f->home->setNetworkUp(false);
        screen->phoneField()->setText(QStringLiteral("13912345678"));
        screen->codeField()->setText(QStringLiteral("1"));
        screen->nickField()->setText(QStringLiteral("n"));
        screen->passwordField()->setText(QStringLiteral("p"));
        screen->confirmField()->setText(QStringLiteral("p"));
        screen->resginPressed();
        QTRY_VERIFY_WITH_TIMEOUT(f->notices.shown(QStringLiteral("网络数据请求失败！")), kWaitMs);
        QVERIFY(!f->user()->hadRegist());
    }

    void codeChecks_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("notice");
        QTest::newRow("empty") << ""
                               << "请输入手机号码！";
        // Eleven digits that do not start with 1 still fail the format check.
        QTest::newRow("malformed") << "23912345678"
                                   << "您输入的手机号码格式不对！";
    }

    void codeChecks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, notice);
        auto *screen = openOnTop<TelResginViewController>();
        screen->phoneField()->setText(phone);
        screen->codeButtonPressed();
        QCOMPARE(f->notices.texts(), QStringList{notice});
        // A rejected number never creates a code request.
        QVERIFY(!screen->codeRequest());
    }

    // The countdown from the answer's nextGetTiming, one tick a second: the
    // first number shown is one less; at 0 the button is back. Nothing to
    // wait (0 or less) leaves the button usable at once; a wait beyond the
    // longest is cut to it.
    void countdown_data()
    {
        // For 3, the ticks show 2, then 1, then the button text returns. For 1, a single tick
        // returns it. For 0 or a negative value, no tick is expected and the timer never starts.
        QTest::addColumn<int>("nextGetTiming");
        QTest::addColumn<QStringList>("titles"); // after each tick, until the button is back
        QTest::newRow("3") << 3 << QStringList{"2秒后重新获取", "1秒后重新获取", "免费获取验证码"};
        QTest::newRow("1") << 1 << QStringList{"免费获取验证码"};
        QTest::newRow("0") << 0 << QStringList{};
        QTest::newRow("negative") << -5 << QStringList{};
    }

    void countdown()
    {
        QFETCH(int, nextGetTiming);
        QFETCH(QStringList, titles);
        auto *screen = openOnTop<TelResginViewController>();
        f->answer(AccountsFixture::kCode, AccountsFixture::codeAnswer(nextGetTiming));
        screen->phoneField()->setText(QStringLiteral("13912345678"));
        QTest::mouseClick(screen->codeBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(screen->codeModel().has_value(), kWaitMs);
        // The only notice is the screen's own sent text.
        QCOMPARE(f->notices.texts(), QStringList{QStringLiteral("验证码已发送")});
        QCOMPARE(screen->codeModel()->nextGetTiming(), nextGetTiming);
        QCOMPARE(screen->codeModel()->phone(), QStringLiteral("13912345678"));
        const auto pieces = f->lastPieces(AccountsFixture::kCode);
        // The registration form asks for a "Register" code for the typed phone.
        QCOMPARE(valueOf(pieces, "capchaType"), QStringLiteral("Register"));
        QCOMPARE(valueOf(pieces, "phone"), QStringLiteral("13912345678"));

        // The timer runs exactly while there is something to count.
        QCOMPARE(screen->timer().isActive(), !titles.isEmpty());
        QCOMPARE(screen->timer().interval(), 1000);
        // The button stays enabled with its default text until the first tick.
        QVERIFY(screen->codeBtn()->isEnabled());
        QCOMPARE(screen->codeBtn()->text(), QStringLiteral("免费获取验证码"));
        for (int i = 0; i < titles.size(); ++i) {
            // timerFired is called directly, so the test needs no real seconds.
            screen->timerFired();
            QCOMPARE(screen->codeBtn()->text(), titles.at(i));
            // The button is disabled while counting and enabled only after the final tick, when
            // the default title returns.
            QCOMPARE(screen->codeBtn()->isEnabled(), i == titles.size() - 1);
        }
        QVERIFY(!screen->timer().isActive());
        QVERIFY(screen->codeBtn()->isEnabled());
    }

    void longWaitIsCut()
    {
        auto *screen = openOnTop<TelResginViewController>();
        // INT_MAX is cut to kLongestWait, and the first tick then shows kLongestWait - 1.
        screen->startCountdown(std::numeric_limits<int>::max());
        QCOMPARE(screen->counter(), TelResginViewController::kLongestWait);
        screen->timerFired();
        QCOMPARE(screen->codeBtn()->text(),
                 QStringLiteral("%1秒后重新获取").arg(TelResginViewController::kLongestWait - 1));
        // Leaving the screen stops it.
        screen->backBtnPressed();
        QVERIFY(!screen->timer().isActive());
    }

    // A refused or failed code request starts no countdown and a failure
    // shows nothing.
    void codeNotSent_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("refused") << AccountsFixture::envelope(0, QStringLiteral("该手机号已注册，请直接登录")) << true
                                 << QStringList{QStringLiteral("该手机号已注册，请直接登录")};
        // An accepted envelope whose value object has no inner "value" counts as not sent: no
        // countdown and no notice.
        QTest::newRow("value without value")
            << AccountsFixture::envelope(1, QString(), QJsonObject{{"a", 1}}) << true << QStringList{};
        QTest::newRow("failure") << QByteArray() << false << QStringList{};
    }

    void codeNotSent()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, up);
        QFETCH(QStringList, notices);
        auto *screen = openOnTop<TelResginViewController>();
        f->answer(AccountsFixture::kCode, body);
        if (!up)
            f->stub.stop();
        screen->phoneField()->setText(QStringLiteral("13912345678"));
        screen->codeButtonPressed();
        QTRY_VERIFY_WITH_TIMEOUT(screen->codeRequest()->isFinished(), kWaitMs);
        // A short extra wait lets any notice posted after the request finished appear before the
        // notices are compared.
        QTest::qWait(20);
        QCOMPARE(f->notices.texts(), notices);
        QVERIFY(!screen->timer().isActive());
        // A failed request keeps no code model, so the button stays usable.
        QVERIFY(!screen->codeModel());
        QVERIFY(screen->codeBtn()->isEnabled());
    }

    // The e-mail registration's suggestions never hold the typed text; the
    // nickname lifts the form by 70, the others by 50; the right button goes
    // back to the login screen.
    void emailFormOnScreen()
    {
        auto *screen = openOnTop<VTLoginViewViewController>();
        // Typing "lumen@s" offers the domains starting with "s" as full addresses, never the bare
        // typed text.
        screen->beginEditing(screen->loEmailTextField());
        QTest::keyClicks(screen->loEmailTextField(), QStringLiteral("lumen@s"));
        QCOMPARE(screen->savedContent(),
                 (QStringList{QStringLiteral("lumen@sina.com"), QStringLiteral("lumen@sohu.com")}));
        QTRY_COMPARE_WITH_TIMEOUT(screen->liftOffset(), VTLoginViewViewController::kLift, kWaitMs);
        // Swiping back is off while a field is edited, and returns to LeftOnly once the editing
        // ends.
        QCOMPARE(f->swipe->panType(), PanType::None);
        screen->beginEditing(screen->loNicknameTextField());
        // Moving to the nickname hides the suggestions, and changing the email text while editing
        // the nickname does not bring them back.
        QVERIFY(!screen->isPromptShown());
        QTRY_COMPARE_WITH_TIMEOUT(screen->liftOffset(), VTLoginViewViewController::kNicknameLift, kWaitMs);
        screen->loEmailTextField()->setText(QStringLiteral("x"));
        QVERIFY(!screen->isPromptShown());

        // Back first ends the editing, then goes back.
        screen->backBtnPressed();
        QVERIFY(!screen->isEditing());
        QCOMPARE(f->swipe->panType(), PanType::LeftOnly);
        // The first back only ended the editing, so both screens are still on the stack.
        QCOMPARE(f->nav->count(), 2);
        // The right button then returns to the login screen, leaving one screen.
        QTest::mouseClick(screen->right_Button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->top<VTSignInViewController>(), kWaitMs);
        QCOMPARE(f->nav->count(), 1);
    }

    // The mobile form scrolls the edited field into view above the keyboard.
    void mobileFormScrolls()
    {
        auto *screen = openOnTop<TelResginViewController>();
        screen->beginEditing(screen->confirmField());
        QVERIFY(screen->isKeyboardShown());
        QCOMPARE(f->swipe->panType(), PanType::None);
        QScrollArea *area = screen->scrollView();
        // The field's rectangle is mapped into viewport coordinates. If it is not fully visible,
        // the failure message gives its y, its height and the viewport height.
        const QRect field(screen->confirmField()->mapTo(area->viewport(), QPoint(0, 0)),
                          screen->confirmField()->size());
        QVERIFY2(
            area->viewport()->rect().contains(field),
            qPrintable(QStringLiteral("%1 %2 %3").arg(field.y()).arg(field.height()).arg(area->viewport()->height())));
        // The scroll area must end above the on-screen keyboard's top edge.
        QVERIFY(area->geometry().bottom() < screen->keyboard()->y());

        // Dragging the form ends the editing.
        QWidget *form = screen->formView();
        // A 30-pixel downward drag on the form counts as dragging and ends the editing.
        QTest::mousePress(form, Qt::LeftButton, {}, QPoint(300, 10));
        QTest::mouseMove(form, QPoint(300, 40));
        QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(300, 40));
        QVERIFY(!screen->isEditing());
        QCOMPARE(f->swipe->panType(), PanType::LeftOnly);

        QTest::mouseClick(screen->right_Button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->top<VTSignInViewController>(), kWaitMs);
    }

    // The choice screen's phone button opens the mobile form titled "手机注册". After popping back,
    // its email button opens the e-mail form titled "邮箱注册".
    void choiceScreen()
    {
        f->show(new VTSignInViewController);
        auto *choice = new ResignViewController;
        f->nav->pushViewController(choice, false);
        QCOMPARE(choice->titleText(), QStringLiteral("注册"));
        QTest::mouseClick(choice->telButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->top<TelResginViewController>(), kWaitMs);
        QCOMPARE(f->top<TelResginViewController>()->titleText(), QStringLiteral("手机注册"));
        f->nav->popViewControllerAnimated(false);
        QTest::mouseClick(choice->emailButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->top<VTLoginViewViewController>(), kWaitMs);
        QCOMPARE(f->top<VTLoginViewViewController>()->titleText(), QStringLiteral("邮箱注册"));
    }
};

LUMENAR_TEST(TestRegistration)

#include "tst_registration.moc"
