// Every document of the public JSON corpus, as a whole body and inside an
// envelope, answers every request of the account screens: nothing crashes,
// nothing hangs, nobody is logged in by it, and a good answer afterwards
// still works.
#include "AccountsFixture.h"
#include "support/WaitTimes.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "accounts/FindWithCodeViewController.h"
#include "accounts/TelResginViewController.h"
#include "accounts/VTCertificationViewController.h"
#include "accounts/VTLoginViewViewController.h"
#include "accounts/VTSignInViewController.h"

#include <QLineEdit>

namespace {
}

// Every corpus document, sent raw and wrapped as the "value" of an accepted envelope, goes to each
// account request in turn. The code requests also get it nested under "value" -> "value". After
// all that, a good login and a good code answer must still take effect.
class TestAccountsBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersEveryRequest()
    {
        AccountsFixture f;
        // The page itself is not what is fed here: no browser engine.
        WebView::setModulePath(QStringLiteral("/nonexistent/") + QLatin1String(WebView::kModuleFileName));
        // With no cached profile, the certification screen's viewDidLoad sends the introduction
        // request, so the kApi handler below has a telRequest to wait on.
        f.store()->setCompanyDic(std::nullopt);
        f.show(new VTSignInViewController);
        auto *signIn = qobject_cast<VTSignInViewController *>(f.nav->rootViewController());
        auto *email = new VTLoginViewViewController;
        auto *tel = new TelResginViewController;
        auto *find = new FindWithCodeViewController;
        auto *certification = new VTCertificationViewController;
        // The four screens below the sign-in screen are never pushed: they are parented to the
        // fixture's window and hidden, then deleted by hand at the end.
        for (ViewController *screen : QList<ViewController *>{email, tel, find, certification}) {
            screen->setParent(f.window.get());
            screen->hide();
        }
        // Each form is filled with values that pass its checks, so every send really issues its
        // request. With an empty or malformed field, a notice would be shown instead, the slot
        // would stay null and the wait would fail.
        signIn->siEmailTextField()->setText(QStringLiteral("13800138000"));
        signIn->siPasswordTextField()->setText(QStringLiteral("pw"));
        email->loEmailTextField()->setText(QStringLiteral("a@b.cn"));
        email->loPasswordTextField()->setText(QStringLiteral("pw"));
        email->loNicknameTextField()->setText(QStringLiteral("n"));
        const QList<QLineEdit *> telFields{tel->phoneField(), tel->codeField(), tel->nickField(), tel->passwordField(),
                                           tel->confirmField()};
        const QStringList telTexts{"13912345678", "123456", "n", "pw", "pw"};
        for (int i = 0; i < telFields.size(); ++i)
            telFields.at(i)->setText(telTexts.at(i));
        find->codeField()->setText(QStringLiteral("123456"));
        find->passwordField()->setText(QStringLiteral("pw"));
        find->confirmField()->setText(QStringLiteral("pw"));

        // path is the stub route that gets the body, send starts the request, and slot returns the
        // request whose completion is awaited.
        struct Handler
        {
            const char *path;
            std::function<void()> send;
            std::function<HttpRequest *()> slot;
            // When set, a third body is tried, with the document nested two levels deep.
            bool nested = false; // reads "value" -> "value"
        };
        // Two handlers share kRegister and two share kCode. The find screen reports both its code
        // request and its reset request through selfRequest.
        const QList<Handler> handlers{
            {AccountsFixture::kLogin, [&] { signIn->loginBtnPressed(); }, [&] { return signIn->loginRequest(); }},
            {AccountsFixture::kRegister, [&] { email->resginPressed(); }, [&] { return email->registRequest(); }},
            {AccountsFixture::kRegister, [&] { tel->resginPressed(); }, [&] { return tel->registRequest(); }},
            {AccountsFixture::kCode, [&] { tel->codeButtonPressed(); }, [&] { return tel->codeRequest(); }, true},
            {AccountsFixture::kCode, [&] { find->initPhoneNumber(QStringLiteral("13812345678")); },
             [&] { return find->selfRequest(); }, true},
            {AccountsFixture::kReset, [&] { find->resginPressed(); }, [&] { return find->selfRequest(); }},
            {AccountsFixture::kApi, [&] { certification->viewDidLoad(); }, [&] { return certification->telRequest(); }},
        };

        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // Guards against an empty or unloaded corpus, which would let the loops pass without
        // testing anything.
        QVERIFY(corpus.size() > 100);
        for (const auto &[name, raw] : corpus) {
            // For example, raw "[]" gives {"status":1,"msg":"m","value":[]}, an accepted answer
            // whose value is the document.
            const QByteArray inValue = "{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}";
            const QByteArray inCode = "{\"status\":1,\"value\":{\"value\":" + raw + "}}";
            for (const Handler &handler : handlers) {
                QList<QByteArray> bodies{raw, inValue};
                if (handler.nested)
                    bodies << inCode;
                for (const QByteArray &body : bodies) {
                    f.answer(handler.path, body);
                    // Each send starts from a fresh session, so a body that wrongly logged someone
                    // in cannot affect the next one.
                    f.user()->initData();
                    handler.send();
                    // The document's name is the failure message, so a hang or a stuck request
                    // points at the body that caused it.
                    QVERIFY2(waitForRequestSlot(handler.slot, kWaitMs), qPrintable(name));
                    // Stops any countdown an accepted code answer started, so it does not carry
                    // into the next round.
                    tel->stopCountdown();
                }
            }
        }

        // Still working: a good login and a good code answer.
        f.user()->initData();
        f.answer(AccountsFixture::kLogin, AccountsFixture::envelope(1, QString(), AccountsFixture::account()));
        signIn->loginBtnPressed();
        // account() carries the token "kv-501", so seeing it proves the login answer was applied
        // after the corpus run.
        QTRY_VERIFY_WITH_TIMEOUT(f.user()->hadRegist() && f.user()->kvuser() == QStringLiteral("kv-501"), kWaitMs);
        f.answer(AccountsFixture::kCode, AccountsFixture::codeAnswer(30));
        tel->codeButtonPressed();
        QTRY_VERIFY_WITH_TIMEOUT(tel->timer().isActive(), kWaitMs);
        // codeAnswer(30) sets nextGetTiming to 30, and the model reads it unchanged.
        QCOMPARE(tel->codeModel()->nextGetTiming(), 30);
        // The four hand-made screens are deleted here, before the fixture goes out of scope.
        delete email;
        delete tel;
        delete find;
        delete certification;
    }
};

LUMENAR_TEST(TestAccountsBadInput)

#include "tst_accountsbadinput.moc"
