#include "support/TestHome.h"

#include "platform/AlertView.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "platform/Reachability.h"
#include "platform/UrlOpener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
QTcpServer *reachabilityServer()
{
    // Accepts connections for the whole run, so "the network is up" in tests
    // means a real TCP connect succeeds.
    static QTcpServer *server = [] {
        auto *s = new QTcpServer;
        s->setMaxPendingConnections(1000);
        s->listen(QHostAddress::LocalHost, 0);
        // Each check leaves a connection behind; close them so the queue never fills.
        QObject::connect(s, &QTcpServer::newConnection, s, [s] {
            while (QTcpSocket *socket = s->nextPendingConnection()) {
                socket->abort();
                socket->deleteLater();
            }
        });
        return s;
    }();
    return server;
}

QList<void (*)()> &resets()
{
    static QList<void (*)()> list;
    return list;
}

void runResets()
{
    for (void (*reset)() : resets())
        reset();
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
}

bool TestHome::addReset(void (*reset)())
{
    resets().append(reset);
    return true;
}

void TestHome::initProcess()
{
    UrlOpener::setRecordOnly(true);
    reachabilityServer();
}

TestHome::TestHome()
{
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->close();
    AppPaths::setHome(m_dir.path());
    Defaults::reset();
    runResets();
    Reachability::setConnector(nullptr);
    Reachability::setConnectTimeoutMs(0);
    Reachability::reset();
    Defaults::registerDefaults({{QStringLiteral("DEVICE_ID"), QString::fromLatin1(kDeviceId)},
                                {QStringLiteral("SIGN_SUFFIX"), QStringLiteral("@qolpe&tarvin*")}});
    setNetworkUp(true);
    UrlOpener::clearOpened();
}

TestHome::~TestHome()
{
    runResets();
}

QString TestHome::path() const
{
    return m_dir.path();
}

void TestHome::setNetworkUp(bool up)
{
    const quint16 port = up ? reachabilityServer()->serverPort() : closedPort();
    Defaults::setValue(QStringLiteral("REACHABILITY_HOST"), QStringLiteral("127.0.0.1:%1").arg(port));
    // The check answers from what it last learnt: let it learn the new state
    // (a loopback connect or refusal takes milliseconds).
    Reachability::refresh();
    if (!QTest::qWaitFor([] { return !Reachability::isRefreshing(); }, Reachability::kConnectTimeoutMs * 2))
        qWarning("the reachability check did not learn the new state");
}
