// A bounded load run against the demo platform on loopback, on SQLite and on
// PostgreSQL (when a server is named, see BenchDatabase): clients with one
// request in flight each ask question lists and threads and post signed
// questions, every one with its own text. Prints throughput, p50/p99 latency and
// errors, then stops the platform and checks its database: every acknowledged
// question is stored exactly once and nothing else was stored.
//
//   lumenar-bench-load [--requests N] [--clients C] [--seconds S] [--post-every K]
//   (defaults 4000, 16, 60, 4; the platform allows 32 connections per address)
#include "BenchDatabase.h"
#include "DemoPlatformRun.h"
#include "HttpLoad.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <cstdio>

namespace {

// Appended to the signed text only before hashing; it never appears in the request sent on the
// wire.
constexpr const char *kSignSuffix = "@qolpe&tarvin*";
// The sid of every posted question, so all posts of every run share one device id.
constexpr const char *kDeviceId = "BENCH-LOAD-0001";
// The thread id that every qa_info read asks for; each such read targets this same thread.
constexpr const char *kSeededQuestion = "3024";

// One command-line option: its name, its value when absent, and its upper limit; the lower limit
// is 1 for every option, applied in main with qBound.
struct Bound
{
    const char *name;
    int fallback;
    int max;
};

// A signed question_add exactly as the client builds it: the digest over the
// unescaped text before "&sign=", the values escaped on the wire.
QByteArray signedQuestion(const QString &hostPort, const QString &text)
{
    // The pairs appear in this order both in the signed text and on the wire, so moving or adding
    // a pair changes the digest.
    const QList<std::pair<QString, QString>> pieces{{QStringLiteral("m"), QStringLiteral("ask")},
                                                    {QStringLiteral("a"), QStringLiteral("question_add")},
                                                    {QStringLiteral("question"), text},
                                                    {QStringLiteral("tags"), QStringLiteral("压测")},
                                                    {QStringLiteral("vantaid"), QStringLiteral("1024")},
                                                    {QStringLiteral("sid"), QString::fromLatin1(kDeviceId)},
                                                    {QStringLiteral("product_code"), QStringLiteral("4003")},
                                                    {QStringLiteral("datatype"), QStringLiteral("json")}};
    QStringList raw;
    QList<QByteArray> wire;
    // raw keeps values as they are while wire percent-encodes them, so the " & " and "=" in a
    // question stay literal in the digest but become %26 and %3D on the wire and do not split the
    // query.
    for (const auto &[key, value] : pieces) {
        raw << key + QLatin1Char('=') + value;
        wire << key.toUtf8() + '=' + QUrl::toPercentEncoding(value);
    }
    // The digest covers the scheme, host and port as well as the query, so the same text signed
    // for another port gives another sign.
    const QString signedText = QStringLiteral("http://") + hostPort + QStringLiteral("/api.php?") +
        raw.join(QLatin1Char('&')) + QString::fromLatin1(kSignSuffix);
    const QByteArray sign = QCryptographicHash::hash(signedText.toUtf8(), QCryptographicHash::Md5).toHex();
    // Only the path and query are returned; HttpLoad::run is given the port separately.
    return "/api.php?" + wire.join('&') + "&sign=" + sign;
}

// One load run on the database; 0 sound, 1 not, 2 could not run.
int runOn(const QString &db, int requests, int clients, int seconds, int postEvery)
{
    DemoPlatformRun platform;
    QString error;
    if (!platform.start(db, {}, &error)) {
        std::fprintf(stderr, "lumenar-bench-load: %s\n", qPrintable(error));
        return 2;
    }

    // Eight characters of a fresh UUID tag this run's texts, so rows left by earlier runs on the
    // same database fall outside the LIKE below; the tag is hex and dashes only, so it adds no
    // LIKE wildcards.
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    // The index makes each text distinct, so the sets below hold one entry per post.
    auto questionText = [&run](int index) { return QStringLiteral("压测 %1 第%2问 & 保养=多久?").arg(run).arg(index); };
    // With postEvery 4, indexes 0, 4, 8 are posts, 1, 5, 9 thread reads and the rest list pages;
    // with postEvery 1 every request is a post, and with 2 there are no list reads.
    auto isPost = [postEvery](int index) { return index % postEvery == 0; };
    const QString hostPort = platform.hostPort();
    auto target = [&](int index) -> QByteArray {
        if (isPost(index))
            return signedQuestion(hostPort, questionText(index));
        if (index % postEvery == 1)
            return QByteArray("/api.php?m=ask&a=qa_info&questionid=") + kSeededQuestion + "&datatype=json";
        // The list page cycles through 1 to 3 in steps of postEvery indexes: with 4, indexes 2 and
        // 3 ask page 1, 6 and 7 page 2, 10 and 11 page 3, and 14 page 1 again.
        return "/api.php?m=ask&a=question_list&vantaid=1024&page=" + QByteArray::number(index / postEvery % 3 + 1) +
            "&count=10&datatype=json";
    };
    QSet<QString> acknowledged;
    QSet<QString> posted;
    // A post counts as acknowledged only on HTTP 200 with JSON status 1; a body that is not JSON
    // yields status 0. A failed post stays in posted but not in acknowledged.
    auto check = [&](int index, int status, const QByteArray &body) {
        const bool ok =
            status == 200 && QJsonDocument::fromJson(body).object().value(QStringLiteral("status")).toInt() == 1;
        if (isPost(index)) {
            posted << questionText(index);
            if (ok)
                acknowledged << questionText(index);
        }
        return ok;
    };
    const HttpLoad::Result result = HttpLoad::run(platform.port(), requests, clients, seconds * 1000, target, check);
    platform.stop();

    // Every text this run posted, as stored.
    int exactlyOnce = 0;
    int duplicated = 0;
    int missing = 0;
    int unacknowledged = 0;
    {
        // The connection is opened inside this block so that sql and query are gone before
        // removeDatabase, which Qt requires of a named connection.
        QSqlDatabase sql = BenchDatabase::add(QStringLiteral("check"), db);
        if (!sql.open()) {
            std::fprintf(stderr, "lumenar-bench-load: cannot open %s\n", qPrintable(db));
            return 2;
        }
        QSqlQuery query(sql);
        query.prepare(
            QStringLiteral("SELECT question, COUNT(*) FROM ask_questions WHERE question LIKE ? GROUP BY question"));
        query.addBindValue(QStringLiteral("压测 %1 %").arg(run));
        query.exec();
        QSet<QString> stored;
        // Each stored text of this run is sorted once: stored without acknowledgement,
        // acknowledged and stored exactly once, or acknowledged and stored more than once.
        while (query.next()) {
            const QString text = query.value(0).toString();
            stored << text;
            if (!acknowledged.contains(text))
                ++unacknowledged;
            else if (query.value(1).toInt() == 1)
                ++exactlyOnce;
            else
                ++duplicated;
        }
        // An acknowledged text that the query did not return is counted as missing.
        for (const QString &text : std::as_const(acknowledged))
            missing += stored.contains(text) ? 0 : 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));

