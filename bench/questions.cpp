// Question list pages against the number of stored questions: the demo platform
// with its sample questions and with 100,000, the same first pages asked of both.
// A page must answer within 2x of the near-empty database (throughput and median);
// the exit code says whether it did.
//
//   lumenar-bench-questions [REQUESTS]   (default 2000 per database; loopback only)
#include "DemoPlatformRun.h"
#include "HttpLoad.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kManyQuestions = 100000;
constexpr int kConcurrency = 4;
constexpr int kWarmUp = 200;
constexpr int kTimeLimitMs = 120000;
constexpr double kAllowedFactor = 2.0;

// Fills the questions table up to the given count, spread over the last year.
bool fill(const QString &db, int total, QString *error)
{
    bool ok = false;
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        sql.setDatabaseName(db);
        if (sql.open()) {
            QSqlQuery query(sql);
            query.exec(QStringLiteral("SELECT COUNT(*) FROM ask_questions"));
            const int have = query.next() ? query.value(0).toInt() : 0;
            sql.transaction();
            query.prepare(QStringLiteral("INSERT INTO ask_questions (question, usernick, tags, referer, asked_at)"
                                         " VALUES (?, ?, '', '', ?)"));
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            ok = true;
            for (int i = have; i < total && ok; ++i) {
                query.addBindValue(QStringLiteral("第%1个问题：保养周期是多久？").arg(i));
                query.addBindValue(QStringLiteral("车友%1").arg(i % 997));
                query.addBindValue(now - qint64(i) * 311 % (365 * 86400));
                ok = query.exec();
            }
            ok = ok && sql.commit();
            if (!ok)
                *error = query.lastError().text() + sql.lastError().text();
        } else {
            *error = sql.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

struct Figures
{
    int questions = 0;
    HttpLoad::Result result;
};

bool measure(const QString &db, int questions, int requests, Figures *figures, QString *error)
{
    DemoPlatformRun platform;
    // The first start makes the tables and adds the sample questions.
    if (!platform.start(db, {}, error))
        return false;
    platform.stop();
    if (questions > 0 && !fill(db, questions, error))
        return false;
    if (!platform.start(db, {}, error))
        return false;

    auto target = [](int index) {
        return QByteArray("/api.php?m=ask&a=question_list&vantaid=1024&page=") + QByteArray::number(index % 5 + 1) +
            "&count=10&datatype=json";
    };
    int total = 0;
    auto check = [&total](int, int status, const QByteArray &body) {
        const QJsonObject envelope = QJsonDocument::fromJson(body).object();
        total = envelope.value(QStringLiteral("value")).toObject().value(QStringLiteral("total")).toString().toInt();
        return status == 200 && envelope.value(QStringLiteral("status")).toInt() == 1;
    };
    HttpLoad::run(platform.port(), kWarmUp, kConcurrency, kTimeLimitMs, target, check);
    figures->result = HttpLoad::run(platform.port(), requests, kConcurrency, kTimeLimitMs, target, check);
    figures->questions = total;
    return true;
}

void print(const char *label, const Figures &f)
{
    std::printf("%-12s %7d questions  %6d requests  %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms  errors %d\n", label,
                f.questions, f.result.sent, f.result.throughput(), f.result.percentileMs(50), f.result.percentileMs(99),
                f.result.errors);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int requests = qBound(100, argc > 1 ? QByteArray(argv[1]).toInt() : 2000, 100000);
    QTemporaryDir dir;
    QString error;
    Figures few;
    Figures many;
    if (!measure(dir.filePath(QStringLiteral("few.sqlite")), 0, requests, &few, &error) ||
        !measure(dir.filePath(QStringLiteral("many.sqlite")), kManyQuestions, requests, &many, &error)) {
        std::fprintf(stderr, "lumenar-bench-questions: %s\n", qPrintable(error));
        return 2;
    }
    print("near-empty", few);
    print("filled", many);
    const double throughputFactor =
        many.result.throughput() > 0 ? few.result.throughput() / many.result.throughput() : 1e9;
    const double medianFactor =
        few.result.percentileMs(50) > 0 ? many.result.percentileMs(50) / few.result.percentileMs(50) : 1e9;
    const bool within = throughputFactor <= kAllowedFactor && medianFactor <= kAllowedFactor &&
        few.result.errors == 0 && many.result.errors == 0;
    std::printf("slow-down: throughput x%.2f, median x%.2f (allowed x%.1f): %s\n", throughputFactor, medianFactor,
                kAllowedFactor, within ? "within" : "EXCEEDED");
    return within ? 0 : 1;
}
