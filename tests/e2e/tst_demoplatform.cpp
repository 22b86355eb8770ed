// The demo platform binary over real HTTP: profile, categories, VIP type, the
// account service with its signatures, unknown requests and bad input.
#include "support/DemoProcess.h"
#include "support/TestRegistry.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Bound on one HTTP exchange in get(); past it the result keeps status -1.
constexpr int kRequestTimeoutMs = 15000;
// Bound on a refused platform process exiting in refusesToStart.
constexpr int kExitTimeoutMs = 15000;

// Signed texts end with "&privateKey=" and this string; the OtherSuffix case swaps in another
// string to show the platform checks this one.
const QString kSuffix = QStringLiteral("@qolpe&tarvin*");
// Sent as the "id" piece of each account request.
const QString kDeviceId = QStringLiteral("TEST-DEVICE-0001");
// The code the registration and reset steps send as the right one; "654321" and "000000" play the
// wrong ones.
const QString kDemoCode = QStringLiteral("123456");
// Account present in the shipped data; login sends the MD5 of kSeededPassword, never the password
// itself.
const QString kSeededAccount = QStringLiteral("13800138000");
const QString kSeededPassword = QStringLiteral("demo123");
// Each category row must carry this as its vanta_id string.
const QString kEnterpriseId = QStringLiteral("1024");

// LUMENAR_SOURCE_DIR comes from the build; the folder is handed to the platform with --data.
QString dataDir()
{
    return QStringLiteral(LUMENAR_SOURCE_DIR "/demo/data");
}

// Lower-case hex MD5 of the UTF-8 bytes, 32 characters; used for both signatures and password
// digests.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// One exchange as seen by the client, read in full before the reply object is deleted.
struct HttpResult
{
    int status = -1; // -1: no answer in time
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Names are lower-cased on insert and on lookup, so header("Content-Type") finds
    // "content-type"; a repeated header keeps the last value inserted.
    QHash<QByteArray, QByteArray> headers;

    // A body that is not a JSON object gives an empty object, so its lookups come back undefined.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// One query piece; the value is escaped the way the client does it (everything but
// unreserved characters), so "&", "=", "+", "%" inside a value travel as %XX.
using Piece = std::pair<QString, QString>;

// Joins pieces without escaping, the form a signature is computed over: ("nick","a&b") gives
// "nick=a&b".
QString rawText(const QList<Piece> &pieces)
{
    QStringList parts;
    for (const auto &[key, value] : pieces)
        parts << key + QLatin1Char('=') + value;
    return parts.join(QLatin1Char('&'));
}

// Keys go as they are, values percent-encoded: ("nick","a&b c") gives "nick=a%26b%20c".
QByteArray escapedText(const QList<Piece> &pieces)
{
    QList<QByteArray> parts;
    for (const auto &[key, value] : pieces)
        parts << key.toUtf8() + '=' + QUrl::toPercentEncoding(value);
    return parts.join('&');
}

// How accountRequest signs: correctly, or in one of the ways the platform must refuse.
enum class Signing {
    Correct,
    WrongDigest,
    OtherSuffix,
    Missing,
    OverEscapedText,
    CoversIp
};

} // namespace

// Needed so Signing can be a QTest data column.
Q_DECLARE_METATYPE(Signing)

class DemoPlatformTest : public QObject
{
    Q_OBJECT

private:
    // Holds the database files of every platform this class starts.
    QTemporaryDir m_dir;
    // One platform for the whole class, started in initTestCase, so accounts and codes from
    // earlier tests remain; rows use distinct phones and e-mails for that reason.
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;

    // Sends GET to the platform's origin plus the given bytes; QUrl::fromEncoded keeps an already
    // escaped query as written.
    HttpResult get(const QByteArray &pathAndQuery, const QList<std::pair<QByteArray, QByteArray>> &headers = {},
                   const DemoProcess *platform = nullptr)
    {
        // Without an explicit platform the shared one is used.
        const DemoProcess &target = platform ? *platform : *m_platform;
        QNetworkRequest request(QUrl::fromEncoded(target.origin().toUtf8() + pathAndQuery));
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        // The spy is attached before isFinished is checked, so a reply finishing in between is not
        // missed; wait() spins the event loop.
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        HttpResult result;
        // No answer in time leaves status -1 and an empty body.
        if (!reply->isFinished() && !finished.wait(kRequestTimeoutMs))
            return result;
        // Without an HTTP answer the attribute is absent and toInt yields 0.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.error = reply->error();
        for (const auto &[name, value] : reply->rawHeaderPairs())
            result.headers.insert(name.toLower(), value);
        return result;
    }

