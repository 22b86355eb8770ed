// The demo platform's account service as the client's catalogue calls it:
// passwords kept only as Argon2id hashes (older digests and PBKDF2 records
// migrated), session tokens kept only as digests, wrong logins and code
// requests slowed per account and per account and client address with growing
// waits that never lock the account's owner out, wrong codes that use a code up.
#include "support/DemoDatabase.h"
#include "support/WaitTimes.h"
#include "support/DemoProcess.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/Defaults.h"
#include "service/NetURL.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPasswordDigestor>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kSeeded = QStringLiteral("13800138000");
const QString kSeededPassword = QStringLiteral("demo123");

QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

class TestAccountRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;

    QString dbPath() const { return m_dir.filePath(QStringLiteral("routes.sqlite")); }

    bool start(const QStringList &extra = {})
    {
        m_platform = std::make_unique<DemoProcess>();
        const bool started =
            m_platform->start(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                          DemoProcess::sampleDataDir(), QStringLiteral("--db"), dbPath()} +
                              extra);
        m_platform->pointClientHere();
        return started;
    }

    QJsonObject get(const QUrl &url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        QNetworkReply *reply = m_network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(kWaitMs);
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return body;
    }

    // The same request sent from another loopback address (the platform
    // listens on 127.0.0.1; every 127.x address reaches it).
    QJsonObject getFrom(const QString &source, const QUrl &url)
    {
        QTcpSocket socket;
        if (!socket.bind(QHostAddress(source)))
            return {};
        socket.connectToHost(QHostAddress::LocalHost, m_platform->port());
        if (!socket.waitForConnected(kWaitMs))
            return {};
        socket.write("GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                     " HTTP/1.1\r\nHost: " + m_platform->hostPort().toLatin1() + "\r\nConnection: close\r\n\r\n");
        QByteArray answer;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kWaitMs))
            answer += socket.readAll();
        answer += socket.readAll();
        return QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    }

    // The catalogue sends the password's digest.
    QJsonObject login(const QString &account, const QString &password, const QString &source = {})
    {
        const QUrl url = NetURL::VantaGetLoginWithEmail(account, password);
        return source.isEmpty() ? get(url) : getFrom(source, url);
    }

    QJsonObject code(const QString &phone, const QString &source = {})
    {
        const QUrl url = NetURL::GetMobilecapchaWithPhoneNaber(phone, QStringLiteral("Register"));
        return source.isEmpty() ? get(url) : getFrom(source, url);
    }

    // Runs SQL on the platform's database from outside.
    bool sql(const QString &statement)
    {
        bool done = false;
        {
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("sql"), dbPath());
            done = db.open() && QSqlQuery(db).exec(statement);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sql"));
        return done;
    }

    // As if that many seconds had passed since every counted attempt.
    bool passTime(int seconds)
    {
        return sql(QStringLiteral("UPDATE attempt_counts SET last_at = last_at - %1").arg(seconds));
    }

    QString passwordRecord(const QString &account)
    {
        QString record;
        {
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("record"), dbPath());
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT password_hash FROM users WHERE account = ?"));
                query.addBindValue(account);
                if (query.exec() && query.next())
                    record = query.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("record"));
        return record;
    }

    static int status(const QJsonObject &body) { return body.value(QStringLiteral("status")).toInt(); }
    // The wait a "…请N秒后…" / "…请N分钟后…" refusal tells, in seconds; 0 for none.
    static int waitOf(const QJsonObject &body)
    {
        static const QRegularExpression wait(QStringLiteral("请(\\d+)(秒|分钟)后"));
        const QRegularExpressionMatch match = wait.match(body.value(QStringLiteral("msg")).toString());
        if (status(body) != 0 || !match.hasMatch())
            return 0;
        return match.captured(1).toInt() * (match.captured(2) == QStringLiteral("秒") ? 1 : 60);
    }
    static QString msg(const QJsonObject &body) { return body.value(QStringLiteral("msg")).toString(); }

    // Every byte the platform keeps on disk (the database and its journals);
    // on PostgreSQL every row.
    QByteArray storedBytes() const
    {
        if (DemoProcess::onPostgres())
            return DemoDatabase::rows(dbPath()).join(QLatin1Char('\n')).toUtf8();
        QByteArray all;
        const QFileInfo db(dbPath());
        for (const QFileInfo &file : QDir(db.path()).entryInfoList({db.fileName() + QLatin1Char('*')}, QDir::Files)) {
            QFile f(file.filePath());
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QFile::remove(dbPath());
    }

    void cleanup()
    {
        m_platform.reset();
        m_home.reset();
    }

    // The same password twice gives two different records, neither of which
    // is the digest the login sends or the password; both log in.
    void passwordsAreSaltedHashes()
    {
        QVERIFY(start());
        const QString password = QStringLiteral("same-Pass-42");
        for (const QString &account : {QStringLiteral("one@example.cn"), QStringLiteral("two@example.cn")})
            QCOMPARE(status(get(NetURL::VantaGetRegistWithEmail(account, password, QStringLiteral("同"), QString()))),
                     1);
        QCOMPARE(status(login(QStringLiteral("one@example.cn"), password)), 1);
        QCOMPARE(status(login(QStringLiteral("two@example.cn"), password)), 1);
        m_platform.reset();

        const QByteArray stored = storedBytes();
        QVERIFY(!stored.isEmpty());
        for (const QString &secret : {password, md5(password), md5(kSeededPassword), kSeededPassword})
            QVERIFY2(!stored.contains(secret.toUtf8()), qPrintable(secret));
        {
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("check"), dbPath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT password_hash FROM users WHERE account LIKE '%@example.cn'")));
            QStringList hashes;
            while (query.next())
                hashes << query.value(0).toString();
            QCOMPARE(hashes.size(), 2);
            QVERIFY(hashes.at(0) != hashes.at(1));
            // Argon2id at libsodium's interactive limits (64 MiB, 2 passes) or stronger.
            for (const QString &hash : hashes)
                QVERIFY2(hash.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(hash));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    // A database of the earlier layout, which kept the digest itself, is
    // migrated when the platform starts: the digest goes, the login works.
    void oldDigestsAreMigrated()
    {
        if (DemoProcess::onPostgres())
            QSKIP("databases of the earlier layouts are SQLite files");
        {
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("old"), dbPath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral(
                "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL UNIQUE COLLATE "
                "NOCASE, password_md5 TEXT NOT NULL, nick TEXT NOT NULL, user_iden TEXT NOT NULL, kvuser TEXT NOT "
                "NULL DEFAULT '', device_id TEXT NOT NULL DEFAULT '', created_at INTEGER NOT NULL)")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO users (account, password_md5, nick, user_iden, created_at) "
                                              "VALUES ('old@example.cn', '%1', '老', 'LM1', 0)")
                                   .arg(md5(QStringLiteral("old-pass")))));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        QVERIFY(start());
        QCOMPARE(status(login(QStringLiteral("old@example.cn"), QStringLiteral("old-pass"))), 1);
        QCOMPARE(status(login(QStringLiteral("old@example.cn"), QStringLiteral("other"))), 0);
        QCOMPARE(status(login(kSeeded, kSeededPassword)), 1);
        m_platform.reset();
        QVERIFY(!storedBytes().contains(md5(QStringLiteral("old-pass")).toLatin1()));
        QVERIFY(passwordRecord(QStringLiteral("old@example.cn")).startsWith(QStringLiteral("$argon2id$")));
    }

    // A database of the layout before Argon2id: salted PBKDF2 records, the last
    // token of each user in clear, per-attempt rows of the old limits. Each
    // record is checked once and replaced at the user's next good login; the
    // token in clear is gone and logs in nothing.
    void pbkdf2RecordsAreReplacedAtLogin()
    {
        if (DemoProcess::onPostgres())
            QSKIP("databases of the earlier layouts are SQLite files");
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        const QString digest = md5(QStringLiteral("kept-pass"));
        const QString pbkdf2 =
            QStringLiteral("pbkdf2-sha256$10000$%1$%2")
                .arg(QString::fromLatin1(salt.toHex()),
                     QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, digest.toUtf8(),
                                                                            salt, 10000, 32)
                                             .toHex()));
        const QString clearToken = QStringLiteral("0123456789abcdef0123456789abcdef");
        QVERIFY(sql(QStringLiteral(
            "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, account TEXT NOT NULL UNIQUE COLLATE NOCASE,"
            " password_hash TEXT NOT NULL, nick TEXT NOT NULL, user_iden TEXT NOT NULL, kvuser TEXT NOT NULL DEFAULT"
            " '', device_id TEXT NOT NULL DEFAULT '', created_at INTEGER NOT NULL)")));
        QVERIFY(sql(QStringLiteral("INSERT INTO users (id, account, password_hash, nick, user_iden, kvuser, created_at)"
                                   " VALUES (20001, 'kept@example.cn', '%1', '旧', 'LM20001', '%2', 0)")
                        .arg(pbkdf2, clearToken)));
        QVERIFY(sql(QStringLiteral(
            "CREATE TABLE account_attempts (kind TEXT NOT NULL, subject TEXT NOT NULL, at INTEGER NOT NULL)")));
        QVERIFY(sql(QStringLiteral("INSERT INTO account_attempts VALUES ('login-address', '127.0.0.1', %1)")
                        .arg(QDateTime::currentSecsSinceEpoch())));
        QVERIFY(start());

        QCOMPARE(passwordRecord(QStringLiteral("kept@example.cn")), pbkdf2);
        QCOMPARE(status(login(QStringLiteral("kept@example.cn"), QStringLiteral("wrong-pass"))), 0);
        QCOMPARE(passwordRecord(QStringLiteral("kept@example.cn")), pbkdf2);
        QCOMPARE(status(login(QStringLiteral("kept@example.cn"), QStringLiteral("kept-pass"))), 1);
        const QString upgraded = passwordRecord(QStringLiteral("kept@example.cn"));
        QVERIFY2(upgraded.startsWith(QStringLiteral("$argon2id$")), qPrintable(upgraded));
        QCOMPARE(status(login(QStringLiteral("kept@example.cn"), QStringLiteral("kept-pass"))), 1);
        QCOMPARE(passwordRecord(QStringLiteral("kept@example.cn")), upgraded);
        QCOMPARE(status(login(QStringLiteral("kept@example.cn"), QStringLiteral("wrong-pass"))), 0);
        // The token in clear was never a session.
        QNetworkRequest request(NetURL::VantaGetVIPStatusWithId(1024, QStringLiteral("20001")));
        request.setRawHeader("Authorization", "Bearer " + clearToken.toLatin1());
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || done.wait(kWaitMs));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        m_platform.reset();
        QVERIFY(!storedBytes().contains(clearToken.toLatin1()));
    }

    // Tokens are 256 random bits in hex, kept only as their SHA-256; the
    // login and the registration each open a session of their own, and the
    // registration's serves its new user at once.
    void tokensAreKeptAsDigests()
    {
        QVERIFY(start());
        QStringList tokens;
        for (int i = 0; i < 2; ++i)
            tokens << login(kSeeded, kSeededPassword)
                          .value(QStringLiteral("value"))
                          .toObject()
                          .value(QStringLiteral("kvuser"))
                          .toString();
        const QJsonObject registered =
            get(NetURL::VantaGetRegistWithEmail(QStringLiteral("fresh@example.cn"), QStringLiteral("pw-1"),
                                                QStringLiteral("新"), QString()))
                .value(QStringLiteral("value"))
                .toObject();
        tokens << registered.value(QStringLiteral("kvuser")).toString();
        QCOMPARE(QSet<QString>(tokens.cbegin(), tokens.cend()).size(), 3);
        QNetworkRequest request(
            NetURL::VantaGetVIPStatusWithId(1024, registered.value(QStringLiteral("userId")).toString()));
        request.setRawHeader("Authorization", "Bearer " + tokens.last().toLatin1());
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || done.wait(kWaitMs));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(status(QJsonDocument::fromJson(reply->readAll()).object()), 1);
        m_platform.reset();
        const QByteArray stored = storedBytes();
        for (const QString &token : tokens) {
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(token).hasMatch());
            QVERIFY(!stored.contains(token.toLatin1()));
            QVERIFY(stored.contains(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex()));
        }
    }

    // Wrong passwords for one account from one address are slowed: after
    // three, each attempt (the right password too) is answered at once with
    // the wait, which doubles. The owner elsewhere logs in at once, and once
    // five wrong ones came from anywhere waits only a short while (at most a
    // minute), never the long waits of the guessing address.
    void oneAccountsGuessingIsSlowed()
    {
        QVERIFY(start({QStringLiteral("--login-delay"), QStringLiteral("5")}));
        const QString attacker = QStringLiteral("127.0.0.1");
        const QString owner = QStringLiteral("127.0.0.2");
        for (int i = 0; i < 3; ++i)
            QCOMPARE(msg(login(kSeeded, QStringLiteral("wrong"), attacker)), QStringLiteral("账号或密码错误"));
        const QJsonObject slowed = login(kSeeded, kSeededPassword, attacker);
        QVERIFY2(msg(slowed).startsWith(QStringLiteral("登录失败次数过多，请")), qPrintable(msg(slowed)));
        QVERIFY(waitOf(slowed) > 0 && waitOf(slowed) <= 5);
        QCOMPARE(status(login(kSeeded, kSeededPassword, owner)), 1);
        QVERIFY(waitOf(login(kSeeded, kSeededPassword, attacker)) > 0);

        // Each further wrong one doubles the guessing address's wait.
        QVERIFY(passTime(5));
        QCOMPARE(msg(login(kSeeded, QStringLiteral("wrong"), attacker)), QStringLiteral("账号或密码错误"));
        const int second = waitOf(login(kSeeded, kSeededPassword, attacker));
        QVERIFY2(second > 5 && second <= 10, qPrintable(QString::number(second)));
        QVERIFY(passTime(10));
        QCOMPARE(msg(login(kSeeded, QStringLiteral("wrong"), attacker)), QStringLiteral("账号或密码错误"));
        const int third = waitOf(login(kSeeded, kSeededPassword, attacker));
        QVERIFY2(third > 10 && third <= 20, qPrintable(QString::number(third)));

        // Guesses from many addresses, each after the wait: the account's
        // owner waits longer, but never more than a minute.
        for (int i = 3; i < 10; ++i) {
            QVERIFY(passTime(60));
            QCOMPARE(msg(login(kSeeded, QStringLiteral("wrong"), QStringLiteral("127.0.0.%1").arg(i))),
                     QStringLiteral("账号或密码错误"));
        }
        const int ownerWait = waitOf(login(kSeeded, kSeededPassword, owner));
        QVERIFY2(ownerWait > 30 && ownerWait <= 60, qPrintable(QString::number(ownerWait)));
        QVERIFY(passTime(60));
        QCOMPARE(status(login(kSeeded, kSeededPassword, owner)), 1);
        // A count is forgotten after the limit window without a wrong login.
        QCOMPARE(msg(login(kSeeded, QStringLiteral("wrong"), attacker)), QStringLiteral("账号或密码错误"));
        QVERIFY(waitOf(login(kSeeded, kSeededPassword, attacker)) > 0);
        QVERIFY(passTime(901));
        QCOMPARE(status(login(kSeeded, kSeededPassword, attacker)), 1);
    }

    // Wrong logins against many other accounts from one address (everybody
    // behind a NAT or on this loopback address) leave a correct login of an
    // account not under attack working. Only an address that got a hundred
    // accounts wrong in the window is refused new accounts, and only there.
    void guessingOtherAccountsLeavesLoginsWorking()
    {
        QVERIFY(start());
        auto stranger = [](int i) { return QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')); };
        for (int i = 0; i < 25; ++i)
            QCOMPARE(msg(login(stranger(i), QStringLiteral("x"))), QStringLiteral("账号或密码错误"));
        QCOMPARE(status(login(kSeeded, kSeededPassword)), 1);
        QCOMPARE(status(login(QStringLiteral("demo@luming-auto.example.cn"), kSeededPassword)), 1);

        for (int i = 25; i < 100; ++i)
            QCOMPARE(msg(login(stranger(i), QStringLiteral("x"))), QStringLiteral("账号或密码错误"));
        const QJsonObject refused = login(kSeeded, kSeededPassword);
        QCOMPARE(status(refused), 0);
        QVERIFY2(msg(refused).startsWith(QStringLiteral("登录尝试过于频繁，请")), qPrintable(msg(refused)));
        QCOMPARE(status(login(kSeeded, kSeededPassword, QStringLiteral("127.0.0.2"))), 1);
    }

    // Codes: one at once, then a number waits before the next, twice as long
    // each time (nextGetTiming tells the client how long); the owner of a
    // number asked for from elsewhere waits at most four times the first wait.
    // One address may ask for thirty numbers in the window, and other
    // addresses are not refused by that.
    void codeRequestsSlowed()
    {
        QVERIFY(start());
        const QString phone = QStringLiteral("13911110000");
        const QJsonObject first = code(phone);
        QCOMPARE(status(first), 1);
        auto nextGetTiming = [](const QJsonObject &answer) {
            return answer.value(QStringLiteral("value"))
                .toObject()
                .value(QStringLiteral("value"))
                .toObject()
                .value(QStringLiteral("nextGetTiming"))
                .toInt();
        };
        QCOMPARE(nextGetTiming(first), 60);
        const QJsonObject again = code(phone);
        QVERIFY2(msg(again).startsWith(QStringLiteral("验证码已发送，请")), qPrintable(msg(again)));
        QVERIFY(waitOf(again) > 0 && waitOf(again) <= 60);
        QVERIFY(passTime(60));
        const QJsonObject second = code(phone);
        QCOMPARE(status(second), 1);
        QCOMPARE(nextGetTiming(second), 120);
        QVERIFY(passTime(120));
        QCOMPARE(nextGetTiming(code(phone)), 240);
        QVERIFY(passTime(240));
        QCOMPARE(nextGetTiming(code(phone)), 480);
        // From elsewhere the number waits no more than four minutes.
        QCOMPARE(msg(code(phone, QStringLiteral("127.0.0.2"))), QStringLiteral("验证码已发送，请4分钟后再获取"));

        for (int i = 1; i < 30; ++i)
            QCOMPARE(status(code(QStringLiteral("139111%1").arg(i, 5, 10, QLatin1Char('0')))), 1);
        const QJsonObject flood = code(QStringLiteral("13922220000"));
        QCOMPARE(status(flood), 0);
        QVERIFY2(msg(flood).startsWith(QStringLiteral("获取验证码过于频繁，请")), qPrintable(msg(flood)));
        QCOMPARE(status(code(QStringLiteral("13922220000"), QStringLiteral("127.0.0.2"))), 1);
    }

    // Five wrong codes use the code up: the right one is refused afterwards.
    void wrongCodesUseTheCodeUp()
    {
        QVERIFY(start({QStringLiteral("--sms-code"), QStringLiteral("246810")}));
        const QString phone = QStringLiteral("13933330000");
        QCOMPARE(status(get(NetURL::GetMobilecapchaWithPhoneNaber(phone, QStringLiteral("Register")))), 1);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(status(get(NetURL::VantaGetRegistWithEmail(phone, QStringLiteral("pw"), QStringLiteral("n"),
                                                                QStringLiteral("00000%1").arg(i)))),
                     0);
        QCOMPARE(status(get(NetURL::VantaGetRegistWithEmail(phone, QStringLiteral("pw"), QStringLiteral("n"),
                                                            QStringLiteral("246810")))),
                 0);
    }

    void codeOptionIsChecked()
    {
        DemoProcess platform;
        QVERIFY(!platform.start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"), dbPath(),
                                 QStringLiteral("--sms-code"), QStringLiteral("12ab")}));
    }
};

LUMENAR_TEST(TestAccountRoutes)

#include "tst_accountroutes.moc"
