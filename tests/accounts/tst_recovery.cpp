// Password recovery and the certification page against a stub: the number
// check, the code request and its masked line, the re-request, the password
// change and its answers; the certification page with and without a cached
// profile.
#include "AccountsFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include "accounts/CertificationBadge.h"
#include "accounts/FindPassWordViewController.h"
#include "accounts/FindWithCodeViewController.h"
#include "accounts/VTCertificationViewController.h"
#include "accounts/VTSignInViewController.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "widgets/ActivityIndicatorView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kRecoveryPhone = QStringLiteral("13812345678");
} // namespace

class TestPasswordRecovery : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccountsFixture> f;

    FindPassWordViewController *openNumberEntry()
    {
        f->show(new VTSignInViewController);
        auto *entry = new FindPassWordViewController;
        f->nav->pushViewController(entry, false);
        return entry;
    }

    // The code screen after a code answer.
    FindWithCodeViewController *openCodeScreen(const QByteArray &codeBody)
    {
        f->answer(AccountsFixture::kCode, codeBody);
        FindPassWordViewController *entry = openNumberEntry();
        entry->textField()->setText(kRecoveryPhone);
        entry->NextBtnAction();
        auto *screen = qobject_cast<FindWithCodeViewController *>(f->nav->topViewController());
        if (screen)
            QTest::qWaitFor([screen] { return screen->selfRequest()->isFinished(); }, kWaitMs);
        // The code answer's notice goes before the next one is watched for.
        QTest::qWaitFor([this] { return !f->notice->isVisible(); }, kWaitMs);
        f->notices.clear();
        return screen;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<AccountsFixture>(); }
    void cleanup() { f.reset(); }

    void numberChecks_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("notice");
        QTest::newRow("empty") << ""
                               << "请输入手机号码！";
        QTest::newRow("malformed") << "1381234567x"
                                   << "您输入的手机号码格式不对！";
    }

    void numberChecks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, notice);
        FindPassWordViewController *entry = openNumberEntry();
        QCOMPARE(entry->titleText(), QStringLiteral("找回密码"));
        entry->textField()->setText(phone);
        entry->NextBtnAction();
        QCOMPARE(f->notices.texts(), QStringList{notice});
        QCOMPARE(f->nav->count(), 2);
    }

    // The field is focused as soon as the screen shows, with the number pad.
    void numberFieldFocused()
    {
        FindPassWordViewController *entry = openNumberEntry();
        QTRY_VERIFY_WITH_TIMEOUT(entry->isEditing(), kWaitMs);
        QCOMPARE(entry->editingField(), entry->textField());
        QVERIFY(entry->isKeyboardShown());
    }

    // An accepted number: the code is asked for "FindPassword" at once, and
    // the line shows the number with its middle four digits masked.
    void codeSent()
    {
        FindWithCodeViewController *screen = openCodeScreen(AccountsFixture::canned(QStringLiteral("code_sent.json")));
        QVERIFY(screen);
        QCOMPARE(screen->phoneNumaber(), kRecoveryPhone);
        const auto pieces = f->lastPieces(AccountsFixture::kCode);
        QVERIFY(pieces.contains(qMakePair(QStringLiteral("capchaType"), QStringLiteral("FindPassword"))));
        QVERIFY(pieces.contains(qMakePair(QStringLiteral("phone"), kRecoveryPhone)));
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("验证码短信已发送到手机138****5678"));
        QVERIFY(screen->againButton()->isHidden());
        QVERIFY(screen->codeModel().has_value());
        QCOMPARE(screen->codeModel()->nextGetTiming(), 60);
        QCOMPARE(screen->codeModel()->leftTimes(), 9);
        QCOMPARE(FindWithCodeViewController::sentLine(QStringLiteral("13900001111")),
                 QStringLiteral("验证码短信已发送到手机139****1111"));
    }

    void codeNotSent_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("refused") << AccountsFixture::envelope(0, QStringLiteral("该手机号尚未注册")) << true
                                 << QStringList{QStringLiteral("该手机号尚未注册")};
        QTest::newRow("failure") << QByteArray() << false << QStringList{};
    }

    // Refused or failed: the message, "验证码发送失败" and the re-request
    // button, which asks again.
    void codeNotSent()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, up);
        QFETCH(QStringList, notices);
        f->answer(AccountsFixture::kCode, body);
        if (!up)
            f->stub.stop();
        FindPassWordViewController *entry = openNumberEntry();
        entry->textField()->setText(kRecoveryPhone);
        entry->NextBtnAction();
        auto *screen = qobject_cast<FindWithCodeViewController *>(f->nav->topViewController());
        QVERIFY(screen);
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("正在获取验证码..."));
        QTRY_VERIFY_WITH_TIMEOUT(screen->selfRequest()->isFinished(), kWaitMs);
        QCOMPARE(f->notices.texts(), notices);
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("验证码发送失败"));
        QVERIFY(!screen->againButton()->isHidden());
        if (!up)
            return;
        f->answer(AccountsFixture::kCode, AccountsFixture::codeAnswer(60, kRecoveryPhone));
        QTest::mouseClick(screen->againButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->statusLabel()->text(), QStringLiteral("验证码短信已发送到手机138****5678"),
                                  kWaitMs);
        QVERIFY(screen->againButton()->isHidden());
        QCOMPARE(f->count(AccountsFixture::kCode), 2);
    }

    void setChecks_data()
    {
        QTest::addColumn<QStringList>("fields"); // code, password, confirmation
        QTest::addColumn<QString>("notice");
        QTest::newRow("nothing") << QStringList{"", "", ""} << "请输入验证码！";
        QTest::newRow("no password") << QStringList{"123456", "", "x"} << "请输入密码！";
        QTest::newRow("differs") << QStringList{"123456", "a", "b"} << "确认密码和密码不一致！";
    }

    void setChecks()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, notice);
        FindWithCodeViewController *screen = openCodeScreen(AccountsFixture::codeAnswer(60, kRecoveryPhone));
        screen->codeField()->setText(fields.at(0));
        screen->passwordField()->setText(fields.at(1));
        screen->confirmField()->setText(fields.at(2));
        screen->resginPressed();
        QCOMPARE(f->notices.texts(), QStringList{notice});
        QCOMPARE(f->count(AccountsFixture::kReset), 0);
    }

    // Accepted: "更改密码成功！" and back to the login screen, the session
    // untouched. Refused: the message and the screen stays. Not parsed or
    // failed: "更改密码失败！".
    void change_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("back");
        QTest::newRow("accepted") << AccountsFixture::envelope(1, QStringLiteral("密码修改成功")) << true
                                  << "更改密码成功！" << true;
        QTest::newRow("refused") << AccountsFixture::envelope(0, QStringLiteral("验证码错误或已过期")) << true
                                 << "验证码错误或已过期" << false;
        QTest::newRow("not parsed") << QByteArray("{") << true << "更改密码失败！" << false;
        QTest::newRow("failure") << QByteArray() << false << "更改密码失败！" << false;
    }

    void change()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, up);
        QFETCH(QString, notice);
        QFETCH(bool, back);
        FindWithCodeViewController *screen = openCodeScreen(AccountsFixture::codeAnswer(60, kRecoveryPhone));
        QTRY_VERIFY_WITH_TIMEOUT(!f->nav->isTransitioning(), kWaitMs);
        f->answer(AccountsFixture::kReset, body);
        if (!up)
            f->stub.stop();
        screen->codeField()->setText(QStringLiteral("123456"));
        screen->passwordField()->setText(QStringLiteral("new pw"));
        screen->confirmField()->setText(QStringLiteral("new pw"));
        QTest::mouseClick(screen->setButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->notices.shown(notice), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(f->nav->count(), back ? 1 : 3, kWaitMs);
        QVERIFY(!f->user()->hadRegist());
        QCOMPARE(f->loginPosts, 0);
        if (up) {
            const auto pieces = f->lastPieces(AccountsFixture::kReset);
            QCOMPARE(pieces.last(), qMakePair(QStringLiteral("capcha"), QStringLiteral("123456")));
            QVERIFY(pieces.contains(qMakePair(QStringLiteral("password"), QStringLiteral("new pw"))));
        }
    }
};

