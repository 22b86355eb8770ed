// The session token on the wire: an "Authorization: Bearer" header on the
// content API and the account service only, while logged in; the URLs the
// same either way; nothing sent with the token and no personal answer kept
// in the response cache; a token the platform refuses on a request of the
// user's own ends the session.
#include "service/UserModel.h"
#include "support/WaitTimes.h"
#include "app/LumenarAppDelegate.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "support/StubServer.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <memory>

namespace {
const QByteArray kToken = "kv-7Hq2-session";
const QByteArray kLongLived = "max-age=31536000";

// The addresses a logged-in client sends, by what they are.
QUrl addressOf(const QString &kind, const StubServer &other)
{
    if (kind == QLatin1String("content list"))
        return NetURL::NewArticlListWithPage(1, 1024);
    if (kind == QLatin1String("member status"))
        return NetURL::VantaGetVIPStatusWithId(1024, QStringLiteral("10001"));
    if (kind == QLatin1String("member status without a user id"))
        return NetURL::VantaGetVIPStatusWithId(1024, QString(""));
    if (kind == QLatin1String("member application"))
        return NetURL::VIPApplicationWithId(1024, QStringLiteral("王小鹿"), QStringLiteral("10001"),
                                            QStringLiteral("13800138000"), QStringLiteral("周末"));
    if (kind == QLatin1String("booking"))
        return NetURL::WantAdvisorRequestWithTime(QStringLiteral("2030-01-02 10:00"), 1024, QStringLiteral("李明"),
                                                  QStringLiteral("13912345678"), QStringLiteral("1"),
                                                  QStringLiteral("3"), QStringLiteral("7"), QString());
    if (kind == QLatin1String("booking history"))
        return NetURL::GetAdvisorHistoryWithPage(1);
    if (kind == QLatin1String("account login"))
        return NetURL::VantaGetLoginWithEmail(QStringLiteral("13800138000"), QStringLiteral("demo123"));
    if (kind == QLatin1String("weather feed"))
        return NetURL::weatherURL(QStringLiteral("101010100"));
    if (kind == QLatin1String("certification"))
        return NetURL::VantaGetEnterpriseCertification(QStringLiteral("DOC-1"));
    if (kind == QLatin1String("map tile"))
        return QUrl(Defaults::string(QStringLiteral("MAP_ORIGIN")) + QStringLiteral("/tiles/12/3371/1552.png"));
    if (kind == QLatin1String("picture on the content host"))
        return QUrl(Defaults::string(QStringLiteral("CONTENT_ORIGIN")) + QStringLiteral("/uploads/a.jpg"));
    if (kind == QLatin1String("another host"))
        return other.url(QStringLiteral("/api.php?m=article&a=list"));
    return QUrl();
}
}

class TokenReceiver : public QObject
{
    Q_OBJECT
public:
    int finished = 0;
    int failed = 0;
    // Whether the session was still logged in when the answer arrived.
    QList<bool> loggedInAtCallback;
    UserModel *user = nullptr;

public Q_SLOTS:
    void RequestDiFinish(HttpRequest *)
    {
        ++finished;
        loggedInAtCallback << user->hadRegist();
    }
    void RequestDidFail(HttpRequest *)
    {
        ++failed;
        loggedInAtCallback << user->hadRegist();
    }
};

class SessionTokenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // The platform: every origin of the client on one host, as shipped.
    std::unique_ptr<StubServer> m_platform;
    std::unique_ptr<StubServer> m_other;
    std::unique_ptr<LumenarAppDelegate> m_app;
    std::vector<std::unique_ptr<HttpRequest>> m_requests;
    std::vector<std::unique_ptr<TokenReceiver>> m_receivers;

    UserModel *user() const { return m_app->userModel(); }

    void logIn()
    {
        user()->setUserId(QStringLiteral("10001"));
        user()->setUserNick(QStringLiteral("鹿鸣车友"));
        user()->setKvuser(QString::fromLatin1(kToken));
        user()->setHadRegist(true);
        user()->saveData();
    }

    void logOut()
    {
        user()->initData();
        user()->saveData();
    }

    // Sends the request and waits for its callback.
    TokenReceiver *run(const QUrl &url)
    {
        auto receiver = std::make_unique<TokenReceiver>();
        receiver->user = user();
        auto request = std::make_unique<HttpRequest>(url);
        request->setDelegate(receiver.get(), &TokenReceiver::RequestDiFinish, &TokenReceiver::RequestDidFail);
        request->startAsynchronous();
        TokenReceiver *r = receiver.get();
        m_requests.push_back(std::move(request));
        m_receivers.push_back(std::move(receiver));
        if (!QTest::qWaitFor([r] { return r->finished + r->failed > 0; }, kWaitMs))
            qWarning("no answer for %s", qPrintable(url.toString()));
        return r;
    }

    // The run's first request goes without the cache; later ones use it.
    void beginRun()
    {
        m_platform->route(QStringLiteral("/warmup"), StubServer::Reply{.body = "ok"});
        run(m_platform->url(QStringLiteral("/warmup")));
        m_platform->clearRequests();
    }

    // Every file of the app home.
    QByteArray homeFiles() const
    {
        QByteArray everything;
        QDirIterator it(m_home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                everything += f.readAll();
        }
        return everything;
    }

    // A JSON answer any cache would keep for a year.
    static StubServer::Reply keepable(const QByteArray &body)
    {
        StubServer::Reply reply{.body = body};
        reply.header("Content-Type", "application/json; charset=utf-8").header("Cache-Control", kLongLived);
        return reply;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<StubServer>();
        m_other = std::make_unique<StubServer>();
        QVERIFY(m_platform->isListening() && m_other->isListening());
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(m_platform->port());
        for (const char *key : {"CONTENT_ORIGIN", "ACCOUNT_ORIGIN", "CERT_ORIGIN", "WEATHER_ORIGIN", "MAP_ORIGIN"})
            Defaults::setValue(QLatin1String(key), origin);
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->setUserModel(std::make_unique<UserModel>());
    }

    void cleanup()
    {
        m_requests.clear();
        m_receivers.clear();
        m_app.reset();
        m_other.reset();
        m_platform.reset();
        m_home.reset();
    }

    void headerOnlyToTheSessionServices_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("carriesToken");
        QTest::newRow("content list") << "content list" << true;
        QTest::newRow("member status") << "member status" << true;
        QTest::newRow("signed member application") << "member application" << true;
        QTest::newRow("signed account login") << "account login" << true;
        QTest::newRow("weather feed") << "weather feed" << false;
        QTest::newRow("certification") << "certification" << false;
        QTest::newRow("map tile") << "map tile" << false;
        QTest::newRow("picture on the content host") << "picture on the content host" << false;
        QTest::newRow("another host") << "another host" << false;
    }

    // Logged in: the header on the two services only. Logged out: never.
    // The request line is the same byte for byte either way.
    void headerOnlyToTheSessionServices()
    {
        QFETCH(QString, kind);
        QFETCH(bool, carriesToken);
        QList<StubServer::Request> seen;
        for (const bool loggedIn : {true, false}) {
            if (loggedIn)
                logIn();
            else
                logOut();
            const QUrl url = addressOf(kind, *m_other);
            QVERIFY(url.isValid());
            run(url);
            StubServer &server = kind == QLatin1String("another host") ? *m_other : *m_platform;
            QCOMPARE(server.requests().size(), 1);
            const StubServer::Request sent = server.requests().first();
            server.clearRequests();
            QCOMPARE(sent.target, url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
            seen << sent;
            if (loggedIn && carriesToken)
                QCOMPARE(sent.header("Authorization"), QByteArray("Bearer " + kToken));
            else
                QVERIFY2(!sent.hasHeader("Authorization"), sent.header("Authorization").constData());
        }
        QCOMPARE(seen.at(0).target, seen.at(1).target);
        QCOMPARE(m_platform->requests().size() + m_other->requests().size(), 0);
    }

    // A redirect to another origin does not take the token along.
    void tokenStaysWithItsOrigin()
    {
        logIn();
        const QUrl elsewhere = m_other->url(QStringLiteral("/collect?x=1"));
        m_other->route(QStringLiteral("/collect"), StubServer::Reply{.body = "{}"});
        StubServer::Reply redirect{.status = 302};
        redirect.header("Location", elsewhere.toEncoded());
        m_platform->route(QStringLiteral("/api.php"), redirect);
        TokenReceiver *r = run(NetURL::NewArticlListWithPage(1, 1024));
        QCOMPARE(m_platform->requests().first().header("Authorization"), QByteArray("Bearer " + kToken));
        for (const StubServer::Request &request : m_other->requests())
            QVERIFY(!request.hasHeader("Authorization"));
        // Not followed at all: the redirect is an answer other than 200.
        QCOMPARE(m_other->requests().size(), 0);
        QCOMPARE(r->failed, 1);
    }

    // A token a header cannot carry as it is (a line break would start a
    // header of its own) is not sent at all.
    void unsafeTokenIsNotSent()
    {
        logIn();
        user()->setKvuser(QStringLiteral("abc\r\nX-Injected: 1"));
        run(NetURL::NewArticlListWithPage(1, 1024));
        QCOMPARE(m_platform->requests().size(), 1);
        QVERIFY(!m_platform->requests().first().hasHeader("Authorization"));
        QVERIFY(!m_platform->requests().first().hasHeader("X-Injected"));
    }

    // Logged out, a public list with a year-long max-age comes from the cache
    // the second time. Logged in, the same address goes to the server every
    // time, past the stored answer, and another one is not stored at all.
    void nothingSentWithTheTokenIsCached()
    {
        beginRun();
        m_platform->route(QStringLiteral("/api.php"), QStringLiteral("start=1&"),
                          keepable(R"({"status":1,"value":["PUBLIC-PAGE-ONE"]})"));
        m_platform->route(QStringLiteral("/api.php"), QStringLiteral("start=2&"),
                          keepable(R"({"status":1,"value":["TOKEN-PAGE-TWO"]})"));
        const QUrl first = NetURL::NewArticlListWithPage(1, 1024);
        const QUrl second = NetURL::NewArticlListWithPage(2, 1024);

        run(first);
        QVERIFY(run(first)->finished == 1);
        QCOMPARE(m_platform->countFor(QStringLiteral("/api.php")), 1);

        logIn();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(run(first)->finished, 1);
            QCOMPARE(run(second)->finished, 1);
        }
        QCOMPARE(m_platform->countFor(QStringLiteral("/api.php")), 5);
        QVERIFY(m_requests.back()->sentSessionToken());
        QVERIFY(!m_requests.back()->didUseCachedResponse());
        const QByteArray files = homeFiles();
        QVERIFY(files.contains("PUBLIC-PAGE-ONE"));
        QVERIFY(!files.contains("TOKEN-PAGE-TWO"));

        // With the line down, nothing stored stands in for a request with the token.
        m_platform->stop();
        QCOMPARE(run(first)->failed, 1);
        logOut();
        QCOMPARE(run(first)->finished, 1);
    }

    void personalAnswersAreNeverCached_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loggedIn");
        for (const char *kind : {"member status", "member application", "booking", "booking history"}) {
            QTest::addRow("%s, logged out", kind) << kind << false;
            QTest::addRow("%s, logged in", kind) << kind << true;
        }
    }

    // Whatever the server's headers say.
    void personalAnswersAreNeverCached()
    {
        QFETCH(QString, kind);
        QFETCH(bool, loggedIn);
        beginRun();
        if (loggedIn)
            logIn();
        const QByteArray marker = "PERSONAL-" + kind.toLatin1().replace(' ', '-');
        m_platform->route(QStringLiteral("/api.php"), keepable(R"({"status":1,"msg":")" + marker + R"("})"));
        const QUrl url = addressOf(kind, *m_other);
        QCOMPARE(run(url)->finished, 1);
        QCOMPARE(run(url)->finished, 1);
        QCOMPARE(m_platform->countFor(QStringLiteral("/api.php")), 2);
        QVERIFY(!m_requests.back()->didUseCachedResponse());
        QVERIFY(!homeFiles().contains(marker));
    }

    void refusedTokenEndsTheSession_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("loggedOut");
        const QByteArray loginFirst = R"({"status":0,"msg":"请先登录","value":""})";
        QTest::newRow("401 on the member status") << "member status" << 401 << loginFirst << true;
        QTest::newRow("401 without a body") << "member application" << 401 << QByteArray() << true;
        QTest::newRow("status 0 with 请先登录 on the booking history")
            << "booking history" << 200 << loginFirst << true;
        QTest::newRow("401 on a signed booking") << "booking" << 401 << loginFirst << true;
        QTest::newRow("401 on the member status of a session without a user id")
            << "member status without a user id" << 401 << loginFirst << true;
        QTest::newRow("401 on an article list") << "content list" << 401 << loginFirst << false;
        QTest::newRow("status 0 with 请先登录 on an article list") << "content list" << 200 << loginFirst << false;
        QTest::newRow("status 0, another message")
            << "member status" << 200 << QByteArray(R"({"status":0,"msg":"用户不存在"})") << false;
        QTest::newRow("403") << "member status" << 403 << loginFirst << false;
        QTest::newRow("500") << "booking history" << 500 << loginFirst << false;
    }

    // The screen hears the answer first, then the session ends: the session
    // file forgets the user and the token goes with it from then on.
    void refusedTokenEndsTheSession()
    {
        QFETCH(QString, kind);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(bool, loggedOut);
        logIn();
        user()->setLogin_Name(QStringLiteral("登录"));
        user()->saveData();
        StubServer::Reply reply{.status = httpStatus, .body = body};
        reply.header("Content-Type", "application/json; charset=utf-8");
        m_platform->route(QStringLiteral("/api.php"), reply);

        TokenReceiver *r = run(addressOf(kind, *m_other));
        QCOMPARE(r->finished, httpStatus == 200 ? 1 : 0);
        QCOMPARE(r->failed, httpStatus == 200 ? 0 : 1);
        QCOMPARE(r->loggedInAtCallback, QList<bool>{true});
        QCOMPARE(m_platform->requests().first().header("Authorization"), QByteArray("Bearer " + kToken));

        QCOMPARE(user()->hadRegist(), !loggedOut);
        QCOMPARE(user()->kvuser().isEmpty(), loggedOut);
        const UserModel saved; // read back from the session file
        QCOMPARE(saved.kvuser().isEmpty(), loggedOut);
        QCOMPARE(saved.userId().isEmpty(), loggedOut);
        QCOMPARE(saved.Login_Name(), QStringLiteral("登录"));

        run(addressOf(QStringLiteral("content list"), *m_other));
        QCOMPARE(m_platform->requests().last().hasHeader("Authorization"), !loggedOut);
    }
};

LUMENAR_TEST(SessionTokenTest)

#include "tst_sessiontoken.moc"
