/*
 * run drives its own event loop. Each of the concurrency clients starts one request. Each reply's
 * finished handler records the latency, counts errors and calls sendNext for the same client, so
 * each client keeps one request in flight. The loop quits when the last reply in flight finishes
 * after count requests or the time limit. percentileMs takes the nearest rank of a sorted copy.
 */
#include "HttpLoad.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A request that takes longer counts as an error instead of stalling the run.
constexpr int kTransferTimeoutMs = 10000;

} // namespace

double HttpLoad::Result::percentileMs(double p) const
{
    if (latenciesMs.isEmpty())
        return 0;
    QList<double> sorted = latenciesMs;
    std::sort(sorted.begin(), sorted.end());
    // 10 samples at p = 95 give rank ceil(9.5) = 10, index 9; p = 0 gives rank 0, bounded to index
    // 0.
    const qsizetype rank = qsizetype(std::ceil(p / 100.0 * sorted.size()));
    return sorted.at(qBound<qsizetype>(0, rank - 1, sorted.size() - 1));
}

HttpLoad::Result HttpLoad::run(quint16 port, int count, int concurrency, int timeLimitMs, const Target &target,
                               const Check &check)
{
    Result result;
    result.latenciesMs.reserve(count);
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(port);
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    int next = 0;
    int inFlight = 0;
    bool timeUp = false;
    // The timer only stops new sends; requests already in flight still finish.
    QTimer::singleShot(timeLimitMs, &loop, [&] { timeUp = true; });

    std::vector<std::unique_ptr<QNetworkAccessManager>> clients;
    // Held in a std::function so reply handlers can call it again. The reference captures stay
    // valid because loop.exec blocks until every reply is done.
    std::function<void(QNetworkAccessManager *)> sendNext = [&](QNetworkAccessManager *client) {
        // Only the reply that finishes last quits the loop.
        if (next >= count || timeUp) {
            if (inFlight == 0)
                loop.quit();
            return;
        }
        const int index = next++;
        QNetworkRequest request(QUrl::fromEncoded(origin + target(index)));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(kTransferTimeoutMs);
        ++inFlight;
        ++result.sent;
        // One timer per request on the heap, deleted in its handler.
        QElapsedTimer *started = new QElapsedTimer;
        started->start();
        QNetworkReply *reply = client->get(request);
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, started, index, client] {
            const double ms = started->nsecsElapsed() / 1e6;
            delete started;
            --inFlight;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Any reply with an HTTP status counts as answered, error statuses too; only failures
            // without a status are left out.
            if (reply->error() == QNetworkReply::NoError || status != 0)
                result.latenciesMs << ms;
            // check runs only for replies without a network error; either failure counts once.
            if (reply->error() != QNetworkReply::NoError || !check(index, status, reply->readAll()))
                ++result.errors;
            reply->deleteLater();
            sendNext(client);
        });
    };
    for (int i = 0; i < concurrency; ++i) {
        clients.push_back(std::make_unique<QNetworkAccessManager>());
        sendNext(clients.back().get());
    }
    // With count or concurrency 0 nothing was sent and nothing would quit the loop.
    if (inFlight > 0)
        loop.exec();
    result.seconds = clock.nsecsElapsed() / 1e9;
    return result;
}
