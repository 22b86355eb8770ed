#include "platform/Reachability.h"

#include "platform/Defaults.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUrl>

namespace {

bool connects(const QString &target)
{
    // Accept "host:port" or a full origin.
    QUrl url = QUrl::fromUserInput(target.contains(QLatin1String("://"))
                                       ? target
                                       : QStringLiteral("tcp://") + target);
    const QString host = url.host();
    const int port = url.port(80);
    if (host.isEmpty())
        return false;
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    const bool ok = socket.waitForConnected(Reachability::kConnectTimeoutMs);
    socket.abort();
    return ok;
}

} // namespace

bool Reachability::isReachable()
{
    const QString target = Defaults::string(QStringLiteral("REACHABILITY_HOST"));
    if (target.isEmpty())
        return false;
    // One remembered answer, for the host it was asked of.
    static QString lastTarget;
    static bool lastAnswer = false;
    static QElapsedTimer age;
    if (age.isValid() && target == lastTarget && age.elapsed() < kMemoryMs)
        return lastAnswer;
    lastAnswer = connects(target);
    lastTarget = target;
    age.start();
    return lastAnswer;
}
