/*
 * Answers whether the host in REACHABILITY_HOST can be reached, from one shared State made on
 * first use. isReachable returns the cached answer and calls refresh when that answer is missing
 * or older than kMemoryMs. refresh creates a context QObject that owns a time-out timer and the
 * connect attempt, and whichever of the two answers first calls finish. finish stores the answer
 * and deletes the context, so the other one is dropped. The timer and the socket answer only
 * through a running event loop.
 */
#include "platform/Reachability.h"

#include "platform/Defaults.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// An entry is created only in finish, so its age has always been started once it exists.
struct HostState
{
    bool reachable = true;
    QElapsedTimer age;
};

struct State
{
    QHash<QString, HostState> hosts;
    QPointer<QObject> running; // the context of the refresh under way
    // Lets refresh tell a repeated request for the same target, which it ignores, from a changed
    // setting, which replaces the running refresh.
    QString runningTarget;
    Reachability::Connector connector;
    int timeoutMs = 0;
};

State &state()
{
    static State s;
    return s;
}

QString currentTarget()
{
    return Defaults::string(QStringLiteral("REACHABILITY_HOST")).trimmed();
}

// "host:port" or a full origin; port 80 when none is given.
bool splitTarget(const QString &target, QString *host, quint16 *port)
{
    const QUrl url(target.contains(QLatin1String("://")) ? target : QStringLiteral("tcp://") + target);
    *host = url.host();
    const int p = url.port(80);
    *port = quint16(p > 0 && p < 65536 ? p : 80);
    return !host->isEmpty();
}

// The connect of a real socket; its own name lookup does not block.
void tcpConnect(const QString &host, quint16 port, QObject *context, std::function<void(bool)> done)
{
    // The socket is a child of context, so deleting the context in finish also destroys it and its
    // connections.
    auto *socket = new QTcpSocket(context);
    QObject::connect(socket, &QTcpSocket::connected, context, [socket, done] {
        done(true);
        // Calling abort after done is sound because finish only schedules the deletion of the
        // context, so the socket still exists here.
        socket->abort();
    });
    // This covers both a failed name lookup and a refused connection; a silent host is left to
    // refresh's timer.
    QObject::connect(socket, &QTcpSocket::errorOccurred, context, [done] { done(false); });
    socket->connectToHost(host, port);
}

void finish(QObject *context, const QString &target, bool reachable)
{
    State &s = state();
    // The context identifies the refresh, so an answer from a context that was replaced or reset
    // matches nothing.
    if (s.running != context)
        return; // a late answer of a refresh already ended
    HostState &host = s.hosts[target];
    host.reachable = reachable;
    host.age.start();
    s.running = nullptr;
    s.runningTarget.clear();
    // Deletion is deferred because finish runs inside a slot of the context's own timer or socket.
    context->deleteLater();
}

} // namespace

bool Reachability::isReachable()
{
    const QString target = currentTarget();
    if (target.isEmpty())
        return true;
    // constFind inserts nothing, so asking about a new target does not create an entry with the
    // default true.
    const auto it = state().hosts.constFind(target);
    const bool known = it != state().hosts.constEnd();
    // A stale answer is still returned while the refresh runs: an answer 2500 ms old is older than
    // kMemoryMs (2000), so a refresh starts and the old value comes back.
    if (!known || it->age.elapsed() >= kMemoryMs)
        refresh();
    return known ? it->reachable : true;
}

void Reachability::refresh()
{
    State &s = state();
    const QString target = currentTarget();
    if (target.isEmpty())
        return;
    if (s.running) {
        if (s.runningTarget == target)
            return;
        // The setting changed: the old host's answer no longer matters.
        s.running->deleteLater();
        s.running = nullptr;
    }
    auto *context = new QObject;
    s.running = context;
    s.runningTarget = target;

    QString host;
    quint16 port = 0;
    // A target with no host, such as ":80", is recorded as unreachable at once and never reaches
    // the network.
    if (!splitTarget(target, &host, &port)) {
        finish(context, target, false);
        return;
    }
    // A time-out of zero or less falls back to kConnectTimeoutMs.
    QTimer::singleShot(s.timeoutMs > 0 ? s.timeoutMs : kConnectTimeoutMs, context,
                       [context, target] { finish(context, target, false); });
    // The guard turns a done that a connector calls after the context is gone into a no-op.
    const QPointer<QObject> guard = context;
    auto done = [guard, target](bool reachable) {
        if (guard)
            finish(guard, target, reachable);
    };
    if (s.connector)
        s.connector(host, port, context, done);
    else
        tcpConnect(host, port, context, done);
}

bool Reachability::isRefreshing()
{
    return state().running != nullptr;
}

void Reachability::setConnector(Connector connector)
{
    state().connector = std::move(connector);
}

void Reachability::setConnectTimeoutMs(int ms)
{
    state().timeoutMs = ms;
}

// The old context is deleted later, so any answer it gives meanwhile fails finish's check on
// running.
void Reachability::reset()
{
    State &s = state();
    if (s.running)
        s.running->deleteLater();
    s.running = nullptr;
    s.runningTarget.clear();
    s.hosts.clear();
}
