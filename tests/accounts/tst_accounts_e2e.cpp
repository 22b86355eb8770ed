// The account screens against the demo platform, from the menu: registering
// with a mobile number and an SMS code, logging out from the menu, logging in
// again; the menu's account entry follows. Afterwards no file of the app home
// and no log line holds the password, its digest or the code.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/NoticeProbe.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "accounts/ResignViewController.h"
#include "accounts/TelResginViewController.h"
#include "service/UserModel.h"
#include "accounts/VTSignInViewController.h"
#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/PhoneWindow.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "platform/AlertView.h"
#include "platform/NotificationCenter.h"
#include "service/CurrentSession.h"
#include "util/MessageView.h"
#include "widgets/ExpandableTableView.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The phone number is typed both as the registration number and as the login name. The test later
// checks that the session's userName equals it.
const QString kPhone = QStringLiteral("13955501234");
const QString kPassword = QStringLiteral("Lm-e2e-Pass7");
// init hands this value to the demo platform through --sms-code, so it is the code the platform
// accepts at registration. secrets() also lists it, so it must never be found in the app home or
// in the log.
const QString kCode = QStringLiteral("480913");
const QString kNick = QStringLiteral("鹿鸣新车友");

// Every message that reaches keepLog while it is installed ends up here. init clears it before
// installing the handler, so each test sees only its own run.
QStringList g_log;
// Keeps the handler that was active before init, so keepLog can forward to it and cleanup can put
// it back.
QtMessageHandler g_previous = nullptr;

// Records the message and then passes it on, so the usual console output still appears while the
// test collects lines.
void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_log.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

// Each test slot gets a fresh home, demo platform process and app from init. cleanup destroys them
// again, app first and home last.
class TestAccountsE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;
    // Watches the app's message view. It is cleared after launch and again before the login, so a
    // notice from an earlier step can't satisfy a later check.
    NoticeProbe m_notices;

    // Returns null when there is no swipe controller yet or its root is not a
    // NavigationController. Callers then see "no screen" instead of crashing.
    NavigationController *centre() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        return c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    }

    // Returns null while the navigation controller is transitioning. A QTRY loop therefore keeps
    // polling until the push has finished, rather than accepting a half-shown screen.
    template <typename Screen>
    Screen *top() const
    {
        NavigationController *nav = centre();
        return nav && !nav->isTransitioning() ? qobject_cast<Screen *>(nav->topViewController()) : nullptr;
    }

    ExpandableTableView *menu() const { return m_app->leftController()->categoryTableView(); }

    // Gives an empty string when the menu has no row with code "700" (negative section), so a
    // comparison fails instead of reading a bad row.
    QString accountTitle() const
    {
        const auto at = m_app->leftController()->indexPathOfCode(QStringLiteral("700"));
        return at.section < 0 ? QString() : menu()->rowText(at.section, at.row);
    }

    void tapAccountEntry() { tapEntry(QStringLiteral("700")); }

    // Row 0 is tapped as it stands. A deeper row is only reachable once its section is open, so
    // the section is opened first when it is closed.
    void tapEntry(const QString &code)
    {
        const auto at = m_app->leftController()->indexPathOfCode(code);
        QVERIFY(at.section >= 0);
        if (at.row > 0 && !menu()->isSectionOpen(at.section))
            menu()->openSection(at.section, false);
        menu()->tapRow(at.section, at.row);
    }

    // Lists the password, its MD5 digest in hex, and the code. toHex gives lowercase, so an
    // uppercase copy covers digests written in capitals.
    static QStringList secrets()
    {
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(kPassword.toUtf8(), QCryptographicHash::Md5).toHex());
        return {kPassword, digest, digest.toUpper(), kCode};
    }

