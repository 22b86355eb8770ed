// Question list pages against the number of stored questions: the demo platform
// with its sample questions and with 100,000, the same first pages asked of both,
// on SQLite and on PostgreSQL (when a server is named, see BenchDatabase).
// A page must answer within 2x of the near-empty database (throughput and median);
// the exit code says whether it did.
//
//   lumenar-bench-questions [REQUESTS]   (default 2000 per database; loopback only)
#include "BenchDatabase.h"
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
    if (questions > 0 && !BenchDatabase::fillQuestions(db, questions, error))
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

void print(const QString &label, const Figures &f)
{
    std::printf("%-24s %7d questions  %6d requests  %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms  errors %d\n",
                qPrintable(label), f.questions, f.result.sent, f.result.throughput(), f.result.percentileMs(50),
                f.result.percentileMs(99), f.result.errors);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int requests = qBound(100, argc > 1 ? QByteArray(argv[1]).toInt() : 2000, 100000);
    QTemporaryDir dir;
    bool allWithin = true;
    // Side by side: the same pages of the same rows on each engine.
    for (const QString &engine : BenchDatabase::engines()) {
        QString error;
        Figures few;
        Figures many;
        const QString fewDb = BenchDatabase::make(engine, dir.path(), QStringLiteral("few"), &error);
        const QString manyDb =
            fewDb.isEmpty() ? QString() : BenchDatabase::make(engine, dir.path(), QStringLiteral("many"), &error);
        if (manyDb.isEmpty() || !measure(fewDb, 0, requests, &few, &error) ||
            !measure(manyDb, kManyQuestions, requests, &many, &error)) {
            std::fprintf(stderr, "lumenar-bench-questions (%s): %s\n", qPrintable(engine), qPrintable(error));
            return 2;
        }
        print(engine + QStringLiteral(" near-empty"), few);
        print(engine + QStringLiteral(" filled"), many);
        const double throughputFactor =
            many.result.throughput() > 0 ? few.result.throughput() / many.result.throughput() : 1e9;
        const double medianFactor =
            few.result.percentileMs(50) > 0 ? many.result.percentileMs(50) / few.result.percentileMs(50) : 1e9;
        const bool within = throughputFactor <= kAllowedFactor && medianFactor <= kAllowedFactor &&
            few.result.errors == 0 && many.result.errors == 0;
        std::printf("%s slow-down: throughput x%.2f, median x%.2f (allowed x%.1f): %s\n", qPrintable(engine),
                    throughputFactor, medianFactor, kAllowedFactor, within ? "within" : "EXCEEDED");
        allWithin = allWithin && within;
    }
    return allWithin ? 0 : 1;
}
