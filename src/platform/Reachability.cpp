#include "platform/Reachability.h"

#include "platform/Defaults.h"

#include <QTcpSocket>
#include <QUrl>

bool Reachability::isReachable()
{
    const QString target = Defaults::string(QStringLiteral("REACHABILITY_HOST"));
    if (target.isEmpty())
        return false;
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
    const bool ok = socket.waitForConnected(kConnectTimeoutMs);
    socket.abort();
    return ok;
}