private Q_SLOTS:
    // Order matters here. The platform must be running and the client pointed at it before the app
    // is created. The log handler goes in before launch so that launch messages are captured too.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        // Port 0 lets the platform pick a free port. The database lives in the temporary
        // directory, so no account survives from one run to the next.
        QVERIFY(m_platform->start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                   DemoProcess::sampleDataDir(), QStringLiteral("--db"),
                                   m_dir.filePath(QStringLiteral("accounts.sqlite")), QStringLiteral("--sms-code"),
                                   kCode}));
        m_platform->pointClientHere();
        g_log.clear();
        g_previous = qInstallMessageHandler(&keepLog);
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
        m_notices.clear();
        m_notices.watch(m_app->messageView());
        // Menu taps are only reliable once the swipe controller exists and has stopped sliding.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);
    }

    void cleanup()
    {
        // The handler is restored first, so messages written while the app shuts down go to the
        // previous handler and not into g_log.
        qInstallMessageHandler(g_previous);
        g_previous = nullptr;
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void registerLogOutLogIn()
    {
        // A fresh home starts logged out, so the account entry reads the login title.
        QCOMPARE(accountTitle(), QStringLiteral("登录"));

        // The VIP entry asks a logged-out user to log in first, on the login screen.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->leftController()->vipType(), 2, kWaitMs);
        tapEntry(QStringLiteral("600"));
        QTRY_VERIFY_WITH_TIMEOUT(top<VTSignInViewController>(), kWaitMs);
        QVERIFY(m_notices.shown(QStringLiteral("要先登录才能申请会员！")));
        // The menu slides closed after the push. Tapping again before it settles could be lost.
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);

        // The account entry opens the login screen; from there the mobile registration.
        tapAccountEntry();
        QTRY_VERIFY_WITH_TIMEOUT(top<VTSignInViewController>() && !m_app->swipeViewController()->isSliding(), kWaitMs);
        QTest::mouseClick(top<VTSignInViewController>()->registerButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(top<ResignViewController>(), kWaitMs);
        QTest::mouseClick(top<ResignViewController>()->telButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(top<TelResginViewController>(), kWaitMs);
        TelResginViewController *tel = top<TelResginViewController>();
        tel->phoneField()->setText(kPhone);
        QTest::mouseClick(tel->codeBtn(), Qt::LeftButton);
        // The code model only exists once the platform has answered. Its 60-second wait and the
        // running timer show the resend countdown has started.
        QTRY_VERIFY_WITH_TIMEOUT(tel->codeModel().has_value(), kWaitMs);
        QCOMPARE(tel->codeModel()->nextGetTiming(), 60);
        QVERIFY(m_notices.shown(QStringLiteral("验证码已发送，请注意查收")));
        QVERIFY(tel->timer().isActive());
        tel->codeField()->setText(kCode);
        tel->nickField()->setText(kNick);
        tel->passwordField()->setText(kPassword);
        tel->confirmField()->setText(kPassword);
        QTest::mouseClick(tel->registerButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_notices.shown(QStringLiteral("注册成功")), kWaitMs);
        // After registering, the account entry shows the nickname followed by the logout suffix.
        QTRY_COMPARE_WITH_TIMEOUT(accountTitle(), kNick + QStringLiteral("(注销)"), kWaitMs);
        QVERIFY(CurrentSession::userModel()->hadRegist());
        QCOMPARE(CurrentSession::userModel()->userName(), kPhone);

        // Logging out from the menu: the confirmation, then the login screen.
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);
        tapAccountEntry();
        // Exactly one alert must be visible, so the confirmation can't be confused with a leftover
        // one.
        QTRY_COMPARE_WITH_TIMEOUT(AlertView::visibleAlerts().size(), 1, kWaitMs);
        AlertView *confirm = AlertView::visibleAlerts().first();
        QCOMPARE(confirm->title(), kNick);
        QCOMPARE(confirm->message(), QStringLiteral("你确定要注销登录吗？"));
        // Button index 1 is the one that confirms the logout. The checks below show the session is
        // then dropped.
        confirm->clickButton(1);
        QTRY_COMPARE_WITH_TIMEOUT(accountTitle(), QStringLiteral("登录"), kWaitMs);
        QVERIFY(!CurrentSession::userModel()->hadRegist());
        QTRY_VERIFY_WITH_TIMEOUT(top<VTSignInViewController>() && !m_app->swipeViewController()->isSliding(), kWaitMs);

        // Logging in again with the number and the password.
        VTSignInViewController *signIn = top<VTSignInViewController>();
        // Each field is put into editing before typing, the same order a user's focus change would
        // follow.
        signIn->beginEditing(signIn->siEmailTextField());
        QTest::keyClicks(signIn->siEmailTextField(), kPhone);
        signIn->beginEditing(signIn->siPasswordTextField());
        QTest::keyClicks(signIn->siPasswordTextField(), kPassword);
        m_notices.clear();
        QTest::mouseClick(signIn->loginButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_notices.shown(QStringLiteral("登录成功")), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(accountTitle(), kNick + QStringLiteral("(注销)"), kWaitMs);
        QCOMPARE(CurrentSession::userModel()->userNick(), kNick);
        QVERIFY(!CurrentSession::userModel()->kvuser().isEmpty());

        // Nothing of the secrets in any file of the home or in the log.
        int files = 0;
        // Hidden and system files and all subdirectories are read, so a secret can't escape notice
        // in a dot-file.
        for (QDirIterator it(m_home->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray bytes = file.readAll();
            ++files;
            for (const QString &secret : secrets()) {
                QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(path + QStringLiteral(": ") + secret));
                // The percent-encoded form is checked as well, because form bodies and URLs would
                // carry the secret that way.
                QVERIFY2(!bytes.contains(QUrl::toPercentEncoding(secret)), qPrintable(path));
            }
        }
        // The session file, the preferences, the device identifier at least.
        QVERIFY(files >= 3);
        QVERIFY(!g_log.isEmpty());
        // A request line for login.do must be present. This proves logging was active, so the
        // secret scan below is not passing on an empty log.
        QVERIFY(!g_log.filter(QStringLiteral("requesturl = ")).filter(QStringLiteral("login.do")).isEmpty());
        for (const QString &line : std::as_const(g_log))
            for (const QString &secret : secrets())
                QVERIFY2(!line.contains(secret) && !line.contains(QString::fromLatin1(QUrl::toPercentEncoding(secret))),
                         qPrintable(line));
    }
};

LUMENAR_TEST(TestAccountsE2E)

#include "tst_accounts_e2e.moc"