LUMENAR_TEST(TestPasswordRecovery)

class TestCertification : public QObject
{
    Q_OBJECT
    std::unique_ptr<AccountsFixture> f;

    static QByteArray page() { return QByteArray("<html><body><p>认证信息</p></body></html>"); }

    void servePage()
    {
        StubServer::Reply reply;
        reply.body = page();
        reply.header("Content-Type", "text/html; charset=utf-8");
        f->stub.route(QString::fromLatin1(AccountsFixture::kCertification), reply);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<AccountsFixture>();
        // The browser engine crashes now and then while starting on a loaded
        // machine; the address the page is loaded from is what is checked
        // here, without the engine (the tour shows the page itself).
        WebView::setModulePath(QStringLiteral("/nonexistent/") + QLatin1String(WebView::kModuleFileName));
    }
    void cleanup() { f.reset(); }

    // A cached profile: no introduction request, the page of its "docidcn".
    void cachedProfile()
    {
        servePage();
        f->store()->setCompanyDic(QJsonObject{{QStringLiteral("docidcn"), QStringLiteral("LMQC-1")}});
        auto *screen = f->show(new VTCertificationViewController);
        QCOMPARE(screen->titleText(), QStringLiteral("企业认证"));
        QVERIFY(screen->badge()->isVisible());
        QVERIFY(screen->badge()->x() > screen->titleLabel()->x() + screen->titleLabel()->width() / 2);
        QVERIFY(!screen->telRequest());
        QCOMPARE(screen->telPromotionDictionary().value(QStringLiteral("docidcn")).toString(),
                 QStringLiteral("LMQC-1"));
        QCOMPARE(screen->loadedUrl().toString(QUrl::FullyEncoded),
                 QStringLiteral("http://127.0.0.1:%1/dataModuleApiByDocIden.do?dociden=LMQC-1").arg(f->stub.port()));
        QVERIFY(f->notices.shown(VTCertificationViewController::kNoPageNotice));
        QCOMPARE(f->count(AccountsFixture::kApi), 0);
    }

