// A session token the platform refuses on a request of the user's own (the
// member status here) logs the session out exactly as the menu's logout
// does and offers the sign-in screen; the same answer to a request that does
// not name the user changes nothing.
#include "app/ShellFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include "app/ReruLeft_ViewController.h"
#include "membership/MembershipModule.h"
#include "membership/VTVIPViewController.h"
#include "platform/NotificationCenter.h"
#include "widgets/ExpandableTableView.h"

#include <QTest>

namespace {
constexpr int kRefusedVipSection = 1;
constexpr int kAccountSection = 2;
const QByteArray kLoginFirst = R"({"status":0,"msg":"请先登录","value":""})";
} // namespace

class TestRefusedSession : public QObject
{
    Q_OBJECT
    std::unique_ptr<ShellFixture> f;

    ReruLeft_ViewController *menu() const { return f->delegate->leftController(); }
    QString accountTitle() const { return menu()->categoryTableView()->rowText(kAccountSection, 0); }

    void logIn()
    {
        f->user()->setUserId(QStringLiteral("10001"));
        f->user()->setKvuser(QStringLiteral("token-10001"));
        f->user()->setUserNick(QStringLiteral("鹿鸣车友"));
        f->user()->setHadRegist(true);
        f->user()->saveData();
        NotificationCenter::instance().post(QStringLiteral("loginSuccess"));
    }

    static StubServer::Reply answer(int httpStatus, const QByteArray &body)
    {
        StubServer::Reply reply = ShellFixture::json("");
        reply.status = httpStatus;
        reply.body = body;
        return reply;
    }

    // The member status requests sent so far, with the token they carried.
    QList<QByteArray> statusTokens() const
    {
        QList<QByteArray> tokens;
        for (const StubServer::Request &r : f->stub.requests())
            if (r.target.contains("a=get_member_info"))
                tokens << r.header("Authorization");
        return tokens;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ShellFixture>();
        MembershipModule::registerModule();
        f->writeMenu({ShellFixture::entry("100", 1), ShellFixture::entry("600", 1, "会员中心"),
                      ShellFixture::entry("700", 1, "登录")});
        f->launch();
        QTRY_VERIFY_WITH_TIMEOUT(!f->delegate->swipeViewController()->isSliding(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(menu()->vipType(), 2, kWaitMs);
        logIn();
        QCOMPARE(accountTitle(), QStringLiteral("鹿鸣车友(注销)"));
        QCOMPARE(f->centre(), QStringLiteral("code100:名100"));
    }

    void cleanup() { f.reset(); }

    void fromTheMenusVipEntry_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("loggedOut");
        QTest::newRow("401") << 401 << kLoginFirst << true;
        QTest::newRow("status 0 with 请先登录") << 200 << kLoginFirst << true;
        QTest::newRow("status 0, another message") << 200 << QByteArray(R"({"status":0,"msg":"用户不存在"})") << false;
        QTest::newRow("500") << 500 << kLoginFirst << false;
    }

    void fromTheMenusVipEntry()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(bool, loggedOut);
        f->stub.route(QStringLiteral("/api.php"), QStringLiteral("a=get_member_info"), answer(httpStatus, body));
        menu()->didSelectRow(kRefusedVipSection, 0);
        QTRY_COMPARE_WITH_TIMEOUT(statusTokens().size(), 1, kWaitMs);
        QCOMPARE(statusTokens().first(), QByteArray("Bearer token-10001"));
        // No application stored: the invitation, unless the session ended.
        QTRY_COMPARE_WITH_TIMEOUT(f->centre(), QLatin1String(loggedOut ? "signin" : "VIPApplyViewController"), kWaitMs);

        QCOMPARE(f->user()->hadRegist(), !loggedOut);
        QCOMPARE(f->user()->kvuser().isEmpty(), loggedOut);
        const UserModel saved; // the session file
        QCOMPARE(saved.kvuser().isEmpty(), loggedOut);
        QCOMPARE(saved.userId().isEmpty(), loggedOut);
        if (!loggedOut) {
            QCOMPARE(accountTitle(), QStringLiteral("鹿鸣车友(注销)"));
            QCOMPARE(menu()->currentIndexPath(), (ReruLeft_ViewController::IndexPath{kRefusedVipSection, 0}));
            return;
        }
        // As the menu's logout: the login title, the sign-in screen, its entry lit.
        QCOMPARE(accountTitle(), f->user()->Login_Name());
        QCOMPARE(f->delegate->swipeViewController()->panType(), PanType::LeftOnly);
        QCOMPARE(f->store()->typeTlogin(), 0);
        QCOMPARE(menu()->currentIndexPath(), (ReruLeft_ViewController::IndexPath{kAccountSection, 0}));
        QCOMPARE(menu()->categoryTableView()->selectedSection(), kAccountSection);

        // Logged out, the VIP entry asks for a login and sends nothing.
        menu()->didSelectRow(kRefusedVipSection, 0);
        QCOMPARE(f->centre(), QStringLiteral("signin"));
        QCOMPARE(statusTokens().size(), 1);
    }

    // The application form's own status request: the same single place.
    void fromTheApplicationForm()
    {
        f->stub.route(QStringLiteral("/api.php"), QStringLiteral("a=get_member_info"), answer(401, kLoginFirst));
        auto *form = new VTVIPViewController(false);
        f->delegate->swipeViewController()->setRootViewController(new NavigationController(form));
        form->loadViewIfNeeded();
        QTRY_VERIFY_WITH_TIMEOUT(f->centre() == QLatin1String("signin"), kWaitMs);
        QCOMPARE(statusTokens(), QList<QByteArray>{"Bearer token-10001"});
        QVERIFY(!f->user()->hadRegist());
        QCOMPARE(accountTitle(), f->user()->Login_Name());
    }

    // The VIP type does not name the user: its 401 leaves the session alone.
    void requestOfNoUserChangesNothing()
    {
        f->stub.route(QStringLiteral("/api.php"), QStringLiteral("get_reru_vip_type"), answer(401, kLoginFirst));
        const int before = f->stub.countFor(QStringLiteral("/api.php"));
        menu()->sendVIPTypeRequest();
        QTRY_COMPARE_WITH_TIMEOUT(menu()->vipType(), 0, kWaitMs);
        QVERIFY(f->stub.countFor(QStringLiteral("/api.php")) > before);
        QCOMPARE(f->stub.requests().last().header("Authorization"), QByteArray("Bearer token-10001"));
        QVERIFY(f->user()->hadRegist());
        QCOMPARE(accountTitle(), QStringLiteral("鹿鸣车友(注销)"));
        QCOMPARE(f->centre(), QStringLiteral("code100:名100"));
    }
};

LUMENAR_TEST(TestRefusedSession)

#include "tst_sessionrefused.moc"