    std::printf("requests %d (of %d) from %d clients in %.2f s: %.0f req/s\n", result.sent, requests, clients,
                result.seconds, result.throughput());
    std::printf("latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", result.percentileMs(50), result.percentileMs(99),
                result.percentileMs(100));
    // Reads are all timed requests less the posts; posts per second counts acknowledged ones only,
    // and both give 0 when no time elapsed.
    std::printf("reads (list pages, threads) %.0f/s, posts %.0f/s\n",
                result.seconds > 0 ? (result.latenciesMs.size() - posted.size()) / result.seconds : 0,
                result.seconds > 0 ? acknowledged.size() / result.seconds : 0);
    std::printf("errors %d\n", result.errors);
    std::printf("questions posted %lld, acknowledged %lld, stored exactly once %d, duplicated %d, missing %d,"
                " stored unacknowledged %d\n",
                qlonglong(posted.size()), qlonglong(acknowledged.size()), exactlyOnce, duplicated, missing,
                unacknowledged);
    const bool sound = result.errors == 0 && exactlyOnce == acknowledged.size() && duplicated == 0 && missing == 0 &&
        unacknowledged == 0;
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const Bound bounds[] = {
        {"requests", 4000, 100000}, {"clients", 16, 30}, {"seconds", 60, 600}, {"post-every", 4, 1000}};
    QList<QCommandLineOption> options;
    for (const Bound &bound : bounds) {
        options << QCommandLineOption(QString::fromLatin1(bound.name),
                                      QStringLiteral("at most %1 (default %2)").arg(bound.max).arg(bound.fallback),
                                      QStringLiteral("n"), QString::number(bound.fallback));
    }
    parser.addOptions(options);
    parser.process(app);
    int values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = qBound(1, parser.value(options.at(i)).toInt(), bounds[i].max);
    // The four names take bounds in order, so a new option must be added to bounds in the same
    // place.
    const auto [requests, clients, seconds, postEvery] = values;

    // Holds each engine's database files and removes them when main returns.
    QTemporaryDir dir;
    bool allSound = true;
    // Side by side: the same load on each engine.
    for (const QString &engine : BenchDatabase::engines()) {
        std::printf("== %s\n", qPrintable(engine));
        QString error;
        const QString db = BenchDatabase::make(engine, dir.path(), QStringLiteral("load"), &error);
        if (db.isEmpty()) {
            std::fprintf(stderr, "lumenar-bench-load: %s\n", qPrintable(error));
            return 2;
        }
        // A run that could not start ends everything with 2; a run that was not sound still lets
        // the next engine run, then makes the exit code 1.
        const int sound = runOn(db, requests, clients, seconds, postEvery);
        if (sound == 2)
            return 2;
        allSound = allSound && sound == 0;
    }
    return allSound ? 0 : 1;
}
