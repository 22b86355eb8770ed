// The demo platform's user-scoped operations (member status and application,
// bookings and booking history that name a user, questions and answers that
// name a user) answer only to the holder of the named user's session token,
// sent as "Authorization: Bearer <kvuser>". Without it, with another user's
// token, with a token that ran out or ended with a new password, the answer
// is HTTP 401 with the envelope's status 0 and "请先登录", and the database is
// byte for byte the same. The catalogue's URLs and signatures are unchanged.
#include "support/DemoDatabase.h"
#include "support/WaitTimes.h"
#include "support/DemoProcess.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "platform/Defaults.h"
#include "service/NetURL.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kScopedUser = QStringLiteral("10001");
const QString kUserAccount = QStringLiteral("13800138000");
const QString kOtherAccount = QStringLiteral("demo@luming-auto.example.cn");
const QString kFirstPassword = QStringLiteral("demo123");
const QString kNewPassword = QStringLiteral("changed-42");
const QString kScopedDemoCode = QStringLiteral("123456");
constexpr qint64 kDay = 24 * 3600;

QString futureDay(int days)
{
    return QDateTime::currentDateTime().addDays(days).toString(QStringLiteral("yyyy-MM-dd 10:00"));
}

struct ScopedAnswer
{
    int http = -1;
    QJsonObject envelope;
    QByteArray cacheControl;
    QByteArray challenge;
};

// The user-scoped operations as the catalogue builds them for user 10001.
enum class Operation {
    MemberStatus,
    MemberApplication,
    Booking,
    BookingWithItem,
    BookingHistory,
    QuestionAsUser,
    AnswerAsUser,
};

// What the request carries.
enum class Credential {
    None,
    OtherUsersToken,
    ExpiredToken,
    RevokedToken,
    NotAToken,
    BasicScheme,
};

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Credential)

class TestUserScopedRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;
    QNetworkAccessManager m_network;
    QString m_own;     // user 10001, current password
    QString m_other;   // user 10002
    QString m_expired; // user 10001, unused for 31 days
    QString m_revoked; // user 10001, opened before the password changed

    QString dbPath() const { return m_dir.filePath(QStringLiteral("scoped.sqlite")); }

    ScopedAnswer get(const QUrl &url, const QByteArray &authorization = {})
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (!authorization.isEmpty())
            request.setRawHeader("Authorization", authorization);
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        ScopedAnswer answer;
        if (!reply->isFinished() && !done.wait(kWaitMs))
            return answer;
        answer.http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.envelope = QJsonDocument::fromJson(reply->readAll()).object();
        answer.cacheControl = reply->rawHeader("Cache-Control");
        answer.challenge = reply->rawHeader("WWW-Authenticate");
        return answer;
    }

    static QByteArray bearer(const QString &token) { return "Bearer " + token.toLatin1(); }

    QString logIn(const QString &account, const QString &password)
    {
        const ScopedAnswer answer = get(NetURL::VantaGetLoginWithEmail(account, password));
        return answer.envelope.value(QStringLiteral("value")).toObject().value(QStringLiteral("kvuser")).toString();
    }

    // Moves the sessions' last use back, as if that much time had passed.
    bool age(const QString &token, qint64 seconds)
    {
        bool done = false;
        {
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("age"), dbPath());
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("UPDATE sessions SET last_used_at = last_used_at - ?, created_at ="
                                             " created_at - ? WHERE token_hash = ?"));
                query.addBindValue(seconds);
                query.addBindValue(seconds);
                query.addBindValue(QString::fromLatin1(
                    QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex()));
                done = query.exec() && query.numRowsAffected() == 1;
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("age"));
        return done;
    }

    // Every row of every table, in a stable order.
    QStringList snapshot() { return DemoDatabase::rows(dbPath()); }

    // The operation's URL, for user 10001 on the test device.
    static QUrl urlOf(Operation operation)
    {
        switch (operation) {
        case Operation::MemberStatus: return NetURL::VantaGetVIPStatusWithId(1024, kScopedUser);
        case Operation::MemberApplication:
            return NetURL::VIPApplicationWithId(1024, QStringLiteral("张三"), kScopedUser, kUserAccount,
                                                QStringLiteral("周末联系"));
        case Operation::Booking:
            return NetURL::WantAdvisorRequestWithTime(futureDay(3), 1024, QStringLiteral("张三"), kUserAccount,
                                                      QStringLiteral("2"), QStringLiteral("本人预约"), QString());
        case Operation::BookingWithItem:
            return NetURL::WantAdvisorRequestWithTime(futureDay(4), 1024, QStringLiteral("张三"), kUserAccount,
                                                      QStringLiteral("1"), QStringLiteral("1"), QString(),
                                                      QStringLiteral("带项目"));
        case Operation::BookingHistory: return NetURL::GetAdvisorHistoryWithPage(1);
        case Operation::QuestionAsUser:
            return NetURL::VantaTWWithUserId(kScopedUser, QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"),
                                             QStringLiteral("保养多久一次？"));
        case Operation::AnswerAsUser:
            return NetURL::VantaAmswerWithUserId(kScopedUser, QStringLiteral("3024"), QStringLiteral("谢谢解答"));
        }
        return {};
    }

    QByteArray authorizationOf(Credential credential) const
    {
        switch (credential) {
        case Credential::None: return {};
        case Credential::OtherUsersToken: return bearer(m_other);
        case Credential::ExpiredToken: return bearer(m_expired);
        case Credential::RevokedToken: return bearer(m_revoked);
        case Credential::NotAToken: return bearer(QStringLiteral("10001"));
        case Credential::BasicScheme: return "Basic " + m_own.toLatin1();
        }
        return {};
    }

    // Every user-scoped operation, by row name.
    static constexpr std::pair<const char *, Operation> kOperations[] = {
        {"member status", Operation::MemberStatus},
        {"member application", Operation::MemberApplication},
        {"booking", Operation::Booking},
        {"booking with item", Operation::BookingWithItem},
        {"booking history", Operation::BookingHistory},
        {"question as user", Operation::QuestionAsUser},
        {"answer as user", Operation::AnswerAsUser},
    };

    static void addOperations()
    {
        QTest::addColumn<Operation>("operation");
        for (const auto &[name, operation] : kOperations)
            QTest::newRow(name) << operation;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(dbPath()));
        m_platform->pointClientHere();
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        // The booking operations name the session's user.
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->setUserModel(std::make_unique<UserModel>());
        m_app->userModel()->setUserId(kScopedUser);

        m_revoked = logIn(kUserAccount, kFirstPassword);
        QVERIFY(!m_revoked.isEmpty());
        // A new password ends the sessions opened with the old one.
        QCOMPARE(get(NetURL::GetMobilecapchaWithPhoneNaber(kUserAccount, QStringLiteral("FindPassword")))
                     .envelope.value(QStringLiteral("status"))
                     .toInt(),
                 1);
        QCOMPARE(get(NetURL::ChangePasswordWithPhoneNaber(kUserAccount, kScopedDemoCode, kNewPassword))
                     .envelope.value(QStringLiteral("status"))
                     .toInt(),
                 1);
        m_own = logIn(kUserAccount, kNewPassword);
        m_expired = logIn(kUserAccount, kNewPassword);
        m_other = logIn(kOtherAccount, kFirstPassword);
        for (const QString &token : {m_own, m_expired, m_other})
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(token).hasMatch());
        QVERIFY(age(m_expired, 31 * kDay));
    }

    void cleanupTestCase()
    {
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void refusedWithoutTheUsersToken_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Credential>("credential");
        const std::pair<const char *, Credential> credentials[] = {
            {"no token", Credential::None},
            {"other user's token", Credential::OtherUsersToken},
            {"expired token", Credential::ExpiredToken},
            {"revoked token", Credential::RevokedToken},
            {"user id as token", Credential::NotAToken},
            {"token in another scheme", Credential::BasicScheme},
        };
        for (const auto &[operationName, operation] : kOperations) {
            for (const auto &[credentialName, credential] : credentials)
                QTest::addRow("%s, %s", operationName, credentialName) << operation << credential;
        }
    }

    void refusedWithoutTheUsersToken()
    {
        QFETCH(Operation, operation);
        QFETCH(Credential, credential);
        const QStringList before = snapshot();
        QVERIFY(!before.isEmpty());
        const ScopedAnswer answer = get(urlOf(operation), authorizationOf(credential));
        QCOMPARE(answer.http, 401);
        QCOMPARE(answer.envelope.value(QStringLiteral("status")).toInt(-1), 0);
        QCOMPARE(answer.envelope.value(QStringLiteral("msg")).toString(), QStringLiteral("请先登录"));
        QCOMPARE(answer.envelope.value(QStringLiteral("value")), QJsonValue(QStringLiteral("")));
        QCOMPARE(answer.cacheControl, QByteArray("no-store"));
        QCOMPARE(answer.challenge, QByteArray("Bearer"));
        QCOMPARE(snapshot(), before);
    }

    // The same requests with the user's own token are answered (after the
    // refusals above, which left nothing behind).
    void answeredWithTheUsersToken_data() { addOperations(); }

    void answeredWithTheUsersToken()
    {
        QFETCH(Operation, operation);
        const ScopedAnswer answer = get(urlOf(operation), bearer(m_own));
        QCOMPARE(answer.http, 200);
        QVERIFY2(answer.envelope.value(QStringLiteral("status")).toInt() == 1,
                 qPrintable(answer.envelope.value(QStringLiteral("msg")).toString()));
        // Nothing personal is kept by a cache.
        QCOMPARE(answer.cacheControl, QByteArray("no-store"));
    }

    // What the user's token wrote is the user's: the application shows in
    // the member status, both bookings in the booking history.
    void ownRequestsLandWithTheUser()
    {
        const QJsonObject status =
            get(urlOf(Operation::MemberStatus), bearer(m_own)).envelope.value(QStringLiteral("value")).toObject();
        QCOMPARE(status.value(QStringLiteral("status")).toInt(), 2);
        QCOMPARE(status.value(QStringLiteral("name")).toString(), QStringLiteral("张三"));
        const QJsonArray history =
            get(urlOf(Operation::BookingHistory), bearer(m_own)).envelope.value(QStringLiteral("value")).toArray();
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.at(0).toObject().value(QStringLiteral("remarks")).toString(), QStringLiteral("带项目"));
        QCOMPARE(history.at(1).toObject().value(QStringLiteral("remarks")).toString(), QStringLiteral("本人预约"));
    }

    // Without a user, the history of a device lists only the bookings that
    // device made without a user; the user's history lists the user's
    // bookings from any device and this device's bookings without a user.
    void deviceHistoryHoldsNoUsersBookings()
    {
        m_app->userModel()->setUserId(QString());
        const QUrl guest = NetURL::WantAdvisorRequestWithTime(futureDay(5), 1024, QStringLiteral("访客"),
                                                              QStringLiteral("13900000000"), QStringLiteral("1"),
                                                              QStringLiteral("未登录预约"), QString());
        QVERIFY(guest.toString(QUrl::FullyEncoded).contains(QStringLiteral("userid=(null)")));
        QCOMPARE(get(guest).envelope.value(QStringLiteral("status")).toInt(), 1);
        const QJsonArray device =
            get(NetURL::GetAdvisorHistoryWithPage(1)).envelope.value(QStringLiteral("value")).toArray();
        QCOMPARE(device.size(), 1);
        QCOMPARE(device.at(0).toObject().value(QStringLiteral("remarks")).toString(), QStringLiteral("未登录预约"));

        m_app->userModel()->setUserId(kScopedUser);
        QCOMPARE(get(NetURL::GetAdvisorHistoryWithPage(1), bearer(m_own))
                     .envelope.value(QStringLiteral("value"))
                     .toArray()
                     .size(),
                 3);
        // Another device of the same user sees only the user's own.
        Defaults::setValue(QStringLiteral("DEVICE_ID"), QStringLiteral("OTHER-DEVICE"));
        QCOMPARE(get(NetURL::GetAdvisorHistoryWithPage(1), bearer(m_own))
                     .envelope.value(QStringLiteral("value"))
                     .toArray()
                     .size(),
                 2);
        m_app->userModel()->setUserId(QString());
        QCOMPARE(get(NetURL::GetAdvisorHistoryWithPage(1)).envelope.value(QStringLiteral("value")).toArray().size(), 0);
        Defaults::setValue(QStringLiteral("DEVICE_ID"), QString::fromLatin1(TestHome::kDeviceId));
        m_app->userModel()->setUserId(kScopedUser);
    }

    // A session lasts 30 days from its last use: used after 29 days it lasts
    // another 30; left unused for 30 it is refused.
    void sessionsSlideAndRunOut()
    {
        const QString token = logIn(kUserAccount, kNewPassword);
        const QUrl status = urlOf(Operation::MemberStatus);
        QVERIFY(age(token, 29 * kDay));
        QCOMPARE(get(status, bearer(token)).http, 200);
        QVERIFY(age(token, 29 * kDay));
        QCOMPARE(get(status, bearer(token)).http, 200);
        QVERIFY(age(token, 30 * kDay + 1));
        QCOMPARE(get(status, bearer(token)).http, 401);
        // Other sessions of the user are not touched.
        QCOMPARE(get(status, bearer(m_own)).http, 200);
    }

    // The platform's log tells, per request, whether a bearer token came,
    // and never shows one.
    void logMarksBearerWithoutTheToken()
    {
        QCOMPARE(get(urlOf(Operation::MemberStatus), bearer(m_own)).http, 200);
        QCOMPARE(get(urlOf(Operation::MemberStatus)).http, 401);
        QTRY_VERIFY_WITH_TIMEOUT(m_platform->errorOutput().contains("a=get_member_info -> 401\n"), kWaitMs);
        const QByteArray log = m_platform->errorOutput();
        QVERIFY(log.contains("GET /api.php m=app_car a=get_member_info -> 200 bearer\n"));
        for (const QString &token : {m_own, m_other, m_expired, m_revoked})
            QVERIFY(!log.contains(token.toLatin1()));
    }
};

LUMENAR_TEST(TestUserScopedRoutes)

#include "tst_userscopedroutes.moc"
