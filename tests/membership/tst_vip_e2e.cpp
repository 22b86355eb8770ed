// Membership on the demo platform. The platform's side: the status of users
// with and without an application, the signed application refusing bad input
// without changing anything, and the staff command that reviews applications.
// Then the client: applying from the menu, the submitted state, approval by
// staff, and the card.
#include "MembershipFixture.h"
#include "support/WaitTimes.h"
#include "support/DemoProcess.h"
#include "support/NoticeProbe.h"
#include "support/RequestWait.h"
#include "support/StateFile.h"
#include "support/TestRegistry.h"

#include "app/KVConfig.h"
#include "app/PhoneWindow.h"
#include "accounts/VTSignInViewController.h"
#include "app/ReruLeft_ViewController.h"
#include "membership/VIPApplyViewController.h"
#include "membership/VIPCardView.h"
#include "membership/VIPCardViewController.h"
#include "membership/VIPInfoViewController.h"
#include "membership/VTVIPViewController.h"
#include "service/NetURL.h"
#include "widgets/ExpandableTableView.h"

#include <QDate>
#include <QDir>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// A default result, exit code -1 with empty output, stands for a command that timed out or did not
// exit normally.
struct StaffResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The platform's staff command on the state file.
StaffResult staff(const QString &db, const QStringList &arguments)
{
    // Runs the demo binary as "vip --db <database> <arguments>"; for example, arguments
    // {"approve", "10001"} give "vip --db <database> approve 10001".
    QProcess process;
    process.start(QStringLiteral(LUMENAR_DEMO_BINARY),
                  QStringList{QStringLiteral("vip"), QStringLiteral("--db"), DemoProcess::databaseFor(db)} + arguments);
    if (!process.waitForFinished(kWaitMs))
        return {};
    // A crash also reports -1, so callers comparing with 0, 1 or 2 see it as a failure.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// Talks to the demo platform straight over HTTP. Every test gets its own platform process and a
// new database file through init and cleanup.
class TestVipRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;

    // The session tokens of the sample users, by user id.
    QHash<QString, QString> m_tokens;

    // The state file the platform process and the staff command both use.
    QString db() const { return m_dir.filePath(QStringLiteral("vip.sqlite")); }

    // Sent with the session token of the user the URL names, as the client does.
    QJsonObject get(const QUrl &url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // The token is picked by the URL's userid. An id with no entry in m_tokens, such as
        // "99999" or "", is sent without an Authorization header.
        const QString user = QUrlQuery(url).queryItemValue(QStringLiteral("userid"));
        if (m_tokens.contains(user))
            request.setRawHeader("Authorization", "Bearer " + m_tokens.value(user).toLatin1());
        QNetworkReply *reply = m_network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        // The wait's result is not checked; on timeout the body is empty and every value read from
        // it is 0 or an empty string.
        if (!reply->isFinished())
            done.wait(kWaitMs);
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        // The reply is a raw pointer here, so deleteLater releases it once control returns to the
        // event loop.
        reply->deleteLater();
        return body;
    }

    QJsonObject status(const QString &user)
    {
        // Only the envelope's "value" object; a refusal, whose value is not an object, gives an
        // empty object.
        return get(NetURL::VantaGetVIPStatusWithId(1024, user)).value(QLatin1String("value")).toObject();
    }

    QJsonObject apply(const QString &user, const QString &name, const QString &phone, const QString &remark = {})
    {
        return get(NetURL::VIPApplicationWithId(1024, name, user, phone, remark));
    }

private Q_SLOTS:
    // Logs in the two sample accounts with their first password and keeps each kvuser under its
    // userId.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(db()));
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), m_platform->origin());
        Defaults::setValue(QStringLiteral("ACCOUNT_ORIGIN"), m_platform->origin());
        m_tokens.clear();
        for (const QString &account : {QStringLiteral("13800138000"), QStringLiteral("demo@luming-auto.example.cn")}) {
            const QJsonObject user = get(NetURL::VantaGetLoginWithEmail(account, QStringLiteral("demo123")))
                                         .value(QLatin1String("value"))
                                         .toObject();
            m_tokens.insert(user.value(QLatin1String("userId")).toString(),
                            user.value(QLatin1String("kvuser")).toString());
        }
        // Two entries prove both logins gave distinct user ids; had both failed, the two empty ids
        // would share one key and leave a size of 1.
        QCOMPARE(m_tokens.size(), 2);
    }

    void cleanup()
    {
        // The platform is stopped before the file is removed, so the next init starts from a new
        // database.
        m_platform.reset();
        m_home.reset();
        QFile::remove(db());
    }

    // A user without an application is status 4; the sample member has a card.
    void statusOfTheSampleUsers()
    {
        const QJsonObject none = status(QStringLiteral("10001"));
        QCOMPARE(none.value(QLatin1String("status")).toInt(), 4);
        QCOMPARE(none.value(QLatin1String("type")).toInt(), 2);
        const QJsonObject member = status(QStringLiteral("10002"));
        QCOMPARE(member.value(QLatin1String("status")).toInt(), 1);
        QCOMPARE(member.value(QLatin1String("cardnum")).toString(), QStringLiteral("102400010002"));
        QCOMPARE(member.value(QLatin1String("cardname")).toString(), QStringLiteral("金卡"));
        QVERIFY(!member.value(QLatin1String("endtime")).toString().isEmpty());
        // A user no session token of this request belongs to: log in first.
        for (const QString &user : {QStringLiteral("99999"), QString(), QStringLiteral("1 OR 1=1")}) {
            const QJsonObject unknown = get(NetURL::VantaGetVIPStatusWithId(1024, user));
            QCOMPARE(unknown.value(QLatin1String("status")).toInt(), 0);
            QCOMPARE(unknown.value(QLatin1String("msg")).toString(), QStringLiteral("请先登录"));
        }
        // The right user's token, but the enterprise id is 77 rather than 1024: refused as well.
        QCOMPARE(
            get(NetURL::VantaGetVIPStatusWithId(77, QStringLiteral("10001"))).value(QLatin1String("status")).toInt(),
            0);
    }

    // Bad input: status 0 with a message, and nothing stored.
    void refusedApplications_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("msg");
        QTest::newRow("no name") << "10001"
                                 << "  "
                                 << "13800138000"
                                 << ""
                                 << "请输入姓名！";
        QTest::newRow("no phone") << "10001"
                                  << "王小鹿"
                                  << ""
                                  << ""
                                  << "请输入手机号！";
        QTest::newRow("bad phone") << "10001"
                                   << "王小鹿"
                                   << "138-abc"
                                   << ""
                                   << "手机号码格式不正确";
        // 31 copies of one character, one over the 30-character limit its message names.
        QTest::newRow("name too long") << "10001" << QString(31, QChar(0x738B)) << "13800138000"
                                       << ""
                                       << "姓名不能超过30字";
        // 201 characters, one over the 200-character limit for remarks.
        QTest::newRow("remark too long") << "10001"
                                         << "王小鹿"
                                         << "13800138000" << QString(201, QChar('x')) << "备注不能超过200字";
        // A line break, letters or a leading dash in the phone all give the same format message as
        // "bad phone".
        QTest::newRow("CR/LF in the phone") << "10001"
                                            << "王小鹿"
                                            << "139\r\nBCC: x"
                                            << ""
                                            << "手机号码格式不正确";
        QTest::newRow("letters in the phone") << "10001"
                                              << "王小鹿"
                                              << "1380013800a"
                                              << ""
                                              << "手机号码格式不正确";
        QTest::newRow("dash first in the phone") << "10001"
                                                 << "王小鹿"
                                                 << "-13800138000"
                                                 << ""
                                                 << "手机号码格式不正确";
        QTest::newRow("CR/LF in the name") << "10001"
                                           << "王小鹿\r\nBCC: x"
                                           << "13800138000"
                                           << ""
                                           << "姓名不能含有换行或控制字符";
        QTest::newRow("tab in the name") << "10001"
                                         << "王\t小鹿"
                                         << "13800138000"
                                         << ""
                                         << "姓名不能含有换行或控制字符";
        QTest::newRow("line feed in the remark") << "10001"
                                                 << "王小鹿"
                                                 << "13800138000"
                                                 << "周末\n联系"
                                                 << "备注不能含有换行或控制字符";
        QTest::newRow("DEL in the remark") << "10001"
                                           << "王小鹿"
                                           << "13800138000"
                                           << "周末\x7f联系"
                                           << "备注不能含有换行或控制字符";
        // With no token known for these ids, get sends no header, and the answer is the login
        // message, not a validation message.
        QTest::newRow("unknown user") << "99999"
                                      << "王小鹿"
                                      << "13800138000"
                                      << ""
                                      << "请先登录";
        QTest::newRow("no user") << ""
                                 << "王小鹿"
                                 << "13800138000"
                                 << ""
                                 << "请先登录";
    }

    void refusedApplications()
    {
        QFETCH(QString, user);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, remark);
        QFETCH(QString, msg);
        // A digest of the whole state file before the request; it must be equal afterwards, so a
        // refusal writes nothing at all.
        const QByteArray before = StateFile::digest(db());
        QVERIFY(!before.isEmpty());
        const QJsonObject reply = apply(user, name, phone, remark);
        QCOMPARE(reply.value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(reply.value(QLatin1String("msg")).toString(), msg);
        QCOMPARE(StateFile::digest(db()), before);
        QCOMPARE(status(QStringLiteral("10001")).value(QLatin1String("status")).toInt(), 4);
        // The list prints one line per application, and only the sample member has one.
        QCOMPARE(staff(db(), {QStringLiteral("list")}).out.count(QLatin1Char('\n')), 1); // the sample member only
    }

    // Unsigned, or signed over other values: refused, nothing stored.
    void applicationNeedsTheSignature()
    {
        const QUrl good = NetURL::VIPApplicationWithId(1024, QStringLiteral("王小鹿"), QStringLiteral("10001"),
                                                       QStringLiteral("13800138000"), QString());
        // The encoded text is cut at "&sign=", which drops the signature and anything after it.
        QString text = QString::fromLatin1(good.toEncoded());
        QString cut = text.left(text.indexOf(QStringLiteral("&sign=")));
        QCOMPARE(get(QUrl::fromEncoded(cut.toLatin1())).value(QLatin1String("status")).toInt(), 0);
        // QString::replace changes text in place. The result keeps the signature made for 10001
        // but names 10002, and get attaches 10002's token because the URL now names that user.
        const QString other = text.replace(QStringLiteral("userid=10001"), QStringLiteral("userid=10002"));
        QCOMPARE(get(QUrl::fromEncoded(other.toLatin1())).value(QLatin1String("status")).toInt(), 0);
        // QUrlQuery::queryItemValue returns the first userid, so this request carries 10001's
        // token while a second userid=10002 follows the signed values.
        QCOMPARE(get(QUrl::fromEncoded(good.toEncoded() + "&userid=10002")).value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(status(QStringLiteral("10001")).value(QLatin1String("status")).toInt(), 4);
        QCOMPARE(status(QStringLiteral("10002")).value(QLatin1String("status")).toInt(), 1);
    }

    // Apply, review, reject with a reason, apply again, approve with a card.
    void staffReviewsApplications()
    {
        // The space and the "&" in the remark check that the value comes back whole through URL
        // encoding; the list shows it the same way further on.
        QCOMPARE(apply(QStringLiteral("10001"), QStringLiteral("王小鹿"), QStringLiteral("13800138000"),
                       QStringLiteral("周末 联系&谢谢"))
                     .value(QLatin1String("status"))
                     .toInt(),
                 1);
        // Status 2 is the submitted state, and it changes to 3 once staff review it.
        QCOMPARE(status(QStringLiteral("10001")).value(QLatin1String("status")).toInt(), 2);
        // Waiting: a second application is refused.
        const QJsonObject twice = apply(QStringLiteral("10001"), QStringLiteral("王"), QStringLiteral("13800138001"));
        QCOMPARE(twice.value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(status(QStringLiteral("10001")).value(QLatin1String("name")).toString(), QStringLiteral("王小鹿"));

        StaffResult listed = staff(db(), {QStringLiteral("list")});
        QCOMPARE(listed.exitCode, 0);
        // The list line is tab-separated: user id, state, name and phone.
        QVERIFY2(listed.out.contains(QStringLiteral("10001\tsubmitted\t王小鹿\t13800138000")), qPrintable(listed.out));
        QVERIFY(listed.out.contains(QStringLiteral("remark: 周末 联系&谢谢")));

        QCOMPARE(staff(db(), {QStringLiteral("review"), QStringLiteral("10001")}).exitCode, 0);
        QCOMPARE(status(QStringLiteral("10001")).value(QLatin1String("status")).toInt(), 3);

        // A rejection needs a reason; an unknown application is refused.
        QCOMPARE(staff(db(), {QStringLiteral("reject"), QStringLiteral("10001")}).exitCode, 2);
        // A reason made only of spaces is refused with exit code 1; a missing reason gives 2.
        QCOMPARE(staff(db(), {QStringLiteral("reject"), QStringLiteral("10001"), QStringLiteral("  ")}).exitCode, 1);
        // Exit code 1 with "no application" for a user who never applied; a non-numeric id or an
        // unknown command gives 2.
        const StaffResult unknown = staff(db(), {QStringLiteral("approve"), QStringLiteral("10003")});
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY(unknown.err.contains(QStringLiteral("no application")));
        QCOMPARE(staff(db(), {QStringLiteral("approve"), QStringLiteral("x")}).exitCode, 2);
        QCOMPARE(staff(db(), {QStringLiteral("dance")}).exitCode, 2);
        // None of the failed commands changed the reviewed state.
        QCOMPARE(status(QStringLiteral("10001")).value(QLatin1String("status")).toInt(), 3);

        // A reason in two arguments is joined with one space, giving "所留手机号 无法接通".
        QCOMPARE(staff(db(),
                       {QStringLiteral("reject"), QStringLiteral("10001"), QStringLiteral("所留手机号"),
                        QStringLiteral("无法接通")})
                     .exitCode,
                 0);
        QJsonObject rejected = status(QStringLiteral("10001"));
        QCOMPARE(rejected.value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(rejected.value(QLatin1String("reason")).toString(), QStringLiteral("所留手机号 无法接通"));
        // A rejected application cannot be approved; applying again can.
        QCOMPARE(staff(db(), {QStringLiteral("approve"), QStringLiteral("10001")}).exitCode, 1);
        // After a rejection a new application is accepted and the status goes back to 2.
        QCOMPARE(apply(QStringLiteral("10001"), QStringLiteral("王小鹿"), QStringLiteral("13800138000"))
                     .value(QLatin1String("status"))
                     .toInt(),
                 1);
        QCOMPARE(status(QStringLiteral("10001")).value(QLatin1String("status")).toInt(), 2);

        // Approval with --card names the card. The number is in the command's output and in the
        // status.
        const StaffResult approved = staff(
            db(),
            {QStringLiteral("approve"), QStringLiteral("10001"), QStringLiteral("--card"), QStringLiteral("银卡")});
        QCOMPARE(approved.exitCode, 0);
        QVERIFY(approved.out.contains(QStringLiteral("102400010001")));
        const QJsonObject card = status(QStringLiteral("10001"));
        QCOMPARE(card.value(QLatin1String("status")).toInt(), 1);
        QCOMPARE(card.value(QLatin1String("cardnum")).toString(), QStringLiteral("102400010001"));
        QCOMPARE(card.value(QLatin1String("cardname")).toString(), QStringLiteral("银卡"));
        QCOMPARE(card.value(QLatin1String("reason")).toString(), QString());
        // The card starts today and ends one year later, both as ISO dates.
        QCOMPARE(card.value(QLatin1String("begintime")).toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(card.value(QLatin1String("endtime")).toString(),
                 QDate::currentDate().addYears(1).toString(Qt::ISODate));
        // A second approval of a card holder is refused with exit code 1.
        QCOMPARE(staff(db(), {QStringLiteral("approve"), QStringLiteral("10001")}).exitCode, 1);
    }

    // Staff set the programme's type; the platform answers it from then on.
    void programmeType()
    {
        // Reads the programme type through the same HTTP route the client uses; there is no userid
        // here, so no token is sent.
        auto type = [this] {
            return get(NetURL::VantaGetVIPTypeVantaId(QStringLiteral("1024")))
                .value(QLatin1String("value"))
                .toObject()
                .value(QLatin1String("type"))
                .toInt();
        };
        // The fresh database answers type 2 before staff change anything.
        QCOMPARE(type(), 2);
        QCOMPARE(staff(db(), {QStringLiteral("type"), QStringLiteral("1")}).exitCode, 0);
        QCOMPARE(type(), 1);
        // The member status reports the programme type too, and follows the change.
        QCOMPARE(status(QStringLiteral("10001")).value(QLatin1String("type")).toInt(), 1);
        // Type 9 is refused as a usage error with exit code 2; 3 is then accepted.
        QCOMPARE(staff(db(), {QStringLiteral("type"), QStringLiteral("9")}).exitCode, 2);
        QCOMPARE(staff(db(), {QStringLiteral("type"), QStringLiteral("3")}).exitCode, 0);
        QCOMPARE(type(), 3);
    }
};

// Registers this class with the project's test runner; TestVipE2E is registered the same way
// below.
LUMENAR_TEST(TestVipRoutes)

// The client against the platform, from the menu's VIP entry.
class TestVipE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;
    NoticeProbe m_notices;

    // A database apart from TestVipRoutes' file, removed in cleanup after each test.
    QString db() const { return m_dir.filePath(QStringLiteral("state.sqlite")); }

    // Null when there is no container or its root is not a navigation stack, so callers can poll
    // it inside QTRY conditions.
    NavigationController *centre() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        return c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    }

    // Null unless the stack's top screen is of the given class, which lets QTRY wait for a screen
    // to appear.
    template <class Screen>
    Screen *top() const
    {
        NavigationController *nav = centre();
        return nav ? qobject_cast<Screen *>(nav->topViewController()) : nullptr;
    }

    // With LUMENAR_MEMBERSHIP_SHOTS set to a folder, the window is saved there.
    void shot(const QString &name) const
    {
        // Without the variable the window is never grabbed, so pictures cost nothing in plain
        // runs.
        const QString dir = qEnvironmentVariable("LUMENAR_MEMBERSHIP_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        m_app->window()->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    void chooseVipEntry()
    {
        ReruLeft_ViewController *menu = m_app->leftController();
        // The entry is found by its code, "600", not by its position, and a missing code gives
        // section -1 and fails.
        const ReruLeft_ViewController::IndexPath at = menu->indexPathOfCode(QStringLiteral("600"));
        QVERIFY(at.section >= 0);
        ExpandableTableView *entries = menu->categoryTableView();
        // Only an entry below a section's first row needs its section opened before it can be
        // tapped.
        if (at.row > 0 && !entries->isSectionOpen(at.section))
            entries->openSection(at.section, false);
        QCOMPARE(entries->rowText(at.section, at.row), QStringLiteral("会员中心"));
        entries->tapRow(at.section, at.row);
    }

    // Waits for the side menu's slide and the stack's push to end, so the screenshots and the
    // reads that follow see settled screens.
    void settle() const
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(centre() && !centre()->isTransitioning(), kWaitMs);
    }

    // A session token of the sample account 10001 from the platform: its
    // member operations answer only to it.
    static QString sessionOf10001()
    {
        // A manager of its own, so the login does not depend on the application's network setup.
        // An empty result means the login timed out or carried no kvuser.
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(
            QNetworkRequest(NetURL::VantaGetLoginWithEmail(QStringLiteral("13800138000"), QStringLiteral("demo123")))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !done.wait(kWaitMs))
            return QString();
        return QJsonDocument::fromJson(reply->readAll())
            .object()
            .value(QLatin1String("value"))
            .toObject()
            .value(QLatin1String("kvuser"))
            .toString();
    }

private Q_SLOTS:
    // The client's font and style sheet, as the pictures show them.
    void initTestCase() { LumenarAppDelegate::applyAppearance(); }
    // Removes the style sheet applyAppearance put on the application, so later test classes start
    // unstyled.
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    // Each test launches a full client against its own platform. It waits for launch, the notice
    // watch and the default programme type 2 from the platform, so every test starts in the same
    // state.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(db()));
        m_platform->pointClientHere();
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
        m_notices.clear();
        m_notices.watch(m_app->messageView());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->leftController()->vipType(), 2, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);
    }

    void cleanup()
    {
        // The client is destroyed before the platform, so it sends no requests to a process that
        // is gone.
        m_app.reset();
        m_platform.reset();
        m_home.reset();
        QFile::remove(db());
    }

    void applyThenApprovedCard()
    {
        // The sample account 10001, logged in.
        UserModel *user = m_app->userModel();
        user->setUserId(QStringLiteral("10001"));
        // A real session token from the platform, since the member routes answer only to the
        // holder of 10001's token.
        user->setKvuser(sessionOf10001());
        QVERIFY(!user->kvuser().isEmpty());
        user->setUserNick(QStringLiteral("鹿鸣车友"));
        user->setHadRegist(true);

        // No application yet: the invitation.
        chooseVipEntry();
        QTRY_VERIFY_WITH_TIMEOUT(top<VIPApplyViewController>(), kWaitMs);
        settle();
        shot(QStringLiteral("vip-invitation"));
        QTest::mouseClick(top<VIPApplyViewController>()->applyButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(top<VTVIPViewController>() && top<VTVIPViewController>()->isFormShown(), kWaitMs);
        settle();
        VTVIPViewController *form = top<VTVIPViewController>();
        QCOMPARE(form->titleText(), QStringLiteral("会员申请"));
        shot(QStringLiteral("vip-application"));

        // A phone the platform refuses: its message, and the form stays.
        form->vtNameTextField()->setText(QStringLiteral("王小鹿"));
        // The client submits this phone, and the platform's refusal shows as a notice while the
        // form stays on top.
        form->vtTelTextField()->setText(QStringLiteral("138abc"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_notices.shown(QStringLiteral("手机号码格式不正确")), kWaitMs);
        QCOMPARE(top<VTVIPViewController>(), form);

        form->vtTelTextField()->setText(QStringLiteral("13800138000"));
        form->vtRemarksTextField()->setText(QStringLiteral("工作日晚上联系"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_notices.shown(QStringLiteral("申请已提交，我们的工作人员会及时与您联系")), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(top<VIPInfoViewController>(), kWaitMs);
        settle();
        VIPInfoViewController *submitted = top<VIPInfoViewController>();
        QCOMPARE(submitted->shownStatus(), 2);
        QCOMPARE(submitted->messageLabel()->text(),
                 QStringLiteral("您的申请已提交成功，我们的工作人员会及时与您联系。"));
        // A new UserModel reads the saved state, so the submitted status "2" was stored, not only
        // shown.
        QCOMPARE(UserModel().VIPstatus(), QStringLiteral("2"));
        shot(QStringLiteral("vip-submitted"));

        // Customer service from the platform's profile.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->modelManager()->companyDic().has_value(), kWaitMs);
        // The call button reads the phones from the platform's profile, so the test first waits
        // for that profile to arrive.
        QTest::mouseClick(submitted->telButton(), Qt::LeftButton);
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        QCOMPARE(ActionSheet::visibleSheets().first()->buttonTitles(),
                 (QStringList{"400-820-1024", "0571-8818-1024", "取消"}));
        shot(QStringLiteral("vip-call"));
        // Index 2 is the third title, "取消", which closes the sheet without calling.
        ActionSheet::visibleSheets().first()->clickButton(2);

        // Staff approve; the entry chosen again shows the card.
        const StaffResult approved = staff(db(), {QStringLiteral("approve"), QStringLiteral("10001")});
        QCOMPARE(approved.exitCode, 0);
        chooseVipEntry();
        // A new info screen with status 1, not the earlier submitted one, shows that the status
        // was fetched again after approval.
        QTRY_VERIFY_WITH_TIMEOUT(top<VIPInfoViewController>() && top<VIPInfoViewController>() != submitted &&
                                     top<VIPInfoViewController>()->shownStatus() == 1,
                                 kWaitMs);
        settle();
        VIPCardView *card = top<VIPInfoViewController>()->cardView();
        QCOMPARE(card->cardName(), QStringLiteral("移动通金卡"));
        QCOMPARE(card->vantaName(), KVConfig::getVantaName());
        // The number from the approval, prefixed with "No.", and the end date one year from today.
        QCOMPARE(card->numberText(), QStringLiteral("No.102400010001"));
        QCOMPARE(card->validText(),
                 QStringLiteral("有效期：") + QDate::currentDate().addYears(1).toString(Qt::ISODate));
        shot(QStringLiteral("vip-card"));
    }

    // Staff make the programme card-only: the entry shows the plain card,
    // without a login.
    void cardOnlyProgramme()
    {
        QCOMPARE(staff(db(), {QStringLiteral("type"), QStringLiteral("1")}).exitCode, 0);
        // The menu keeps the type it last fetched, so it is asked again before the entry is
        // chosen.
        m_app->leftController()->sendVIPTypeRequest();
        QTRY_COMPARE_WITH_TIMEOUT(m_app->leftController()->vipType(), 1, kWaitMs);
        chooseVipEntry();
        NavigationController *nav = centre();
        QVERIFY(nav);
        // In a card-only programme the card screen is the stack's root, reached with no login and
        // no status request.
        auto *card = qobject_cast<VIPCardViewController *>(nav->rootViewController());
        QVERIFY(card);
        settle();
        QCOMPARE(card->titleText(), QStringLiteral("会员中心"));
        QCOMPARE(card->cardView()->cardName(), QStringLiteral("移动通卡"));
        QCOMPARE(card->cardView()->vantaName(), KVConfig::getVantaName());
        shot(QStringLiteral("vip-plain-card"));
    }

    // The VIP entry without a login opens the sign-in screen; the login made
    // there goes on with the entry: the card for type 1, the status for 2
    // and 3 (the invitation for an account without an application, the card
    // of the sample member).
    void loginFromTheVipEntry_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("screen");
        // -1 marks the rows whose screen is not an info screen, where no status is checked.
        QTest::addColumn<int>("shownStatus");
        QTest::newRow("type 1") << 1 << "13800138000"
                                << "VIPCardViewController" << -1;
        QTest::newRow("type 2") << 2 << "13800138000"
                                << "VIPApplyViewController" << -1;
        QTest::newRow("type 3, member") << 3 << "demo@luming-auto.example.cn"
                                        << "VIPInfoViewController" << 1;
    }

    void loginFromTheVipEntry()
    {
        QFETCH(int, type);
        QFETCH(QString, account);
        QFETCH(QString, screen);
        QFETCH(int, shownStatus);
        ReruLeft_ViewController *menu = m_app->leftController();
        // Type 3 is set before the entry is chosen, so the sign-in is opened from a type-3 menu.
        if (type == 3) {
            QCOMPARE(staff(db(), {QStringLiteral("type"), QStringLiteral("3")}).exitCode, 0);
            menu->sendVIPTypeRequest();
            QTRY_COMPARE_WITH_TIMEOUT(menu->vipType(), 3, kWaitMs);
        }
        chooseVipEntry();
        QTRY_VERIFY_WITH_TIMEOUT(top<VTSignInViewController>(), kWaitMs);
        QVERIFY(m_notices.shown(QStringLiteral("要先登录才能申请会员！")));
        QCOMPARE(m_app->modelManager()->typeTlogin(), 1);
        settle();
        // For type 1 the programme changes while the sign-in screen is open, and the screen
        // reached after login follows the new type, not the one the entry was chosen under.
        if (type == 1) {
            // The programme turns card-only while the user logs in.
            QCOMPARE(staff(db(), {QStringLiteral("type"), QStringLiteral("1")}).exitCode, 0);
            menu->sendVIPTypeRequest();
            QTRY_COMPARE_WITH_TIMEOUT(menu->vipType(), 1, kWaitMs);
        }
        VTSignInViewController *signIn = top<VTSignInViewController>();
        signIn->siEmailTextField()->setText(account);
        signIn->siPasswordTextField()->setText(QStringLiteral("demo123"));
        signIn->loginBtnPressed();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->userModel()->hadRegist(), kWaitMs);
        // Compared by the root's objectName; the expression yields an empty string until a stack
        // with a root exists, so the poll does not dereference null.
        QTRY_COMPARE_WITH_TIMEOUT(
            centre() && centre()->rootViewController() ? centre()->rootViewController()->objectName() : QString(),
            screen, kWaitMs);
        // After login the menu highlights the VIP entry, not the account entry.
        QCOMPARE(menu->currentIndexPath(), menu->indexPathOfCode(QStringLiteral("600")));
        if (auto *info = qobject_cast<VIPInfoViewController *>(centre()->rootViewController())) {
            info->loadViewIfNeeded();
            QCOMPARE(info->shownStatus(), shownStatus);
            // Only the demo account reaches an info screen here, and its card is the sample
            // member's, 102400010002.
            QCOMPARE(info->cardView()->numberText(), QStringLiteral("No.102400010002"));
        }
    }

    // A rejection with its reason, and applying again from it.
    void rejectedThenAgain()
    {
        UserModel *user = m_app->userModel();
        user->setUserId(QStringLiteral("10001"));
        user->setKvuser(sessionOf10001());
        QVERIFY(!user->kvuser().isEmpty());
        user->setHadRegist(true);
        QNetworkAccessManager network;
        QNetworkRequest application(NetURL::VIPApplicationWithId(
            1024, QStringLiteral("王小鹿"), QStringLiteral("10001"), QStringLiteral("13800138000"), QString()));
        // The application goes straight to the platform with 10001's bearer token, which puts the
        // user in the submitted state without using the form.
        application.setRawHeader("Authorization", "Bearer " + user->kvuser().toLatin1());
        std::unique_ptr<QNetworkReply> applied(network.get(application));
        QSignalSpy done(applied.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(kWaitMs));
        // Given as one argument, the reason keeps its text whole, and the info screen shows it
        // after "原因：".
        QCOMPARE(staff(db(),
                       {QStringLiteral("reject"), QStringLiteral("10001"),
                        QStringLiteral("所留手机号无法接通，"
                                       "请核对后再次申请")})
                     .exitCode,
                 0);
        chooseVipEntry();
        QTRY_VERIFY_WITH_TIMEOUT(top<VIPInfoViewController>() && top<VIPInfoViewController>()->shownStatus() == 0,
                                 kWaitMs);
        settle();
        VIPInfoViewController *info = top<VIPInfoViewController>();
        QCOMPARE(info->reasonLabel()->text(), QStringLiteral("原因：所留手机号无法接通，请核对后再次申请"));
        shot(QStringLiteral("vip-rejected"));
        QTest::mouseClick(info->againButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(top<VTVIPViewController>() && top<VTVIPViewController>()->isFormShown(), kWaitMs);
        settle();
        VTVIPViewController *form = top<VTVIPViewController>();
        // Clicking the phone field lifts the form by 50 px; endEditing then ends the editing the
        // click started.
        QTest::mouseClick(form->vtTelTextField(), Qt::LeftButton);
        QTRY_COMPARE(form->liftOffset(), 50);
        shot(QStringLiteral("vip-application-keyboard"));
        form->endEditing();
    }
};

LUMENAR_TEST(TestVipE2E)

#include "tst_vip_e2e.moc"
