// Every operation the client's request catalogue can send has a route on the
// demo platform: an answer, or a clear refusal, never "未知的请求". Then the
// membership routes: the status of a user who never applied, the signed
// application with its input checks, and the status it leaves behind; both
// answer only with the user's session token.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/Defaults.h"
#include "service/NetURL.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace {

// Used as the applicant in membershipApplication; get() attaches a token for it only if one of the
// two logins in initTestCase returned this id.
const QString kUser = QStringLiteral("10001");
// Serves both as a login account and as the phone number in membership applications, so a
// valid-looking number is always at hand.
const QString kPhone = QStringLiteral("13800138000");
// Not null: the catalogue writes a null text as "(null)".
const QString kEmpty = QStringLiteral("");

} // namespace

class TestCatalogueRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The demo platform's client setup may depend on this home, so it is created first and torn
    // down last in cleanupTestCase.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;
    // The session tokens of the sample users, by user id.
    QHash<QString, QString> m_tokens;
    // Holds 0 when the last request timed out, so a stale code from an earlier request cannot pass
    // a check.
    int m_lastHttpStatus = 0;

    // The envelope, or an empty object when the answer is not a JSON object
    // over HTTP 200 or 401 (log in first). Sent with the session token of the
    // user the URL names, as the client does.
    QJsonObject get(const QUrl &url)
    {
        // AlwaysNetwork keeps repeated identical GETs, such as the memberStatus calls before and
        // after applying, from being answered by a cache.
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // QUrlQuery returns an empty string when the URL has no userid item, so such requests go
        // without an Authorization header.
        const QString user = QUrlQuery(url).queryItemValue(QStringLiteral("userid"));
        if (m_tokens.contains(user))
            request.setRawHeader("Authorization", "Bearer " + m_tokens.value(user).toLatin1());
        // Owning the reply here deletes it on every return path, including the timeout and
        // wrong-status exits.
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        m_lastHttpStatus = 0;
        // A reply can already be finished before the spy connects, so the spy only waits when it
        // is not; a timeout leaves m_lastHttpStatus at 0.
        if (!reply->isFinished() && !done.wait(kWaitMs))
            return {};
        // toInt() of a missing attribute gives 0, which the check below treats like any other
        // refused status.
        m_lastHttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_lastHttpStatus != 200 && m_lastHttpStatus != 401)
            return {};
        // A body that is not a JSON object parses to an empty object, which callers detect by the
        // missing "status" key.
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // The enterprise id 1024 matches the VANTA_ID default set in initTestCase.
    QJsonObject memberStatus(const QString &user) { return get(NetURL::VantaGetVIPStatusWithId(1024, user)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        // The database file lives in the temporary directory, so each run starts from fresh sample
        // data.
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("catalogue.sqlite"))));
        m_platform->pointClientHere();
        // Catalogue calls that read the enterprise from defaults then agree with the 1024 passed
        // explicitly elsewhere.
        Defaults::setValue(QStringLiteral("VANTA_ID"), QStringLiteral("1024"));
        // Both accounts share the demo password; each login answer carries the user id and its
        // session token under "kvuser".
        for (const QString &account : {kPhone, QStringLiteral("demo@luming-auto.example.cn")}) {
            const QJsonObject user = get(NetURL::VantaGetLoginWithEmail(account, QStringLiteral("demo123")))
                                         .value(QStringLiteral("value"))
                                         .toObject();
            m_tokens.insert(user.value(QStringLiteral("userId")).toString(),
                            user.value(QStringLiteral("kvuser")).toString());
        }
        // Two entries prove both logins succeeded with distinct ids: a failed login would insert
        // an empty key, and two failures would collapse into one.
        QCOMPARE(m_tokens.size(), 2);
    }

    void cleanupTestCase()
    {
        // The platform process is stopped before the home it was pointed at goes away; m_dir,
        // declared first, outlives both, so the database file stays until the process ends.
        m_platform.reset();
        m_home.reset();
    }

    // One row per catalogue operation; the numeric and string forms of 1024 follow each NetURL
    // function's own parameter type.
    void everyOperationIsRouted_data()
    {
        const QString v = QStringLiteral("1024");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("categories") << NetURL::VantaGetCategoryWithID(v);
        QTest::newRow("category articles") << NetURL::VantaGetCateloryViewStartPage(0, v, QStringLiteral("101"));
        QTest::newRow("newest articles") << NetURL::NewArticlListWithPage(0, 1024);
        QTest::newRow("profile") << NetURL::VantaGetTelPromotionWithId(v);
        QTest::newRow("questions") << NetURL::VantaGetQustionPage(1, v);
        QTest::newRow("question") << NetURL::VantaGetQustionInfoWithId(QStringLiteral("3024"));
        QTest::newRow("answers") << NetURL::VantaGetAnswerListWithPage(1, QStringLiteral("3024"));
        QTest::newRow("ask as user") << NetURL::VantaTWWithUserId(kUser, v, QStringLiteral("t"), QStringLiteral("问"));
        QTest::newRow("ask") << NetURL::VantaTWandvantaId(v, QStringLiteral("t"), QStringLiteral("问"));
        QTest::newRow("answer as user") << NetURL::VantaAmswerWithUserId(kUser, QStringLiteral("3024"),
                                                                         QStringLiteral("答"));
        QTest::newRow("answer") << NetURL::VantaAmswerWithquestionid(QStringLiteral("3024"), QStringLiteral("答"));
        QTest::newRow("promotions") << NetURL::GetpromotionWithVantaId(1024, 1);
        QTest::newRow("past promotions") << NetURL::GetOldpromotionWithVantaId(1024, 1);
        QTest::newRow("booking history") << NetURL::GetAdvisorHistoryWithPage(1);
        QTest::newRow("booking") << NetURL::WantAdvisorRequestWithTime(
            QStringLiteral("2026-12-14 10:00"), 1024, QStringLiteral("张"), kPhone, QStringLiteral("1"),
            QStringLiteral("备注"), QStringLiteral("1"));
        QTest::newRow("booking with item") << NetURL::WantAdvisorRequestWithTime(
            QStringLiteral("2026-12-14 10:00"), 1024, QStringLiteral("张"), kPhone, QStringLiteral("1"),
            QStringLiteral("2"), QStringLiteral("1"), QString());
        QTest::newRow("booking tips") << NetURL::reserveTipsURL();
        QTest::newRow("booking types") << NetURL::reserveTypeURL();
        QTest::newRow("insurance numbers") << NetURL::VantaGetInsuranceTelWithId(1024);
        QTest::newRow("member status") << NetURL::VantaGetVIPStatusWithId(1024, kUser);
        QTest::newRow("factors") << NetURL::GetCar_factorRequest();
        QTest::newRow("plate rule") << NetURL::VantaGetCarLimitVantaId(v, QStringLiteral("北京"));
        QTest::newRow("store cities") << NetURL::VantaShopCityListWithId(1024);
        QTest::newRow("stores") << NetURL::VantaShopListWithId(1024, QStringLiteral("杭州"));
        QTest::newRow("store") << NetURL::VantaGetShopDetailVantaId(v, QStringLiteral("1"));
        QTest::newRow("VIP type") << NetURL::VantaGetVIPTypeVantaId(v);
        QTest::newRow("article record") << NetURL::VantaGetHomeDetailArticleWithArticleId(QStringLiteral("1001"), v);
        // Without a name: refused by its handler, leaving the state the next test starts from.
        QTest::newRow("membership application") << NetURL::VIPApplicationWithId(1024, kEmpty, kUser, kPhone, kEmpty);
    }

    void everyOperationIsRouted()
    {
        QFETCH(QUrl, url);
        const QJsonObject envelope = get(url);
        // A missing "status" covers every failure of get(): timeout, unexpected HTTP code or a
        // body that is not an object.
        QVERIFY2(envelope.contains(QStringLiteral("status")), url.toEncoded().constData());
        // 401 is refused here, so every routed operation must either need no session or name a
        // user that logged in.
        QCOMPARE(m_lastHttpStatus, 200);
        const int status = envelope.value(QStringLiteral("status")).toInt(-1);
        // toInt(-1) turns a missing or non-numeric status into -1, which fails this check.
        QVERIFY(status == 0 || status == 1);
        if (status == 0) {
            const QString msg = envelope.value(QStringLiteral("msg")).toString();
            QVERIFY(!msg.isEmpty());
            // Signed operations reach their handler: the catalogue's own pieces pass.
            QVERIFY2(msg != QStringLiteral("未知的请求") && msg != QStringLiteral("签名错误") &&
                         msg != QStringLiteral("请求含有未签名的参数"),
                     qPrintable(msg));
        }
    }

    // QtTest runs slots in declaration order, so this starts after the refused application in the
    // last data row, with kUser still never applied.
    void membershipApplication()
    {
        auto value = [](const QJsonObject &envelope) { return envelope.value(QStringLiteral("value")).toObject(); };

        // Never applied: an ordinary user, in the enterprise's kind of programme.
        const QJsonObject before = memberStatus(kUser);
        QCOMPARE(before.value(QStringLiteral("status")).toInt(), 1);
        QCOMPARE(value(before).value(QStringLiteral("status")).toInt(), 4);
        QCOMPARE(value(before).value(QStringLiteral("type")).toInt(), 2);
        // Every field is present as a string even with nothing to show, so clients can read them
        // without null checks.
        for (const char *key : {"name", "phone", "begintime", "endtime", "reason", "cardnum", "cardname"})
            QVERIFY2(value(before).value(QLatin1String(key)).isString(), key);

        // Bad input is refused with a message and changes nothing.
        const struct
        {
            // Each row breaks one rule: an empty or blank name, an empty or non-numeric phone, a
            // 31-character name or a 201-character remark.
            QString name, phone, remark;
        } refused[] = {{kEmpty, kPhone, kEmpty},
                       {QStringLiteral("  "), kPhone, kEmpty},
                       {QStringLiteral("张三"), kEmpty, kEmpty},
                       {QStringLiteral("张三"), QStringLiteral("call me"), kEmpty},
                       {QString(31, QChar(u'名')), kPhone, kEmpty},
                       {QStringLiteral("张三"), kPhone, QString(201, QChar(u'备'))}};
        for (const auto &input : refused) {
            const QJsonObject answer =
                get(NetURL::VIPApplicationWithId(1024, input.name, kUser, input.phone, input.remark));
            QCOMPARE(answer.value(QStringLiteral("status")).toInt(), 0);
            QVERIFY(!answer.value(QStringLiteral("msg")).toString().isEmpty());
        }
        // Still 4 after six refusals shows that none of them left a partial application behind.
        QCOMPARE(value(memberStatus(kUser)).value(QStringLiteral("status")).toInt(), 4);

        const QJsonObject applied =
            get(NetURL::VIPApplicationWithId(1024, QStringLiteral("张三"), kUser, kPhone, QStringLiteral("周末联系")));
        // Success is status 1 and still carries a non-empty message.
        QCOMPARE(applied.value(QStringLiteral("status")).toInt(), 1);
        QVERIFY(!applied.value(QStringLiteral("msg")).toString().isEmpty());
        // The status now echoes the submitted name and phone, showing the application was stored
        // for this user.
        const QJsonObject submitted = value(memberStatus(kUser));
        QCOMPARE(submitted.value(QStringLiteral("status")).toInt(), 2);
        QCOMPARE(submitted.value(QStringLiteral("name")).toString(), QStringLiteral("张三"));
        QCOMPARE(submitted.value(QStringLiteral("phone")).toString(), kPhone);

        // One application at a time; other users and unknown users are apart.
        QCOMPARE(get(NetURL::VIPApplicationWithId(1024, QStringLiteral("张三"), kUser, kPhone, kEmpty))
                     .value(QStringLiteral("status"))
                     .toInt(),
                 0);
        // The sample member 10002 keeps the card.
        QCOMPARE(value(memberStatus(QStringLiteral("10002"))).value(QStringLiteral("status")).toInt(), 1);
        // Nobody's token: log in first.
        const QJsonObject unknown = memberStatus(QStringLiteral("99999"));
        // get() keeps 401 bodies, so the refusal envelope is still readable below.
        QCOMPARE(m_lastHttpStatus, 401);
        QCOMPARE(unknown.value(QStringLiteral("status")).toInt(), 0);
        QCOMPARE(unknown.value(QStringLiteral("msg")).toString(), QStringLiteral("请先登录"));
    }
};

LUMENAR_TEST(TestCatalogueRoutes)

#include "tst_catalogueroutes.moc"
