#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/AlertView.h"
#include "util/CheckNetwork.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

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
