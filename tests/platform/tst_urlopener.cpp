#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/UrlOpener.h"

#include <QTest>

#include <memory>

class TestUrlOpener : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
private Q_SLOTS:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void schemes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << QStringLiteral("http://example.com/a?b=1") << true;
        QTest::newRow("https") << QStringLiteral("https://example.com/") << true;
        QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://EXAMPLE.COM/") << true;
        QTest::newRow("tel") << QStringLiteral("tel://4008001234") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com/x") << false;
        QTest::newRow("mailto") << QStringLiteral("mailto:a@example.com") << false;
        QTest::newRow("sms") << QStringLiteral("sms:10086") << false;
        QTest::newRow("no scheme") << QStringLiteral("example.com") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void schemes()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        const QUrl url(address);
        QCOMPARE(UrlOpener::canOpen(url), opens);
        QCOMPARE(UrlOpener::openURL(url), opens);
        QCOMPARE(UrlOpener::opened(), opens ? QList<QUrl>{url} : QList<QUrl>{});
    }

    void recordsInOrder()
    {
        QVERIFY(UrlOpener::openURL(QUrl(QStringLiteral("tel://1"))));
        QVERIFY(!UrlOpener::openURL(QUrl(QStringLiteral("file:///x"))));
        QVERIFY(UrlOpener::openURL(QUrl(QStringLiteral("https://b.example/"))));
        QCOMPARE(UrlOpener::opened(),
                 (QList<QUrl>{QUrl(QStringLiteral("tel://1")), QUrl(QStringLiteral("https://b.example/"))}));
        UrlOpener::clearOpened();
        QVERIFY(UrlOpener::opened().isEmpty());
    }
};
LUMENAR_TEST(TestUrlOpener)

#include "tst_urlopener.moc"
