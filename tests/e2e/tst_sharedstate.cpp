// Several demo platform instances on one database: whatever one instance
// stores (sessions, attempt counts, questions, bookings, applications), the
// others answer with; writes from many clients at once are neither lost,
// doubled nor mixed up. The database's schema carries its version, and a
// platform refuses a database of a newer one. Run on SQLite and on PostgreSQL
// (DemoProcess); several instances at once are the PostgreSQL case, SQLite
// runs the concurrent writes through one.
#include "support/DemoDatabase.h"
#include "support/WaitTimes.h"
#include "support/DemoProcess.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "app/LumenarAppDelegate.h"
#include "platform/Defaults.h"
#include "service/NetURL.h"
#include "service/UserModel.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kClients = 8;
constexpr int kPerClient = 50;
const QString kSharedAccount = QStringLiteral("13800138000");
const QString kSharedPassword = QStringLiteral("demo123");

QString future(int days)
{
    return QDateTime::currentDateTime().addDays(days).toString(QStringLiteral("yyyy-MM-dd 10:00"));
}

// A URL of the catalogue made for another instance (some signatures cover
// the origin too); the client is pointed back at `home` afterwards.
QUrl at(const DemoProcess &instance, const std::function<QUrl()> &make, const DemoProcess &home)
{
    instance.pointClientHere();
    const QUrl url = make();
    home.pointClientHere();
    return url;
}

// One client sending its requests one after another, each once the answer
// to the one before has come.
class Client
{
public:
    explicit Client(QList<QUrl> urls)
        : m_urls(std::move(urls))
    {
    }
    void start() { next(); }
    bool done() const { return m_answered == m_urls.size() || m_failed; }
    int succeeded() const { return m_succeeded; }

private:
    void next()
    {
        if (m_answered == m_urls.size())
            return;
        QNetworkRequest request(m_urls.at(m_answered));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        QNetworkReply *reply = m_network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                m_failed = true;
                return;
            }
            if (body.value(QLatin1String("status")).toInt() == 1)
                ++m_succeeded;
            else
                qWarning("refused: %s", qPrintable(body.value(QLatin1String("msg")).toString()));
            ++m_answered;
            next();
        });
    }

    QNetworkAccessManager m_network;
    QList<QUrl> m_urls;
    qsizetype m_answered = 0;
    int m_succeeded = 0;
    bool m_failed = false;
};

} // namespace

class TestSharedStateRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    QNetworkAccessManager m_network;
    int m_runs = 0;
    QString m_db;

    QJsonObject get(const QUrl &url, const QString &token = QString())
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !done.wait(kWaitMs))
            return {};
        return QJsonDocument::fromJson(reply->readAll()).object();
    }
    static int status(const QJsonObject &body) { return body.value(QLatin1String("status")).toInt(-1); }
    static QString msg(const QJsonObject &body) { return body.value(QLatin1String("msg")).toString(); }

    // Platform instances on the test's database, each on a port of its own;
    // the client's catalogue points at the first.
    std::vector<std::unique_ptr<DemoProcess>> instances(int count, const QStringList &extra = {})
    {
        std::vector<std::unique_ptr<DemoProcess>> list;
        for (int i = 0; i < count; ++i) {
            auto instance = std::make_unique<DemoProcess>();
            if (!instance->start(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                             DemoProcess::sampleDataDir(), QStringLiteral("--db"), m_db} +
                                 extra))
                return {};
            list.push_back(std::move(instance));
        }
        list.front()->pointClientHere();
        return list;
    }

    // Runs one SQL statement on the test's database and answers the first
    // column of each row.
    QStringList query(const QString &sql)
    {
        QStringList values;
        {
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("shared"), m_db);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql)) {
                    while (q.next())
                        values << q.value(0).toString();
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("shared"));
        return values;
    }

    // The platform's exit code and standard error for a start that should fail.
    std::pair<int, QString> refusedStart(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(LUMENAR_DEMO_BINARY),
                      QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                  DemoProcess::sampleDataDir()} +
                          arguments);
        if (!process.waitForFinished(kWaitMs)) {
            process.kill();
            process.waitForFinished();
            return {-1, QString()};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        m_db = m_dir.filePath(
            QStringLiteral("shared-%1-%2.sqlite").arg(QString::fromLatin1(QTest::currentTestFunction())).arg(++m_runs));
    }
    void cleanup() { m_home.reset(); }

    // A user logs in through the first instance and books, asks and applies
    // through the second; the first answers with what the second stored, the
    // session is good on both, and wrong logins counted by one slow the other.
    void oneStateBehindTwoInstances()
    {
        const auto platforms = instances(2, {QStringLiteral("--login-delay"), QStringLiteral("60")});
        QCOMPARE(platforms.size(), size_t(2));
        const DemoProcess &first = *platforms.at(0);
        const DemoProcess &second = *platforms.at(1);
        const DemoProcess &home = first;

        const QJsonObject login = get(NetURL::VantaGetLoginWithEmail(kSharedAccount, kSharedPassword))
                                      .value(QLatin1String("value"))
                                      .toObject();
        const QString token = login.value(QLatin1String("kvuser")).toString();
        const QString user = login.value(QLatin1String("userId")).toString();
        QVERIFY(!token.isEmpty());
        LumenarAppDelegate app;
        app.setUserModel(std::make_unique<UserModel>());
        app.userModel()->setUserId(user);

        // The session opened on the first answers on the second, and only it.
        const auto memberInfo = [&] { return NetURL::VantaGetVIPStatusWithId(1024, user); };
        QCOMPARE(status(get(at(second, memberInfo, home), token)), 1);
        QCOMPARE(status(get(at(second, memberInfo, home))), 0);

        const QJsonObject booked = get(at(
                                           second,
                                           [&] {
                                               return NetURL::WantAdvisorRequestWithTime(
                                                   future(3), 1024, QStringLiteral("两台"), kSharedAccount,
                                                   QStringLiteral("2"), QStringLiteral("经第二台预约"), QString());
                                           },
                                           home),
                                       token);
        QCOMPARE(status(booked), 1);
        const QJsonArray history = get(at(
                                           first, [&] { return NetURL::GetAdvisorHistoryWithPage(1); }, home),
                                       token)
                                       .value(QLatin1String("value"))
                                       .toArray();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().toObject().value(QLatin1String("remarks")).toString(), QStringLiteral("经第二台预约"));
        QCOMPARE(history.first().toObject().value(QLatin1String("id")).toString(),
                 booked.value(QLatin1String("value")).toObject().value(QLatin1String("id")).toString());

        const QJsonObject asked =
            get(at(
                    second,
                    [&] {
                        return NetURL::VantaTWWithUserId(user, QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"),
                                                         QStringLiteral("两台共用一份数据吗"));
                    },
                    home),
                token);
        QVERIFY2(status(asked) == 1, qPrintable(msg(asked)));
        const QJsonObject top =
            get(at(
                    first, [&] { return NetURL::VantaGetQustionPage(1, QStringLiteral("1024")); }, home))
                .value(QLatin1String("value"))
                .toObject();
        QCOMPARE(top.value(QLatin1String("list")).toArray().first().toObject().value(QLatin1String("question")),
                 QJsonValue(QStringLiteral("两台共用一份数据吗")));

        const auto apply = [&] {
            return NetURL::VIPApplicationWithId(1024, QStringLiteral("张三"), user, QStringLiteral("13800138000"),
                                                QStringLiteral("经第二台申请"));
        };
        QCOMPARE(status(get(at(second, apply, home), token)), 1);
        QCOMPARE(get(at(first, memberInfo, home), token)
                     .value(QLatin1String("value"))
                     .toObject()
                     .value(QLatin1String("status"))
                     .toInt(),
                 2);
        // One application per user, whichever instance takes the second.
        const QJsonObject again = get(at(first, apply, home), token);
        QCOMPARE(status(again), 0);
        QCOMPARE(msg(again), QStringLiteral("您的申请正在审核中,请您耐心等待，谢谢。"));

        // Wrong logins on the first make this address wait on the second,
        // even with the right password.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(msg(get(at(
                         first, [&] { return NetURL::VantaGetLoginWithEmail(kSharedAccount, QStringLiteral("wrong")); },
                         home))),
                     QStringLiteral("账号或密码错误"));
        const QJsonObject slowed = get(at(
            second, [&] { return NetURL::VantaGetLoginWithEmail(kSharedAccount, kSharedPassword); }, home));
        QCOMPARE(status(slowed), 0);
        QVERIFY2(msg(slowed).startsWith(QStringLiteral("登录失败次数过多")), qPrintable(msg(slowed)));
    }

    // 8 clients book 50 times each and 8 more ask 50 questions each, all at
    // once, spread over the instances (two on PostgreSQL, one on SQLite):
    // every booking and question is stored once, whole, and the question
    // total the list pages show counts every one.
    void concurrentWritesAreNeitherLostNorMixed()
    {
        const auto platforms = instances(DemoProcess::onPostgres() ? 2 : 1);
        QVERIFY(!platforms.empty());
        const DemoProcess &home = *platforms.front();
        const int before = get(NetURL::VantaGetQustionPage(1, QStringLiteral("1024")))
                               .value(QLatin1String("value"))
                               .toObject()
                               .value(QLatin1String("total"))
                               .toString()
                               .toInt();
        QVERIFY(before > 0);

        std::vector<std::unique_ptr<Client>> clients;
        for (int c = 0; c < kClients; ++c) {
            QList<QUrl> bookings;
            QList<QUrl> questions;
            for (int i = 0; i < kPerClient; ++i) {
                const DemoProcess &to = *platforms.at((c + i) % platforms.size());
                bookings << at(
                    to,
                    [&] {
                        return NetURL::WantAdvisorRequestWithTime(
                            future(1 + i % 30), 1024, QStringLiteral("客户%1").arg(c), kSharedAccount,
                            QString::number(1 + c), QStringLiteral("c%1-%2").arg(c).arg(i), QString());
                    },
                    home);
                questions << at(
                    to,
                    [&] {
                        return NetURL::VantaTWandvantaId(QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"),
                                                         QStringLiteral("q%1-%2").arg(c).arg(i));
                    },
                    home);
            }
            clients.push_back(std::make_unique<Client>(bookings));
            clients.push_back(std::make_unique<Client>(questions));
        }
        for (const auto &client : clients)
            client->start();
        QVERIFY(QTest::qWaitFor(
            [&] { return std::all_of(clients.begin(), clients.end(), [](const auto &c) { return c->done(); }); },
            120000));
        for (const auto &client : clients)
            QCOMPARE(client->succeeded(), kPerClient);

        // Each booking once, with its own name and party size (nothing from
        // another client's row).
        const QStringList rows = query(QStringLiteral("SELECT remarks || '|' || name || '|' || people || '|' || id"
                                                      " FROM bookings"));
        QCOMPARE(rows.size(), kClients * kPerClient);
        QSet<QString> remarks;
        QSet<QString> ids;
        for (const QString &row : rows) {
            const QStringList parts = row.split(QLatin1Char('|'));
            QCOMPARE(parts.size(), 4);
            const QString client = parts.at(0).mid(1, parts.at(0).indexOf(QLatin1Char('-')) - 1);
            QCOMPARE(parts.at(1), QStringLiteral("客户") + client);
            QCOMPARE(parts.at(2), QString::number(1 + client.toInt()));
            remarks << parts.at(0);
            ids << parts.at(3);
        }
        QCOMPARE(remarks.size(), kClients * kPerClient);
        QCOMPARE(ids.size(), kClients * kPerClient);

        const QStringList asked = query(QStringLiteral("SELECT question FROM ask_questions WHERE question LIKE 'q%'"));
        QCOMPARE(asked.size(), kClients * kPerClient);
        QCOMPARE(QSet<QString>(asked.begin(), asked.end()).size(), kClients * kPerClient);
        for (int c = 0; c < kClients; ++c)
            QVERIFY(asked.contains(QStringLiteral("q%1-%2").arg(c).arg(kPerClient - 1)));
        for (const auto &platform : platforms) {
            const QJsonObject page =
                get(at(
                        *platform, [&] { return NetURL::VantaGetQustionPage(1, QStringLiteral("1024")); }, home))
                    .value(QLatin1String("value"))
                    .toObject();
            QCOMPARE(page.value(QLatin1String("total")).toString().toInt(), before + kClients * kPerClient);
        }
    }

    // The database records its schema version; a platform refuses one that a
    // newer platform has migrated further, and says so.
    void newerSchemaIsRefused()
    {
        {
            const auto platforms = instances(1);
            QCOMPARE(platforms.size(), size_t(1));
        }
        const QStringList versions = query(QStringLiteral("SELECT version FROM schema_migrations ORDER BY version"));
        QVERIFY(!versions.isEmpty());
        QCOMPARE(versions.first(), QStringLiteral("1"));
        query(QStringLiteral("INSERT INTO schema_migrations (version, what, applied_at) VALUES (9999, 'later', 0)"));

        const auto [code, errors] = refusedStart({QStringLiteral("--db"), DemoProcess::databaseFor(m_db)});
        QCOMPARE(code, 1);
        QVERIFY2(errors.contains(QStringLiteral("schema version 9999, newer than this platform")), qPrintable(errors));
        // Refused, not changed.
        QCOMPARE(query(QStringLiteral("SELECT MAX(version) FROM schema_migrations")),
                 QStringList{QStringLiteral("9999")});
    }

    // A password never stands on the command line: a URL with one is refused
    // before anything is opened; a password file must be readable.
    void passwordsStayOffTheCommandLine()
    {
        const auto [code, errors] =
            refusedStart({QStringLiteral("--db"), QStringLiteral("postgresql://staff:secret@127.0.0.1:5432/lumenar")});
        QCOMPARE(code, 1);
        QVERIFY2(errors.contains(QStringLiteral("PGPASSWORD")), qPrintable(errors));
        QVERIFY(!errors.contains(QStringLiteral("secret")));

        const auto [missingCode, missing] =
            refusedStart({QStringLiteral("--db"), QStringLiteral("postgresql://staff@127.0.0.1:5432/lumenar"),
                          QStringLiteral("--db-password-file"), m_dir.filePath(QStringLiteral("no-such-file"))});
        QCOMPARE(missingCode, 2);
        QVERIFY2(missing.contains(QStringLiteral("cannot read the password file")), qPrintable(missing));
    }

    // The state of an SQLite file moves to PostgreSQL: accounts, sessions,
    // bookings and questions come along, new rows are numbered after the
    // copied ones, and a database that has rows already is not written to.
    void migrateMovesAnSqliteFile()
    {
        if (!DemoProcess::onPostgres())
            QSKIP("moves a file to PostgreSQL");
        const QString file = m_dir.filePath(QStringLiteral("moving.sqlite"));
        QString token;
        int total = 0;
        {
            DemoProcess old;
            QVERIFY(
                old.start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                           DemoProcess::sampleDataDir(), QStringLiteral("--db"), QStringLiteral("sqlite:") + file}));
            old.pointClientHere();
            token = get(NetURL::VantaGetLoginWithEmail(kSharedAccount, kSharedPassword))
                        .value(QLatin1String("value"))
                        .toObject()
                        .value(QLatin1String("kvuser"))
                        .toString();
            QVERIFY(!token.isEmpty());
            QCOMPARE(status(get(NetURL::WantAdvisorRequestWithTime(future(2), 1024, QStringLiteral("搬家"),
                                                                   kSharedAccount, QStringLiteral("1"),
                                                                   QStringLiteral("搬家前的预约"), QString()))),
                     1);
            QCOMPARE(status(get(NetURL::VantaTWandvantaId(QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"),
                                                          QStringLiteral("搬家前的问题")))),
                     1);
            total = get(NetURL::VantaGetQustionPage(1, QStringLiteral("1024")))
                        .value(QLatin1String("value"))
                        .toObject()
                        .value(QLatin1String("total"))
                        .toString()
                        .toInt();
        }

        const QString target = DemoProcess::databaseFor(m_db);
        QProcess migrate;
        migrate.start(QStringLiteral(LUMENAR_DEMO_BINARY),
                      {QStringLiteral("migrate"), QStringLiteral("--from"), file, QStringLiteral("--db"), target});
        QVERIFY(migrate.waitForFinished(kWaitMs));
        QVERIFY2(migrate.exitCode() == 0, migrate.readAllStandardError().constData());

        const auto platforms = instances(1);
        QCOMPARE(platforms.size(), size_t(1));
        // Logged in before the move, still logged in.
        QCOMPARE(status(get(NetURL::VantaGetVIPStatusWithId(1024, QStringLiteral("10001")), token)), 1);
        const QJsonArray history = get(NetURL::GetAdvisorHistoryWithPage(1)).value(QLatin1String("value")).toArray();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().toObject().value(QLatin1String("remarks")).toString(), QStringLiteral("搬家前的预约"));
        const QJsonObject page =
            get(NetURL::VantaGetQustionPage(1, QStringLiteral("1024"))).value(QLatin1String("value")).toObject();
        QCOMPARE(page.value(QLatin1String("total")).toString().toInt(), total);
        QCOMPARE(page.value(QLatin1String("list")).toArray().first().toObject().value(QLatin1String("question")),
                 QJsonValue(QStringLiteral("搬家前的问题")));
        const QJsonObject next =
            get(NetURL::WantAdvisorRequestWithTime(future(4), 1024, QStringLiteral("搬家"), kSharedAccount,
                                                   QStringLiteral("1"), QStringLiteral("搬家后"), QString()));
        QCOMPARE(status(next), 1);
        QVERIFY(next.value(QLatin1String("value")).toObject().value(QLatin1String("id")).toString().toLongLong() >
                history.first().toObject().value(QLatin1String("id")).toString().toLongLong());

        QProcess again;
        again.start(QStringLiteral(LUMENAR_DEMO_BINARY),
                    {QStringLiteral("migrate"), QStringLiteral("--from"), file, QStringLiteral("--db"), target});
        QVERIFY(again.waitForFinished(kWaitMs));
        QCOMPARE(again.exitCode(), 1);
        QVERIFY(again.readAllStandardError().contains("is not empty"));
    }

    // "sqlite:PATH" names the same kind of file as a plain path.
    void sqliteUrlNamesAFile()
    {
        if (DemoProcess::onPostgres())
            QSKIP("a form of the SQLite engine");
        const QString file = m_dir.filePath(QStringLiteral("named.sqlite"));
        DemoProcess platform;
        QVERIFY(
            platform.start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                            DemoProcess::sampleDataDir(), QStringLiteral("--db"), QStringLiteral("sqlite:") + file}));
        QVERIFY(QFileInfo(file).size() > 0);
    }
};

LUMENAR_TEST(TestSharedStateRoutes)
#include "tst_sharedstate.moc"
