#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

// Sends a bounded number of GET requests to one loopback port from a fixed number
// of clients, each with one request in flight on its own kept-alive connection,
// and measures every request from send to answer. Stops early at the time limit.
class HttpLoad
{
public:
    // Path and query of request number index.
    using Target = std::function<QByteArray(int index)>;
    // Whether the answer to request number index is a success.
    using Check = std::function<bool(int index, int httpStatus, const QByteArray &body)>;

    struct Result
    {
        int sent = 0;
        int errors = 0;
        double seconds = 0;
        QList<double> latenciesMs; // of every answered request

        double throughput() const { return seconds > 0 ? latenciesMs.size() / seconds : 0; }
        // The p-th percentile latency (nearest rank), p in [0, 100].
        double percentileMs(double p) const;
    };

    static Result run(quint16 port, int count, int concurrency, int timeLimitMs, const Target &target,
                      const Check &check);
};
