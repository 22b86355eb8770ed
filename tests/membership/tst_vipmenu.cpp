// The menu's VIP entry landing on the membership screens: the card of a
// card-only programme, and for programmes by application the sign-in request
// followed, once logged in, by the invitation or the status screen.
#include "MembershipFixture.h"
#include "support/WaitTimes.h"
#include "app/ShellFixture.h"
#include "support/NoticeProbe.h"
#include "support/TestRegistry.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/ReruLeft_ViewController.h"
#include "membership/MembershipModule.h"
#include "membership/VIPApplyViewController.h"
#include "membership/VIPCardView.h"
#include "membership/VIPCardViewController.h"
#include "membership/VIPInfoViewController.h"
#include "platform/NotificationCenter.h"
#include "util/MessageView.h"

#include <QTest>

namespace {
// Row section of the VIP entry in the menu. Selection uses it with row 0, and the login test
// expects the menu's current index path to be exactly {kVipSection, 0}.
constexpr int kVipSection = 1;
} // namespace

// Every test runs against a fresh ShellFixture, built in init and dropped in cleanup. The helpers
// below are only valid between those two calls.
class TestVIPMenuFlow : public QObject
{
    Q_OBJECT
    std::unique_ptr<ShellFixture> f;

    ReruLeft_ViewController *menu() const { return f->delegate->leftController(); }

    // Goes from the swipe controller to its root navigation controller, then to that controller's
    // root screen. It returns null if any step is missing, so the QTRY polls can call it before
    // the screen exists.
    ViewController *centre() const
    {
        RSwipeViewController *c = f->delegate->swipeViewController();
        auto *nav = c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
        return nav ? nav->rootViewController() : nullptr;
    }

    // Sets the id, token, nick and registered flag on the in-memory user only. Tests call it
    // before posting loginSuccess or before the menu reloads, so the flow sees a logged-in user.
    void logIn()
    {
        f->user()->setUserId(QStringLiteral("10001"));
        f->user()->setKvuser(QStringLiteral("token-10001"));
        f->user()->setUserNick(QStringLiteral("鹿鸣车友"));
        f->user()->setHadRegist(true);
    }

private Q_SLOTS:
    // Order matters here. The membership module is registered and the menu written before launch,
    // so the shell builds its menu and screens from them. The test then waits until sliding has
    // stopped and the menu has settled on VIP type 2, which every test starts from.
    void init()
    {
        f = std::make_unique<ShellFixture>();
        // The stand-ins for the other modules stay; the membership screens are real.
        MembershipModule::registerModule();
        // Three entries: code 100 without a title, 600 titled 会员中心 (the VIP entry), and 700 titled
        // 登录.
        f->writeMenu({ShellFixture::entry("100", 1), ShellFixture::entry("600", 1, "会员中心"),
                      ShellFixture::entry("700", 1, "登录")});
        f->launch();
        QTRY_VERIFY_WITH_TIMEOUT(!f->delegate->swipeViewController()->isSliding(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(menu()->vipType(), 2, kWaitMs);
    }

    // Destroying the fixture here means each test's init builds a new shell, with no screens or
    // stub routes carried over.
    void cleanup() { f.reset(); }

    // With type 1, selecting the entry opens the card straight away, without asking for a login.
    // The title comes from the entry's 会员中心, and the swipe controller then pans to the left only.
    void cardOnlyProgramme()
    {
        menu()->setVipType(1);
        menu()->didSelectRow(kVipSection, 0);
        auto *card = qobject_cast<VIPCardViewController *>(centre());
        QVERIFY(card);
        QCOMPARE(card->titleText(), QStringLiteral("会员中心"));
        QCOMPARE(card->cardView()->cardName(), QStringLiteral("移动通卡"));
        QCOMPARE(f->delegate->swipeViewController()->panType(), PanType::LeftOnly);
    }

    // Types 2 and 3 ask for a login first; once logged in, the entry's flow
    // goes on: type 1 shows the card, 2 and 3 ask for the status, whose answer
    // picks the invitation or the status screen.
    void afterALoginFromTheEntry_data()
    {
        // type is the programme in force after login. status is the canned body of the status
        // reply. screen is the expected centre's objectName. shownStatus is checked only when the
        // centre is a VIPInfoViewController.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("shownStatus");
        // Wraps MembershipFixture::canned so each row can name its reply file with a plain C
        // string.
        auto canned = [](const char *file) { return MembershipFixture::canned(QString::fromLatin1(file)); };
        // Type 1 never queries the status, so the body is empty and shownStatus is not read.
        QTest::newRow("type 1") << 1 << QByteArray() << "VIPCardViewController" << -1;
        QTest::newRow("type 2, no application") << 2 << canned("status_none.json") << "VIPApplyViewController" << -1;
        QTest::newRow("type 2, submitted") << 2 << canned("status_submitted.json") << "VIPInfoViewController" << 2;
        QTest::newRow("type 3, member") << 3 << canned("status_member.json") << "VIPInfoViewController" << 1;
        QTest::newRow("type 3, rejected") << 3 << canned("status_rejected.json") << "VIPInfoViewController" << 0;
        // The body "{}" marks the failing case; the test serves it with HTTP 500.
        QTest::newRow("type 2, status fails") << 2 << QByteArray("{}") << "VIPApplyViewController" << -1;
    }

    void afterALoginFromTheEntry()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, status);
        QFETCH(QString, screen);
        QFETCH(int, shownStatus);
        // Starts from the fixture's JSON reply and replaces its body and code. "{}" gets 500 and
        // every other body gets 200. The reply answers only the get_member_info action of
        // /api.php.
        StubServer::Reply reply = ShellFixture::json("");
        reply.body = status;
        reply.status = status == "{}" ? 500 : 200;
        f->stub.route(QStringLiteral("/api.php"), QStringLiteral("get_member_info"), reply);
        // Records the messages shown through the delegate's message view, so the sign-in notice
        // can be checked.
        NoticeProbe notices(f->delegate->messageView());

        // Programmes by application start with the sign-in request.
        menu()->setVipType(type == 1 ? 2 : type);
        menu()->didSelectRow(kVipSection, 0);
        // Selecting the entry while logged out puts the sign-in screen in the centre and sets
        // typeTlogin to 1. It also shows the login notice and sends at least one /api.php request.
        QCOMPARE(f->centre(), QStringLiteral("signin"));
        QCOMPARE(f->store()->typeTlogin(), 1);
        QVERIFY(notices.shown(QStringLiteral("要先登录才能申请会员！")));
        QCOMPARE(f->stub.countFor(QStringLiteral("/api.php")) > 0, true);

        // The programme may change while the user logs in (type 1 then).
        menu()->setVipType(type);
        logIn();
        // Counts the requests made so far, so the scan below sees only those caused by
        // loginSuccess.
        const int before = f->stub.requests().size();
        // Posting loginSuccess is what resumes the entry's flow. The user fields must already be
        // set by logIn.
        NotificationCenter::instance().post(QStringLiteral("loginSuccess"));
        // Polls until the centre's objectName matches the row. While there is no centre, the empty
        // string keeps the poll running.
        QTRY_COMPARE_WITH_TIMEOUT(centre() ? centre()->objectName() : QString(), screen, kWaitMs);
        QCOMPARE(menu()->currentIndexPath(), (ReruLeft_ViewController::IndexPath{kVipSection, 0}));
        // Scans only the requests after before for the get_member_info action. For example, the
        // type 1 row expects none, and each type 2 or 3 row expects at least one.
        bool askedStatus = false;
        for (qsizetype i = before; i < f->stub.requests().size(); ++i)
            askedStatus |= f->stub.requests().at(i).target.contains("a=get_member_info");
        QCOMPARE(askedStatus, type != 1);
        if (auto *card = qobject_cast<VIPCardViewController *>(centre()))
            QCOMPARE(card->titleText(), QStringLiteral("会员中心"));
        if (auto *info = qobject_cast<VIPInfoViewController *>(centre())) {
            // The view is loaded before shownStatus is read.
            info->loadViewIfNeeded();
            QCOMPARE(info->shownStatus(), shownStatus);
        }
        // A failed status query leaves the stored status at "4", the same as no application. That
        // is why the failing row expects the invitation screen.
        if (status == "{}")
            QCOMPARE(f->user()->VIPstatus(), QStringLiteral("4"));
    }

