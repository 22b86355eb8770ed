// The demo platform's account service as the client's catalogue calls it:
// passwords kept only as salted hashes (and older digests migrated), wrong
// logins and code requests limited per account and per client address in a
// time window that passes, wrong codes that use a code up.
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
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kWaitMs = 20000;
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
        Defaults::setValue(QStringLiteral("ACCOUNT_ORIGIN"), m_platform->origin());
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

    // The catalogue sends the password's digest.
    QJsonObject login(const QString &account, const QString &password)
    {
        return get(NetURL::VantaGetLoginWithEmail(account, password));
    }

    static int status(const QJsonObject &body) { return body.value(QStringLiteral("status")).toInt(); }
    static QString msg(const QJsonObject &body) { return body.value(QStringLiteral("msg")).toString(); }

    // Every byte the platform keeps on disk (the database and its journals).
    QByteArray storedBytes() const
    {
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
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(dbPath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT password_hash FROM users WHERE account LIKE '%@example.cn'")));
            QStringList hashes;
            while (query.next())
                hashes << query.value(0).toString();
            QCOMPARE(hashes.size(), 2);
            QVERIFY(hashes.at(0) != hashes.at(1));
            for (const QString &hash : hashes)
                QVERIFY(hash.startsWith(QStringLiteral("pbkdf2-sha256$")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    // A database of the earlier layout, which kept the digest itself, is
    // migrated when the platform starts: the digest goes, the login works.
    void oldDigestsAreMigrated()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(dbPath());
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
    }

    // Five wrong passwords refuse the account, even with the right one, with
    // a message; other accounts still log in; after the window it logs in.
    void wrongLoginsPerAccount()
    {
        QVERIFY(start({QStringLiteral("--limit-window"), QStringLiteral("3")}));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(msg(login(kSeeded, QStringLiteral("wrong"))), QStringLiteral("账号或密码错误"));
        const QJsonObject refused = login(kSeeded, kSeededPassword);
        QCOMPARE(status(refused), 0);
        QCOMPARE(msg(refused), QStringLiteral("登录失败次数过多，请1分钟后再试"));
        QCOMPARE(status(login(QStringLiteral("demo@luming-auto.example.cn"), kSeededPassword)), 1);
        QTRY_COMPARE_WITH_TIMEOUT(status(login(kSeeded, kSeededPassword)), 1, kWaitMs);
    }

    // Wrong logins from one address across many accounts refuse that address.
    void wrongLoginsPerAddress()
    {
        QVERIFY(start());
        for (int i = 0; i < 20; ++i)
            QCOMPARE(status(login(QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("x"))),
                     0);
        const QJsonObject refused = login(kSeeded, kSeededPassword);
        QCOMPARE(status(refused), 0);
        QVERIFY(msg(refused).startsWith(QStringLiteral("登录失败次数过多")));
    }

    // A second code for the same number and purpose waits for nextGetTiming;
    // one address gets a limited number of codes in the window.
    void codeRequestsLimited()
    {
        QVERIFY(start());
        const QJsonObject first =
            get(NetURL::GetMobilecapchaWithPhoneNaber(QStringLiteral("13911110000"), QStringLiteral("Register")));
        QCOMPARE(status(first), 1);
        const QJsonObject again =
            get(NetURL::GetMobilecapchaWithPhoneNaber(QStringLiteral("13911110000"), QStringLiteral("Register")));
        QCOMPARE(status(again), 0);
        QVERIFY(msg(again).startsWith(QStringLiteral("验证码已发送，请")));
        for (int i = 1; i < 20; ++i)
            QCOMPARE(status(get(NetURL::GetMobilecapchaWithPhoneNaber(
                         QStringLiteral("139111%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Register")))),
                     1);
        const QJsonObject flood =
            get(NetURL::GetMobilecapchaWithPhoneNaber(QStringLiteral("13922220000"), QStringLiteral("Register")));
        QCOMPARE(status(flood), 0);
        QVERIFY(msg(flood).startsWith(QStringLiteral("获取验证码过于频繁")));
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