    // An account-service request signed like the client: the text up to "&ip=" with
    // "&privateKey=" + suffix in place of the rest; "sign" follows the "ip" piece.
    QByteArray accountRequest(const QString &operation, const QList<Piece> &pieces, Signing signing = Signing::Correct,
                              const DemoProcess *platform = nullptr)
    {
        const DemoProcess &target = platform ? *platform : *m_platform;
        const QString path = QStringLiteral("/mobile/") + operation;
        // Index of the first "ip" piece; without one it equals the size, and every piece is both
        // covered and sent before sign.
        qsizetype ipIndex = 0;
        while (ipIndex < pieces.size() && pieces.at(ipIndex).first != QLatin1String("ip"))
            ++ipIndex;
        const QList<Piece> covered = pieces.mid(0, ipIndex);
        // hostPort() is read from the target process, so the signed text names the platform
        // actually addressed.
        const QString base = QStringLiteral("http://") + target.hostPort() + path + QLatin1Char('?');

        QString sign;
        switch (signing) {
        case Signing::Correct:
        case Signing::WrongDigest:
            sign = md5(base + rawText(covered) + QStringLiteral("&privateKey=") + kSuffix);
            if (signing == Signing::WrongDigest)
                sign.replace(0, 1, sign.at(0) == QLatin1Char('0') ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case Signing::OtherSuffix:
            sign = md5(base + rawText(covered) + QStringLiteral("&privateKey=@other&suffix*"));
            break;
        case Signing::OverEscapedText:
            sign = md5(base + QString::fromUtf8(escapedText(covered)) + QStringLiteral("&privateKey=") + kSuffix);
            break;
        // Signs over the ip piece too and drops "&privateKey=" before the suffix.
        case Signing::CoversIp: sign = md5(base + rawText(pieces.mid(0, ipIndex + 1)) + kSuffix); break;
        // No sign piece is sent at all.
        case Signing::Missing: break;
        }

        // Pieces up to and including "ip", then sign, then whatever followed "ip" unsigned.
        QList<Piece> sent = pieces.mid(0, ipIndex + 1);
        if (signing != Signing::Missing)
            sent << Piece{QStringLiteral("sign"), sign};
        sent += pieces.mid(ipIndex + 1);
        // Path and query only; get() prepends the origin.
        return path.toUtf8() + '?' + escapedText(sent);
    }

    // purpose becomes capchaType; the tests use "Register" and "FindPassword".
    QByteArray codeRequest(const QString &phone, const QString &purpose, Signing signing = Signing::Correct)
    {
        return accountRequest(QStringLiteral("mobilecapcha.do"),
                              {{QStringLiteral("capchaSource"), QStringLiteral("Xvt")},
                               {QStringLiteral("capchaType"), purpose},
                               {QStringLiteral("id"), kDeviceId},
                               {QStringLiteral("mobileType"), QStringLiteral("iphone")},
                               {QStringLiteral("phone"), phone},
                               {QStringLiteral("sourceId"), QStringLiteral("reru")},
                               {QStringLiteral("ip"), QStringLiteral("127.0.0.1")}},
                              signing);
    }

    // A non-empty code goes after "ip", so it follows the signature and is not covered by it.
    QByteArray registration(const QString &account, const QString &password, const QString &nick,
                            const QString &code = QString(), Signing signing = Signing::Correct,
                            const DemoProcess *platform = nullptr)
    {
        QList<Piece> pieces{{QStringLiteral("email"), account},
                            {QStringLiteral("password"), password},
                            {QStringLiteral("nick"), nick},
                            {QStringLiteral("id"), kDeviceId},
                            {QStringLiteral("mobileType"), QStringLiteral("iphone")},
                            {QStringLiteral("sourceId"), QStringLiteral("reru")},
                            {QStringLiteral("ip"), QStringLiteral("127.0.0.1")}};
        if (!code.isEmpty())
            pieces << Piece{QStringLiteral("capcha"), code};
        return accountRequest(QStringLiteral("registerAndLogin.do"), pieces, signing, platform);
    }

    // The code always follows "ip", outside the signed text.
    QByteArray passwordReset(const QString &phone, const QString &password, const QString &code)
    {
        return accountRequest(QStringLiteral("getPwd.do"),
                              {{QStringLiteral("id"), kDeviceId},
                               {QStringLiteral("mobileType"), QStringLiteral("iphone")},
                               {QStringLiteral("password"), password},
                               {QStringLiteral("phone"), phone},
                               {QStringLiteral("sourceId"), QStringLiteral("reru")},
                               {QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                               {QStringLiteral("capcha"), code}});
    }

    // Login is not signed; the digest is sent as given, so rows can send clear text or altered
    // digests.
    static QByteArray loginRequest(const QString &account, const QString &passwordDigest)
    {
        return "/mobile/login.do?" +
            escapedText({{QStringLiteral("email"), account},
                         {QStringLiteral("password"), passwordDigest},
                         {QStringLiteral("sourceId"), QStringLiteral("corvina")},
                         {QStringLiteral("id"), kDeviceId},
                         {QStringLiteral("mobileType"), QStringLiteral("iphone")}});
    }

private slots:
    // Port 0 lets the platform pick one; port() must be non-zero once it is listening.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dataDir(),
                                   QStringLiteral("--db"), m_dir.filePath(QStringLiteral("state.sqlite"))}));
        QVERIFY(m_platform->port() != 0);
    }

    void cleanupTestCase() { m_platform.reset(); }

    // The enterprise answer is marked no-cache, unlike refusals, which are no-store.
    void profileAnswersTheEnterprise()
    {
        const HttpResult result = get("/api.php?m=business&a=intro&vantaid=1024&datatype=json");
        QCOMPARE(result.status, 200);
        QCOMPARE(result.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(result.header("Cache-Control"), QByteArray("no-cache"));
        const QJsonObject envelope = result.json();
        QCOMPARE(envelope.value(QStringLiteral("status")).toInt(), 1);
        const QJsonObject profile = envelope.value(QStringLiteral("value")).toObject();
        QCOMPARE(profile.value(QStringLiteral("name")).toString(), QStringLiteral("鹿鸣汽车集团"));
        QVERIFY(profile.value(QStringLiteral("about")).toString().size() > 100);
        QVERIFY(!profile.value(QStringLiteral("address")).toString().isEmpty());
        // Phones are one comma-separated string; each part must be at least seven digits or
        // dashes.
        const QStringList phones = profile.value(QStringLiteral("phone")).toString().split(QLatin1Char(','));
        QVERIFY(phones.size() >= 2);
        for (const QString &phone : phones)
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9-]{7,}$")).match(phone).hasMatch(), qPrintable(phone));

        // The profile's document identifier opens the certification page.
        const QString documentId = profile.value(QStringLiteral("docidcn")).toString();
        QVERIFY(!documentId.isEmpty());
        // The identifier is percent-encoded so that any character in it stays inside the one query
        // value.
        const HttpResult page = get("/dataModuleApiByDocIden.do?dociden=" + QUrl::toPercentEncoding(documentId));
        QCOMPARE(page.status, 200);
        QCOMPARE(page.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
        QVERIFY(QString::fromUtf8(page.body).contains(QStringLiteral("鹿鸣汽车集团")));
    }

    void otherEnterprisesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("profile") << QByteArray("m=business&a=intro&vantaid=1025&datatype=json");
        QTest::newRow("profile without id") << QByteArray("m=business&a=intro&datatype=json");
        QTest::newRow("categories") << QByteArray("m=category&a=list&vanta_id=99&datatype=json");
        QTest::newRow("categories, id not a number") << QByteArray("m=category&a=list&vanta_id=10x24&datatype=json");
        QTest::newRow("VIP type") << QByteArray("m=vanta&a=get_reru_vip_type&vanta_id=1&datatype=json");
    }

    // A refusal is still HTTP 200; the envelope carries status 0, a message and an empty-string
    // value.
    void otherEnterprisesAreRefused()
    {
        QFETCH(QByteArray, query);
        const HttpResult result = get("/api.php?" + query);
        QCOMPARE(result.status, 200);
        const QJsonObject envelope = result.json();
        QCOMPARE(envelope.value(QStringLiteral("status")).toInt(), 0);
        QVERIFY(!envelope.value(QStringLiteral("msg")).toString().isEmpty());
        QCOMPARE(envelope.value(QStringLiteral("value")), QJsonValue(QStringLiteral("")));
        // A refusal is not kept by caches.
        QCOMPARE(result.header("Cache-Control"), QByteArray("no-store"));
    }

    // Checks field types, unique ids, and that each child's parent is a top-level row.
    void categoriesFormTwoLevels()
    {
        const HttpResult result = get("/api.php?m=category&a=list&vanta_id=1024&datatype=json");
        QCOMPARE(result.status, 200);
        QCOMPARE(result.json().value(QStringLiteral("status")).toInt(), 1);
        const QJsonArray categories = result.json().value(QStringLiteral("value")).toArray();
        QVERIFY(categories.size() >= 12);

        QSet<QString> ids;
        QSet<QString> topLevel;
        for (const QJsonValue &value : categories) {
            const QJsonObject category = value.toObject();
            // Every field, numbers included, must arrive as a JSON string.
            for (const char *key : {"id", "parent_id", "category_name", "vanta_id", "doc_count"})
                QVERIFY2(category.value(QLatin1String(key)).isString(), key);
            QVERIFY(!category.value(QStringLiteral("category_name")).toString().isEmpty());
            QCOMPARE(category.value(QStringLiteral("vanta_id")).toString(), kEnterpriseId);
            const QString id = category.value(QStringLiteral("id")).toString();
            QVERIFY2(!ids.contains(id), qPrintable(id));
            ids << id;
            if (category.value(QStringLiteral("parent_id")).toString() == QLatin1String("0"))
                topLevel << id;
        }
        QSet<QString> parentsWithChildren;
        for (const QJsonValue &value : categories) {
            const QString parent = value.toObject().value(QStringLiteral("parent_id")).toString();
            if (parent == QLatin1String("0"))
                continue;
            // Every child hangs under a top-level category: exactly two levels.
            QVERIFY2(topLevel.contains(parent), qPrintable(parent));
            parentsWithChildren << parent;
        }
        QVERIFY(parentsWithChildren.size() >= 2);
        // Fewer parents than top-level rows means at least one top-level category has no children.
        QVERIFY2(parentsWithChildren.size() < topLevel.size(), "one top-level category has no children");
    }

    // Reads the same file the platform is given, so the expected type follows the data rather than
    // a fixed number.
    void vipTypeComesFromTheData()
    {
        QFile file(dataDir() + QStringLiteral("/vip_type.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const int configured = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("type")).toInt();
        QVERIFY(configured >= 1 && configured <= 3);

        const HttpResult result = get("/api.php?m=vanta&a=get_reru_vip_type&vanta_id=1024&datatype=json");
        QCOMPARE(result.json().value(QStringLiteral("status")).toInt(), 1);
        QCOMPARE(result.json().value(QStringLiteral("value")).toObject().value(QStringLiteral("type")).toInt(),
                 configured);
    }

    // Each row uses its own phone, so no row asks for a code on a number an earlier row already
    // used.
    void codeRequestSignature_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<Signing>("signing");
        QTest::addColumn<int>("status");
        QTest::newRow("correct") << QStringLiteral("13900000001") << Signing::Correct << 1;
        QTest::newRow("wrong digest") << QStringLiteral("13900000002") << Signing::WrongDigest << 0;
        QTest::newRow("other suffix") << QStringLiteral("13900000003") << Signing::OtherSuffix << 0;
        QTest::newRow("no sign") << QStringLiteral("13900000004") << Signing::Missing << 0;
        QTest::newRow("sign over the whole query") << QStringLiteral("13900000005") << Signing::CoversIp << 0;
    }

    void codeRequestSignature()
    {
        QFETCH(QString, phone);
        QFETCH(Signing, signing);
        QFETCH(int, status);
        const HttpResult result = get(codeRequest(phone, QStringLiteral("Register"), signing));
        QCOMPARE(result.status, 200);
        QCOMPARE(result.header("Cache-Control"), QByteArray("no-store"));
        const QJsonObject envelope = result.json();
        QCOMPARE(envelope.value(QStringLiteral("status")).toInt(), status);
        QVERIFY(!envelope.value(QStringLiteral("msg")).toString().isEmpty());
        // Only the badly signed rows expect status 0, and their message must name the signature.
        if (status == 0) {
            QCOMPARE(envelope.value(QStringLiteral("msg")).toString(), QStringLiteral("签名错误"));
            return;
        }
        // The code's details sit two levels down, in value.value.
        const QJsonObject code =
            envelope.value(QStringLiteral("value")).toObject().value(QStringLiteral("value")).toObject();
        QCOMPARE(code.value(QStringLiteral("phone")).toString(), phone);
        QCOMPARE(code.value(QStringLiteral("nextGetTiming")).toInt(), 60);
        QCOMPARE(code.value(QStringLiteral("validMinutes")).toInt(), 5);
        QVERIFY(code.value(QStringLiteral("leftTimes")).isDouble());
    }

    // The platform has to unescape values before checking the signature; signing the escaped text
    // must fail.
    void escapedValuesAreSignedUnescaped_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<Signing>("signing");
        QTest::addColumn<int>("status");
        QTest::newRow("chinese with & and spaces")
            << QStringLiteral("amp.space@example.cn") << QStringLiteral("p@ss word&1")
            << QStringLiteral("鹿鸣 车友&朋友") << Signing::Correct << 1;
        // The nick contains "&ip=1&sign=x"; escaped as %26 and %3D it has to stay one value, not
        // become extra pieces.
        QTest::newRow("query delimiters inside values")
            << QStringLiteral("delims@example.cn") << QStringLiteral("a+b=c%d#e?f")
            << QStringLiteral("&ip=1&sign=x 大 众") << Signing::Correct << 1;
        QTest::newRow("signed over the escaped text")
            << QStringLiteral("escaped@example.cn") << QStringLiteral("p@ss word&1") << QStringLiteral("鹿鸣 车友&朋友")
            << Signing::OverEscapedText << 0;
    }

    void escapedValuesAreSignedUnescaped()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, nick);
        QFETCH(Signing, signing);
        QFETCH(int, status);

        const QJsonObject registered = get(registration(email, password, nick, QString(), signing)).json();
        QCOMPARE(registered.value(QStringLiteral("status")).toInt(), status);
        if (status == 0) {
            QCOMPARE(registered.value(QStringLiteral("msg")).toString(), QStringLiteral("签名错误"));
            // A refused registration must leave no account behind: logging in with it fails.
            QCOMPARE(get(loginRequest(email, md5(password))).json().value(QStringLiteral("status")).toInt(), 0);
            return;
        }
        QCOMPARE(registered.value(QStringLiteral("value")).toObject().value(QStringLiteral("userNick")).toString(),
                 nick);

        // The values arrived exactly as typed: the password logs in by its digest.
        const QJsonObject loggedIn = get(loginRequest(email, md5(password))).json();
        QCOMPARE(loggedIn.value(QStringLiteral("status")).toInt(), 1);
        QCOMPARE(loggedIn.value(QStringLiteral("value")).toObject().value(QStringLiteral("userNick")).toString(), nick);
    }

    // Only the catalogue's own pieces may follow the signed text ("ip", and the
    // SMS code on registration): anything else there refuses the request.
    void accountPiecesAfterTheSignature_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("status");
        QTest::newRow("code") << QStringLiteral("after.code@example.cn") << QStringList{QStringLiteral("capcha=123456")}
                              << 1;
        QTest::newRow("nick") << QStringLiteral("after.nick@example.cn") << QStringList{QStringLiteral("nick=冒名")}
                              << 0;
        QTest::newRow("code twice") << QStringLiteral("after.twice@example.cn")
                                    << QStringList{QStringLiteral("capcha=1"), QStringLiteral("capcha=2")} << 0;
        QTest::newRow("sign again") << QStringLiteral("after.sign@example.cn") << QStringList{QStringLiteral("sign=0")}
                                    << 0;
    }

    void accountPiecesAfterTheSignature()
    {
        QFETCH(QString, email);
        QFETCH(QStringList, after);
        QFETCH(int, status);
        QList<Piece> pieces{{QStringLiteral("email"), email},
                            {QStringLiteral("password"), QStringLiteral("pw")},
                            {QStringLiteral("nick"), QStringLiteral("本人")},
                            {QStringLiteral("id"), kDeviceId},
                            {QStringLiteral("mobileType"), QStringLiteral("iphone")},
                            {QStringLiteral("sourceId"), QStringLiteral("reru")},
                            {QStringLiteral("ip"), QStringLiteral("127.0.0.1")}};
        // section() splits at the first "=": "capcha=123456" gives ("capcha", "123456"); these
        // pieces land after "ip" and so after sign.
        for (const QString &piece : after)
            pieces << Piece{piece.section(QLatin1Char('='), 0, 0), piece.section(QLatin1Char('='), 1)};
        const QJsonObject registered = get(accountRequest(QStringLiteral("registerAndLogin.do"), pieces)).json();
        QCOMPARE(registered.value(QStringLiteral("status")).toInt(), status);
        // Login is tried in both branches; a refused registration must not have created the
        // account.
        const QJsonObject loggedIn = get(loginRequest(email, md5(QStringLiteral("pw")))).json();
        if (status == 0) {
            QCOMPARE(registered.value(QStringLiteral("msg")).toString(), QStringLiteral("请求含有未签名的参数"));
            QCOMPARE(loggedIn.value(QStringLiteral("status")).toInt(), 0);
            return;
        }
        QCOMPARE(loggedIn.value(QStringLiteral("value")).toObject().value(QStringLiteral("userNick")).toString(),
                 QStringLiteral("本人"));
    }

    void login_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        // Digests are accepted in lower or upper case; clear text, a digest of the digest, an
        // unknown account or an empty password are refused.
        QTest::newRow("seeded user, digest") << kSeededAccount << md5(kSeededPassword) << 1;
        QTest::newRow("seeded user, upper-case digest") << kSeededAccount << md5(kSeededPassword).toUpper() << 1;
        QTest::newRow("wrong password") << kSeededAccount << md5(QStringLiteral("demo124")) << 0;
        QTest::newRow("password in clear") << kSeededAccount << kSeededPassword << 0;
        QTest::newRow("digest of the digest") << kSeededAccount << md5(md5(kSeededPassword)) << 0;
        QTest::newRow("unknown account") << QStringLiteral("13800138001") << md5(kSeededPassword) << 0;
        QTest::newRow("empty password") << kSeededAccount << QString() << 0;
    }

    void login()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(int, status);
        const HttpResult result = get(loginRequest(account, password));
        QCOMPARE(result.status, 200);
        QCOMPARE(result.header("Cache-Control"), QByteArray("no-store"));
        const QJsonObject envelope = result.json();
        QCOMPARE(envelope.value(QStringLiteral("status")).toInt(), status);
        if (status == 0) {
            QVERIFY(!envelope.value(QStringLiteral("msg")).toString().isEmpty());
            QCOMPARE(envelope.value(QStringLiteral("value")), QJsonValue(QStringLiteral("")));
            return;
        }
        const QJsonObject user = envelope.value(QStringLiteral("value")).toObject();
        QCOMPARE(user.value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));
        QVERIFY(!user.value(QStringLiteral("userIden")).toString().isEmpty());
        QCOMPARE(user.value(QStringLiteral("userNick")).toString(), QStringLiteral("鹿鸣车友"));
        // On success kvuser must be 64 lower-case hex characters.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$"))
                    .match(user.value(QStringLiteral("kvuser")).toString())
                    .hasMatch());
    }

    // Each step depends on the ones before it: the order of codes, registrations and resets is
    // what is being tested.
    void phoneRegistrationAndPasswordReset()
    {
        const QString phone = QStringLiteral("13912345678");
        auto status = [](const HttpResult &result) { return result.json().value(QStringLiteral("status")).toInt(); };

        // Registration needs the code sent for registering.
        QCOMPARE(status(get(registration(phone, QStringLiteral("first pw"), QStringLiteral("新车主"), kDemoCode))), 0);
        // A recovery code for a number that has no account is refused.
        QCOMPARE(status(get(codeRequest(phone, QStringLiteral("FindPassword")))), 0); // not registered yet
        QCOMPARE(status(get(codeRequest(phone, QStringLiteral("Register")))), 1);
        const HttpResult wrongCode =
            get(registration(phone, QStringLiteral("first pw"), QStringLiteral("新车主"), QStringLiteral("654321")));
        QCOMPARE(status(wrongCode), 0);
        QVERIFY(!wrongCode.json().value(QStringLiteral("msg")).toString().isEmpty());
        QCOMPARE(status(get(registration(phone, QStringLiteral("first pw"), QStringLiteral("新车主"), kDemoCode))), 1);
        // A second registration of the same number is refused even with a valid code.
        QCOMPARE(status(get(registration(phone, QStringLiteral("other pw"), QStringLiteral("重复"), kDemoCode))), 0);
        QCOMPARE(status(get(codeRequest(phone, QStringLiteral("Register")))), 0); // already registered
        QCOMPARE(status(get(loginRequest(phone, md5(QStringLiteral("first pw"))))), 1);

        // Password reset with the code sent for recovering.
        QCOMPARE(status(get(codeRequest(phone, QStringLiteral("FindPassword")))), 1);
        QCOMPARE(status(get(passwordReset(phone, QStringLiteral("new pw&2"), QStringLiteral("000000")))), 0);
        // The new password holds "&", which travels escaped and must be stored unescaped for the
        // login below.
        QCOMPARE(status(get(passwordReset(phone, QStringLiteral("new pw&2"), kDemoCode))), 1);
        // A code that has been used once is refused the second time.
        QCOMPARE(status(get(passwordReset(phone, QStringLiteral("third pw"), kDemoCode))), 0); // code used up
        QCOMPARE(status(get(loginRequest(phone, md5(QStringLiteral("new pw&2"))))), 1);
        QCOMPARE(status(get(loginRequest(phone, md5(QStringLiteral("first pw"))))), 0);
    }

    void unknownRequests_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("unknown module") << QByteArray("/api.php?m=foo&a=bar&datatype=json");
        QTest::newRow("unknown action") << QByteArray("/api.php?m=business&a=outro&datatype=json");
        QTest::newRow("no action") << QByteArray("/api.php?m=business");
        QTest::newRow("no query") << QByteArray("/api.php");
        // %26 and %3D stay inside the action value, so the action reads "intro&vantaid=1024" and
        // is unknown.
        QTest::newRow("escaped delimiter in action") << QByteArray("/api.php?m=business&a=intro%26vantaid%3D1024");
    }

    // Unknown requests are HTTP 200 with a fixed message and an empty-string value.
    void unknownRequests()
    {
        QFETCH(QByteArray, target);
        const HttpResult result = get(target);
        QCOMPARE(result.status, 200);
        const QJsonObject envelope = result.json();
        QCOMPARE(envelope.value(QStringLiteral("status")).toInt(), 0);
        QCOMPARE(envelope.value(QStringLiteral("msg")).toString(), QStringLiteral("未知的请求"));
        QCOMPARE(envelope.value(QStringLiteral("value")), QJsonValue(QStringLiteral("")));
    }

    void badInputIsAnsweredAndSurvived_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("httpStatus");
        QTest::newRow("unknown path") << QByteArray("/index.php?m=business&a=intro") << 404;
        QTest::newRow("unknown account operation") << QByteArray("/mobile/logout.do?userId=1") << 404;
        QTest::newRow("weather, unknown city") << QByteArray("/data/101999999.html") << 404;
        QTest::newRow("weather, not a code") << QByteArray("/data/beijing.html") << 404;
        QTest::newRow("weather, escaped path") << QByteArray("/data/..%2F..%2Fenterprise.html") << 404;
        QTest::newRow("certification, unknown") << QByteArray("/dataModuleApiByDocIden.do?dociden=NOPE") << 404;
        QTest::newRow("certification, path") << QByteArray("/dataModuleApiByDocIden.do?dociden=..%2Fenterprise") << 404;
        QTest::newRow("certification, missing") << QByteArray("/dataModuleApiByDocIden.do") << 404;
        QTest::newRow("stray percent") << QByteArray("/mobile/login.do?email=%&password=%zz%") << 200;
        QTest::newRow("bad utf-8") << QByteArray("/mobile/login.do?email=%FF%FE%00&password=%C3") << 200;
        QTest::newRow("empty pieces") << QByteArray("/api.php?&&&=&m&a=&sign") << 200;
        QTest::newRow("sign before everything") << QByteArray("/mobile/getPwd.do?sign=&ip=&capcha=") << 200;
        QTest::newRow("repeated keys") << QByteArray("/api.php?m=business&m=category&a=intro&a=list&vantaid=1024")
                                       << 200;
        QTest::newRow("long value") << "/mobile/registerAndLogin.do?email=" + QByteArray(60000, 'x') + "&ip=1&sign=0"
                                    << 200;
    }

    // Whatever the bad request does, a normal profile request right after it must still succeed.
    void badInputIsAnsweredAndSurvived()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, httpStatus);
        const HttpResult result = get(target);
        QCOMPARE(result.status, httpStatus);
        // Answers that reach a handler must still be a JSON envelope with a status field.
        if (httpStatus == 200)
            QVERIFY(result.json().contains(QStringLiteral("status")));
        QCOMPARE(get("/api.php?m=business&a=intro&vantaid=1024&datatype=json")
                     .json()
                     .value(QStringLiteral("status"))
                     .toInt(),
                 1);
    }

    // Every paged list reads its position and size one way: a page (or start)
    // that is no whole number in range, and a size that is none, are refused
    // with a message; a position past the last row, however large, is an empty
    // list, not the first page again.
    void pagedLists_data()
    {
        // Targets hold %1 and %2, filled by QString::arg in pagedLists.
        QTest::addColumn<QByteArray>("target"); // %1: position, %2: size
        QTest::addColumn<QString>("listKey");   // where the rows are in "value"; empty: "value" itself
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("size");
        // A null msg expects an empty list; QString(QLatin1String("")) below is empty but not
        // null, so it never stands for that.
        QTest::addColumn<QString>("msg"); // null: an empty list
        struct List
        {
            const char *name;
            QByteArray target;
            QString listKey;
            bool byStart;
        };
        // Five lists; page-numbered ones get ten rows each, the start-based one nine (no zero
        // row), so 49 rows in all.
        const List lists[] = {
            {"bookings",
             "/api.php?m=vanta&a=get_reserve_history&vanta_id=1024&datatype=json&uuid=PAGED-LISTS&count=%2&page=%1",
             QString(), false},
            {"questions", "/api.php?m=ask&a=question_list&vantaid=1024&page=%1&count=%2&datatype=json",
             QStringLiteral("list"), false},
            {"answers", "/api.php?m=ask&a=answered_list&questionid=3023&page=%1&count=%2&datatype=json", QString(),
             false},
            {"offers",
             "/api.php?datatype=json&m=app_promotion&a=get_image&vantaid=1024&version=2.0&page=%1&count=%2&share=new",
             QString(), false},
            {"articles", "/api.php?m=article&a=new&share=new&vanta_id=1024&start=%1&limit=%2&datatype=json",
             QStringLiteral("articlelist"), true},
        };
        for (const List &list : lists) {
            // Start-based lists begin at 0, page-numbered ones at 1.
            const QString first = list.byStart ? QStringLiteral("0") : QStringLiteral("1");
            const QString badPosition = list.byStart ? QStringLiteral("起始位置无效") : QStringLiteral("页码无效");
            auto row = [&](const char *what, const QString &position, const QString &size, const QString &msg) {
                // Row names read like "bookings, past the end".
                QTest::addRow("%s, %s", list.name, what)
                    << list.target << list.listKey << first << position << size << msg;
            };
            row("past the end", QStringLiteral("99999999999"), QStringLiteral("5"), QString());
            // A position beyond 64 bits must still give an empty list, not a refusal or the first
            // page.
            row("past 64 bits", QStringLiteral("99999999999999999999999"), QStringLiteral("5"), QString());
            row("text", QStringLiteral("abc"), QStringLiteral("5"), badPosition);
            row("fraction", QStringLiteral("1.5"), QStringLiteral("5"), badPosition);
            row("negative", QStringLiteral("-1"), QStringLiteral("5"), badPosition);
            row("empty", QString(QLatin1String("")), QStringLiteral("5"), badPosition);
            if (!list.byStart)
                row("zero", QStringLiteral("0"), QStringLiteral("5"), badPosition);
            // Size rows use the first valid position, so only the size can be at fault.
            row("size zero", first, QStringLiteral("0"), QStringLiteral("每页条数无效"));
            row("size text", first, QStringLiteral("ten"), QStringLiteral("每页条数无效"));
            row("size past 64 bits", first, QStringLiteral("99999999999999999999999"), QStringLiteral("每页条数无效"));
        }
    }
    void pagedLists()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, listKey);
        QFETCH(QString, first);
        QFETCH(QString, position);
        QFETCH(QString, size);
        QFETCH(QString, msg);
        // One booking for the device the history asks about.
        if (target.contains("get_reserve_history")) {
            // The history is kept per uuid; each bookings row saves one more booking three days
            // ahead at 10:00 for PAGED-LISTS.
            const HttpResult booked = get("/api.php?m=app_reserve&a=save&datatype=json&vantaid=1024&name=x"
                                          "&telephone=13800138000&count=1&uuid=PAGED-LISTS&time=" +
                                          QUrl::toPercentEncoding(QDateTime::currentDateTime().addDays(3).toString(
                                              QStringLiteral("yyyy-MM-dd 10:00"))));
            QCOMPARE(booked.json().value(QStringLiteral("status")).toInt(), 1);
        }
        auto rows = [&](const QJsonObject &envelope) {
            const QJsonValue value = envelope.value(QStringLiteral("value"));
            // With an empty listKey the rows are "value" itself; otherwise they sit under that key
            // in it.
            return (listKey.isEmpty() ? value : value.toObject().value(listKey)).toArray();
        };
        auto fetch = [&](const QString &at, const QString &count) {
            // arg(at, count) puts the position into %1 and the size into %2.
            return get(QString::fromLatin1(target).arg(at, count).toUtf8()).json();
        };
        // The first page has rows, so that a list past the end cannot be it.
        const QJsonObject firstPage = fetch(first, QStringLiteral("5"));
        QCOMPARE(firstPage.value(QStringLiteral("status")).toInt(), 1);
        QVERIFY(!rows(firstPage).isEmpty());

        const QJsonObject answer = fetch(position, size);
        // An out-of-range position is a success whose list is empty; "value" may be an object when
        // the rows sit under a key.
        if (msg.isNull()) {
            QCOMPARE(answer.value(QStringLiteral("status")).toInt(), 1);
            QVERIFY(answer.value(QStringLiteral("value")).isArray() ||
                    answer.value(QStringLiteral("value")).isObject());
            QCOMPARE(rows(answer), QJsonArray());
        } else {
            QCOMPARE(answer.value(QStringLiteral("status")).toInt(), 0);
            QCOMPARE(answer.value(QStringLiteral("msg")).toString(), msg);
            QCOMPARE(answer.value(QStringLiteral("value")), QJsonValue(QStringLiteral("")));
        }
    }

    void weatherFeedAnswersByCityCode()
    {
        // 101010100 is the code the answer must name 北京; three days each need temperature, weather
        // and wind.
        const HttpResult result = get("/data/101010100.html");
        QCOMPARE(result.status, 200);
        const QJsonObject info = result.json().value(QStringLiteral("weatherinfo")).toObject();
        QCOMPARE(info.value(QStringLiteral("city")).toString(), QStringLiteral("北京"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}年\\d{1,2}月\\d{1,2}日$"))
                    .match(info.value(QStringLiteral("date_y")).toString())
                    .hasMatch());
        for (int day = 1; day <= 3; ++day) {
            for (const QString &key : {QStringLiteral("temp%1"), QStringLiteral("weather%1"), QStringLiteral("wind%1")})
                QVERIFY(!info.value(key.arg(day)).toString().isEmpty());
        }
        QVERIFY(!info.value(QStringLiteral("index_xc")).toString().isEmpty());
    }

    void readOnlyAnswersRevalidate()
    {
        const QByteArray target = "/api.php?m=category&a=list&vanta_id=1024&datatype=json";
        const HttpResult first = get(target);
        const QByteArray etag = first.header("ETag");
        QVERIFY(!etag.isEmpty());
        // The matching ETag gives 304, any other value a full 200.
        QCOMPARE(get(target, {{"If-None-Match", etag}}).status, 304);
        QCOMPARE(get(target, {{"If-None-Match", "\"stale\""}}).status, 200);

        // Changing operations carry no validator.
        QVERIFY(get(loginRequest(kSeededAccount, md5(kSeededPassword))).header("ETag").isEmpty());
    }

    // A separate database file, so the shared platform's state is untouched.
    void stateSurvivesRestart()
    {
        const QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"),
                                    QStringLiteral("--data"), dataDir(),
                                    QStringLiteral("--db"),   m_dir.filePath(QStringLiteral("restart.sqlite"))};
        const QString email = QStringLiteral("restart@example.cn");
        {
            // The first process lives only in this scope and is gone before the second starts on
            // the same file.
            DemoProcess first;
            QVERIFY(first.start(arguments));
            const HttpResult registered = get(registration(email, QStringLiteral("kept"), QStringLiteral("留存"),
                                                           QString(), Signing::Correct, &first),
                                              {}, &first);
            QCOMPARE(registered.json().value(QStringLiteral("status")).toInt(), 1);
        }
        DemoProcess second;
        QVERIFY(second.start(arguments));
        QCOMPARE(get(loginRequest(email, md5(QStringLiteral("kept"))), {}, &second)
                     .json()
                     .value(QStringLiteral("status"))
                     .toInt(),
                 1);
        // Seeded data must still be there alongside the account added before the restart.
        QCOMPARE(get(loginRequest(kSeededAccount, md5(kSeededPassword)), {}, &second)
                     .json()
                     .value(QStringLiteral("status"))
                     .toInt(),
                 1);
    }

    void refusesToStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("not loopback") << QStringList{QStringLiteral("--host"), QStringLiteral("0.0.0.0")}
                                      << QStringLiteral("loopback");
        QTest::newRow("no data folder") << QStringList{QStringLiteral("--data"),
                                                       QStringLiteral("/nonexistent/demo-data")}
                                        << QStringLiteral("data folder");
        QTest::newRow("port out of range")
            << QStringList{QStringLiteral("--port"), QStringLiteral("70000")} << QStringLiteral("port");
        QTest::newRow("port taken") << QStringList() << QStringLiteral("cannot listen");
    }

    void refusesToStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // The base arguments reuse the shared platform's port, so "port taken" fails to listen
        // with no extra arguments; each row's arguments follow these.
        QStringList all{QStringLiteral("--port"), QString::number(m_platform->port()),
                        QStringLiteral("--data"), dataDir(),
                        QStringLiteral("--db"),   m_dir.filePath(QStringLiteral("refused.sqlite"))};
        all += arguments;
        QProcess process;
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral(LUMENAR_DEMO_BINARY), all);
        QVERIFY(finished.wait(kExitTimeoutMs));
        // The process must exit non-zero, never announce that it is listening, and name the
        // problem on stderr.
        QVERIFY(process.exitCode() != 0);
        QVERIFY(!process.readAllStandardOutput().contains("listening"));
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.contains(message), qPrintable(error));
    }
};

LUMENAR_TEST(DemoPlatformTest)

#include "tst_demoplatform.moc"
