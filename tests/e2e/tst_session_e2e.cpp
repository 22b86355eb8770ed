// The session token against the demo platform: logged in on the sign-in
// screen, the client opens membership and the booking history, and the
// platform's log marks those requests as having come with an
// "Authorization: Bearer" header; logged out from the menu, the same
// requests come without it.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/NoticeProbe.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "service/UserModel.h"
#include "accounts/VTSignInViewController.h"
#include "app/KVConfig.h"
#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "appointments/AdvisorHistoryViewController.h"
#include "appointments/WantAdvisorViewController.h"
#include "membership/VIPApplyViewController.h"
#include "platform/AlertView.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/CurrentSession.h"
#include "util/MessageView.h"
#include "widgets/ExpandableTableView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
const QString kAccount = QStringLiteral("13800138000");
const QString kPassword = QStringLiteral("demo123");
const QString kNick = QStringLiteral("鹿鸣车友");

// One line of the platform's log: "GET <path>[ m=<m> a=<a>] -> <status>[ bearer]".
struct LoggedRequest
{
    QString route;
    int status = 0;
    bool bearer = false;
};
} // namespace

class TestSessionE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;
    NoticeProbe m_notices;

    NavigationController *centre() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        return c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    }

    template <typename Screen>
    Screen *top() const
    {
        NavigationController *nav = centre();
        return nav && !nav->isTransitioning() ? qobject_cast<Screen *>(nav->topViewController()) : nullptr;
    }

    void settle() const
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(centre() && !centre()->isTransitioning(), kWaitMs);
    }

    void tapEntry(const QString &code)
    {
        const auto at = m_app->leftController()->indexPathOfCode(code);
        QVERIFY(at.section >= 0);
        ExpandableTableView *menu = m_app->leftController()->categoryTableView();
        if (at.row > 0 && !menu->isSectionOpen(at.section))
            menu->openSection(at.section, false);
        menu->tapRow(at.section, at.row);
    }

    QString accountTitle() const
    {
        const auto at = m_app->leftController()->indexPathOfCode(QStringLiteral("700"));
        return at.section < 0 ? QString() : m_app->leftController()->categoryTableView()->rowText(at.section, at.row);
    }

    // The platform's log so far, a request a line.
    QList<LoggedRequest> loggedRequests() const
    {
        static const QRegularExpression line(QStringLiteral("^GET (.+) -> (\\d{3})( bearer)?$"));
        QList<LoggedRequest> out;
        for (const QString &text : QString::fromUtf8(m_platform->errorOutput()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = line.match(text.trimmed());
            if (m.hasMatch())
                out.append({m.captured(1), m.captured(2).toInt(), m.hasCaptured(3)});
        }
        return out;
    }

    // The logged requests of the operation ("a=get_member_info") from the index on.
    QList<LoggedRequest> loggedFor(const QString &action, qsizetype from) const
    {
        const QList<LoggedRequest> all = loggedRequests();
        QList<LoggedRequest> out;
        for (qsizetype i = from; i < all.size(); ++i)
            if (all.at(i).route.endsWith(QLatin1Char(' ') + action))
                out.append(all.at(i));
        return out;
    }

    // The membership entry's member status, then the booking history from the
    // booking form; each waits for its line in the platform's log.
    void openMembershipAndHistory(bool loggedIn, qsizetype from)
    {
        settle();
        if (loggedIn) {
            tapEntry(QStringLiteral("600"));
            QTRY_VERIFY_WITH_TIMEOUT(top<VIPApplyViewController>(), kWaitMs);
        } else {
            // Logged out the entry asks for a login; the address is the one
            // the screens send, through the same request conduct.
            auto *status =
                new HttpRequest(NetURL::VantaGetVIPStatusWithId(KVConfig::getVantaID(), QStringLiteral("10001")), this);
            status->startAsynchronous();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!loggedFor(QStringLiteral("a=get_member_info"), from).isEmpty(), kWaitMs);

        settle();
        tapEntry(QStringLiteral("402"));
        QTRY_VERIFY_WITH_TIMEOUT(top<WantAdvisorViewController>(), kWaitMs);
        settle();
        QTest::mouseClick(top<WantAdvisorViewController>()->right_Button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(top<AdvisorHistoryViewController>(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!loggedFor(QStringLiteral("a=get_reserve_history"), from).isEmpty(), kWaitMs);
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("session.sqlite"))));
        m_platform->pointClientHere();
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
        m_notices.clear();
        m_notices.watch(m_app->messageView());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->leftController()->vipType(), 2, kWaitMs);
    }

    void cleanup()
    {
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void headerWhileLoggedInOnly()
    {
        // Logging in on the sign-in screen.
        settle();
        tapEntry(QStringLiteral("700"));
        QTRY_VERIFY_WITH_TIMEOUT(top<VTSignInViewController>(), kWaitMs);
        settle();
        VTSignInViewController *signIn = top<VTSignInViewController>();
        signIn->beginEditing(signIn->siEmailTextField());
        QTest::keyClicks(signIn->siEmailTextField(), kAccount);
        signIn->beginEditing(signIn->siPasswordTextField());
        QTest::keyClicks(signIn->siPasswordTextField(), kPassword);
        QTest::mouseClick(signIn->loginButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_notices.shown(QStringLiteral("登录成功")), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(accountTitle(), kNick + QStringLiteral("(注销)"), kWaitMs);
        const QString token = CurrentSession::userModel()->kvuser();
        QVERIFY(!token.isEmpty());

        const qsizetype loggedInFrom = loggedRequests().size();
        openMembershipAndHistory(true, loggedInFrom);
        for (const char *action : {"a=get_member_info", "a=get_reserve_history"}) {
            const QList<LoggedRequest> lines = loggedFor(QLatin1String(action), loggedInFrom);
            QVERIFY(!lines.isEmpty());
            for (const LoggedRequest &r : lines) {
                QVERIFY2(r.bearer, qPrintable(r.route));
                QCOMPARE(r.status, 200);
            }
        }
        // The platform took the token: the session is still there.
        QVERIFY(CurrentSession::userModel()->hadRegist());
        // The log never holds the token itself.
        QVERIFY(!QString::fromUtf8(m_platform->errorOutput()).contains(token));

        // Logging out from the menu.
        settle();
        tapEntry(QStringLiteral("700"));
        QTRY_COMPARE_WITH_TIMEOUT(AlertView::visibleAlerts().size(), 1, kWaitMs);
        AlertView::visibleAlerts().first()->clickButton(1);
        QTRY_COMPARE_WITH_TIMEOUT(accountTitle(), CurrentSession::userModel()->Login_Name(), kWaitMs);
        QVERIFY(!CurrentSession::userModel()->hadRegist());

        const qsizetype loggedOutFrom = loggedRequests().size();
        openMembershipAndHistory(false, loggedOutFrom);
        for (const char *action : {"a=get_member_info", "a=get_reserve_history"}) {
            const QList<LoggedRequest> lines = loggedFor(QLatin1String(action), loggedOutFrom);
            QVERIFY(!lines.isEmpty());
            for (const LoggedRequest &r : lines)
                QVERIFY2(!r.bearer, qPrintable(r.route));
        }
        // Nothing after the logout came with the header.
        const QList<LoggedRequest> all = loggedRequests();
        for (qsizetype i = loggedOutFrom; i < all.size(); ++i)
            QVERIFY2(!all.at(i).bearer, qPrintable(all.at(i).route));
    }
};

LUMENAR_TEST(TestSessionE2E)

#include "tst_session_e2e.moc"