    // The menu reads the stored member status as the membership screens do
    // (its leading digits), and lands where the VIP route by code does.
    void storedStatusPicksTheScreen_data()
    {
        // stored is the saved VIP status string, and screen is the objectName the menu should land
        // on.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("screen");
        QTest::newRow("4") << "4"
                           << "VIPApplyViewController";
        // Only the leading digits count. "4.0", "4份" and " 4" all read as 4, so they get the
        // invitation. "40" reads as 40 and the empty string reads as something other than 4, so
        // both get the status screen.
        QTest::newRow("4.0") << "4.0"
                             << "VIPApplyViewController";
        QTest::newRow("4 and text") << "4份"
                                    << "VIPApplyViewController";
        QTest::newRow("blank first") << " 4"
                                     << "VIPApplyViewController";
        QTest::newRow("2") << "2"
                           << "VIPInfoViewController";
        QTest::newRow("2.0") << "2.0"
                             << "VIPInfoViewController";
        QTest::newRow("40") << "40"
                            << "VIPInfoViewController";
        QTest::newRow("empty") << ""
                               << "VIPInfoViewController";
    }

    void storedStatusPicksTheScreen()
    {
        QFETCH(QString, stored);
        QFETCH(QString, screen);
        // The status is set after logIn and before loadModel, so the reload reads it and picks the
        // centre screen from it.
        logIn();
        f->user()->setVIPstatus(stored);
        menu()->loadModel();
        QTRY_COMPARE_WITH_TIMEOUT(centre() ? centre()->objectName() : QString(), screen, kWaitMs);
        QCOMPARE(f->delegate->swipeViewController()->panType(), PanType::LeftOnly);
        // Builds the VIP screen by module code with an empty argument and owns it through
        // unique_ptr. Its objectName must match what the menu chose, so both routes agree on every
        // stored value.
        std::unique_ptr<ViewController> byCode(ModuleScreens::create(ModuleCode::Vip, QString()));
        QVERIFY(byCode);
        QCOMPARE(byCode->objectName(), screen);
    }
};

LUMENAR_TEST(TestVIPMenuFlow)

#include "tst_vipmenu.moc"