    // Opened from the menu, the page is titled with the session's
    // Category_Name, never with the entry's name, even when it is empty.
    void titleIsCategoryName_data()
    {
        QTest::addColumn<QString>("categoryName");
        QTest::newRow("module title") << QStringLiteral("企业认证");
        QTest::newRow("other title") << QStringLiteral("资质认证");
        QTest::newRow("empty") << QString();
    }

    void titleIsCategoryName()
    {
        QFETCH(QString, categoryName);
        servePage();
        f->store()->setCompanyDic(QJsonObject{{QStringLiteral("docidcn"), QStringLiteral("LMQC-1")}});
        f->user()->setCategory_Name(categoryName);
        std::unique_ptr<ViewController> made(
            ModuleScreens::create(ModuleCode::Certification, QStringLiteral("菜单名")));
        auto *screen = qobject_cast<VTCertificationViewController *>(made.get());
        QVERIFY(screen);
        QCOMPARE(screen->titleText(), categoryName);
    }

    // No profile: the introduction is asked for; its "docidcn" picks the
    // page, and an answer without one loads the page of the empty identifier.
    void profileRequested_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("dociden");
        QTest::newRow("profile") << AccountsFixture::canned(QStringLiteral("introduction.json")) << "LMQC-2";
        QTest::newRow("null value") << QByteArray("{\"status\":1,\"value\":null}") << "";
        QTest::newRow("not json") << QByteArray("x") << "";
    }

    void profileRequested()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, dociden);
        servePage();
        f->store()->setCompanyDic(std::nullopt);
        f->answer(AccountsFixture::kApi, body);
        auto *screen = f->show(new VTCertificationViewController);
        QVERIFY(screen->telRequest());
        QVERIFY(screen->telRequest()->url().toString().contains(QStringLiteral("a=intro&vantaid=1024")));
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loadedUrl().isEmpty(), kWaitMs);
        QCOMPARE(QUrlQuery(screen->loadedUrl()).queryItemValue(QStringLiteral("dociden")), dociden);
    }

    // No profile and the introduction failing: no page, no spinner.
    void introductionFails()
    {
        f->store()->setCompanyDic(QJsonObject());
        f->stub.stop();
        auto *screen = f->show(new VTCertificationViewController);
        QTRY_VERIFY_WITH_TIMEOUT(screen->telRequest()->isFinished(), kWaitMs);
        QTest::qWait(50);
        QVERIFY(screen->loadedUrl().isEmpty());
        QCOMPARE(f->count(AccountsFixture::kCertification), 0);
        QVERIFY(!screen->waitAIView()->isAnimating());
        // Only the missing engine is told; the failed request shows nothing.
        QCOMPARE(f->notices.texts(), QStringList{VTCertificationViewController::kNoPageNotice});
    }
};

LUMENAR_TEST(TestCertification)

#include "tst_recovery.moc"
