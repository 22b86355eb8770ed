#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/AlertView.h"
#include "platform/Defaults.h"
#include "platform/Reachability.h"
#include "util/CheckNetwork.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port that takes no more connections and never refuses one: its
// accept queue is full (listen backlog 0, one connection queued and never
// accepted), so the kernel drops further connection attempts unanswered,
// as a black-holed host does.
class BlackHole
{
public:
    BlackHole()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            qFatal("cannot open the black-hole port");
        m_port = ntohs(addr.sin_port);
        for (int &filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr *>(&addr), len);
        }
        // The fillers' handshakes complete (the kernel queues them unaccepted).
        const bool queued = QTest::qWaitFor([this] {
            for (int filler : m_fillers) {
                pollfd p{filler, POLLOUT, 0};
                if (::poll(&p, 1, 0) != 1)
                    return false;
            }
            return true;
        });
        if (!queued)
            qFatal("the black-hole port did not fill");
    }
    ~BlackHole()
    {
        for (int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_fillers[1] = {-1};
    quint16 m_port = 0;
};

constexpr qint64 kAtOnceMs = 100;

} // namespace

class TestCheckNetwork : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
private Q_SLOTS:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->close();
        m_home.reset();
    }

    void networkUp()
    {
        QVERIFY(CheckNetwork::isExistenceNetwork());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void networkDown()
    {
        m_home->setNetworkUp(false);
        QVERIFY(!CheckNetwork::isExistenceNetwork());
        const QList<AlertView *> alerts = AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        QPointer<AlertView> alert = alerts.first();
        QCOMPARE(alert->title(), QStringLiteral("哎呀！"));
        QCOMPARE(alert->message(), QStringLiteral("你的网络好像有问题，请重试！"));
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        QVERIFY(alert->isVisible());

        // Its one button only closes it.
        QTest::mouseClick(alert->button(0), Qt::LeftButton);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QTRY_VERIFY(alert.isNull());
    }

    void repeatedChecksShowOneAlert()
    {
        m_home->setNetworkUp(false);
        QVERIFY(!CheckNetwork::isExistenceNetwork());
        QVERIFY(!CheckNetwork::isExistenceNetwork());
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        // Once it is dismissed, the next failure raises it again.
        QTest::mouseClick(AlertView::visibleAlerts().first()->button(0), Qt::LeftButton);
        QVERIFY(!CheckNetwork::isExistenceNetwork());
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
    }

    // A host that never answers costs the caller nothing: the check answers
    // from what it knows and learns the rest in the background, and no answer
    // within the bound counts as no network.
    void silentHostNeverBlocks_data()
    {
        QTest::addColumn<bool>("hangingConnector"); // else a real connect to a black-holed port
        QTest::newRow("connect never answered") << false;
        QTest::newRow("name lookup never answered") << true;
    }

    void silentHostNeverBlocks()
    {
        QFETCH(bool, hangingConnector);
        int connects = 0;
        if (hangingConnector)
            Reachability::setConnector([&connects](const QString &, quint16, QObject *, std::function<void(bool)>) {
                ++connects; // and never answers
            });
        Reachability::setConnectTimeoutMs(300);
        BlackHole hole;
        Defaults::setValue(QStringLiteral("REACHABILITY_HOST"), QStringLiteral("127.0.0.1:%1").arg(hole.port()));

        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 5; ++i)
            QVERIFY(CheckNetwork::isExistenceNetwork()); // nothing known yet
        QVERIFY2(clock.elapsed() < kAtOnceMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(Reachability::isRefreshing());
        if (hangingConnector)
            QCOMPARE(connects, 1); // one refresh at a time
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(!Reachability::isRefreshing(), 5000);
        clock.restart();
        QVERIFY(!CheckNetwork::isExistenceNetwork());
        QVERIFY(clock.elapsed() < kAtOnceMs);
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
    }

    // An empty host setting is no check at all, not "no network".
    void emptyHostIsNoCheck_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
    }

    void emptyHostIsNoCheck()
    {
        QFETCH(QString, host);
        Defaults::setValue(QStringLiteral("REACHABILITY_HOST"), host);
        QVERIFY(CheckNetwork::isExistenceNetwork());
        QVERIFY(!Reachability::isRefreshing());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void networkBackUp()
    {
        m_home->setNetworkUp(false);
        QVERIFY(!CheckNetwork::isExistenceNetwork());
        m_home->setNetworkUp(true);
        QVERIFY(CheckNetwork::isExistenceNetwork());
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
    }
};
LUMENAR_TEST(TestCheckNetwork)

#include "tst_checknetwork.moc"
