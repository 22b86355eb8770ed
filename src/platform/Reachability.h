#pragma once

#include <QString>
#include <functional>

class QObject;

// "Is the network usable", answered at once and never by waiting: the answer
// is the last known state of the setting REACHABILITY_HOST ("host:port" or an
// origin), and asking starts a background refresh when that state is unknown
// or older than kMemoryMs. A refresh is one TCP connect (the name lookup
// included) bounded by the connect time-out; no answer in time counts as
// unreachable. An empty setting means "no check": the network counts as
// usable. Before the first refresh of a host has answered, it counts as
// usable too: no answer yet is no evidence of a fault.
class Reachability
{
public:
    // Tries host:port and calls done(true or false) once, or never. Whatever
    // it creates lives under context, which is deleted when the refresh ends
    // (answered or timed out), so a late answer goes nowhere.
    using Connector = std::function<void(const QString &host, quint16 port, QObject *context,
                                         std::function<void(bool reachable)> done)>;

    static bool isReachable();
    // Starts a refresh of the current host unless one is running.
    static void refresh();
    static bool isRefreshing();

    // For tests: another way to connect (null restores the TCP connect), and
    // another bound (0 restores kConnectTimeoutMs).
    static void setConnector(Connector connector);
    static void setConnectTimeoutMs(int ms);
    // Forgets every host's state and drops a running refresh.
    static void reset();

    static constexpr int kConnectTimeoutMs = 1500;
    static constexpr int kMemoryMs = 2000;
};
