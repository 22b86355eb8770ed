/*
 * Exercises UrlOpener in record-only mode. Addresses it accepts are appended to opened() instead
 * of reaching a desktop, and each refusal goes through the notice handler as one text. canOpen
 * decides by scheme: http and https need a host, and tel, mailto and sms need something after the
 * colon. setRecordOnly's second argument sets whether the recorded desktop takes the address. A
 * caller may supply its own refusal text. init routes notices into m_notices, and cleanup undoes
 * both the handler and any refusing desktop a row set.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/UrlOpener.h"

#include <QTest>

#include <memory>

class TestUrlOpener : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
    // Every refusal text shown during the current test, in order.
    QStringList m_notices;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_notices.clear();
        UrlOpener::setNoticeHandler([this](const QString &text) { m_notices << text; });
    }
    void cleanup()
    {
        // The handler captures this, so it is cleared before the test object is gone.
        UrlOpener::setNoticeHandler({});
        // Without a second argument the desktop accepts again, as the later tests expect, which
        // undoes rows that set it to refuse.
        UrlOpener::setRecordOnly(true);
        m_home.reset();
    }

    // Web pages with a host, calls, mails and messages go to the system;
    // every other address is refused, and a refusal is told.
    void schemes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("http") << QStringLiteral("http://example.com/a?b=1") << true;
        QTest::newRow("https") << QStringLiteral("https://example.com/") << true;
        // The scheme is compared without regard to case, for sms and javascript too.
        QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://EXAMPLE.COM/") << true;
        // http and https need a host; a path alone or the bare scheme is refused.
        QTest::newRow("http without host") << QStringLiteral("http:///index.html") << false;
        QTest::newRow("https, scheme only") << QStringLiteral("https:") << false;
        QTest::newRow("tel with slashes") << QStringLiteral("tel://4008001234") << true;
        QTest::newRow("tel") << QStringLiteral("tel:0571-8818-2002") << true;
        QTest::newRow("tel, no number") << QStringLiteral("tel:") << false;
        QTest::newRow("mailto") << QStringLiteral("mailto:a@example.com") << true;
        QTest::newRow("mailto, nobody") << QStringLiteral("mailto:") << false;
        QTest::newRow("sms") << QStringLiteral("sms:10086") << true;
        QTest::newRow("SMS upper-case") << QStringLiteral("SMS:10086") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("JavaScript mixed case") << QStringLiteral("JavaScript:alert(1)") << false;
        QTest::newRow("data") << QStringLiteral("data:text/html;base64,PGI+eDwvYj4=") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com/x") << false;
        QTest::newRow("app scheme") << QStringLiteral("weixin://dl/business") << false;
        QTest::newRow("no scheme") << QStringLiteral("example.com") << false;
        QTest::newRow("no scheme, path") << QStringLiteral("www.example.com/offer?id=3") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void schemes()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        const QUrl url(address);
        // canOpen agrees with openURL, and only an accepted address is recorded.
        QCOMPARE(UrlOpener::canOpen(url), opens);
        QCOMPARE(UrlOpener::openURL(url), opens);
        QCOMPARE(UrlOpener::opened(), opens ? QList<QUrl>{url} : QList<QUrl>{});
        // A refusal produces exactly one notice, in the default text.
        QCOMPARE(m_notices, opens ? QStringList{} : QStringList{QStringLiteral("无法打开该链接")});
    }

    // An address the desktop will not take is handed on, comes back refused
    // and is told like any refusal.
    void desktopRefuses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("https") << QStringLiteral("https://example.com/");
        QTest::newRow("tel") << QStringLiteral("tel://4008001234");
        QTest::newRow("mailto") << QStringLiteral("mailto:a@example.com");
    }
    void desktopRefuses()
    {
        QFETCH(QString, address);
        // The second argument makes the recorded desktop refuse whatever it is handed.
        UrlOpener::setRecordOnly(true, false);
        const QUrl url(address);
        QVERIFY(UrlOpener::canOpen(url));
        QVERIFY(!UrlOpener::openURL(url));
        // The address passed the scheme check and was handed on, so it is recorded even though
        // openURL returns false.
        QCOMPARE(UrlOpener::opened(), QList<QUrl>{url});
        QCOMPARE(m_notices, QStringList{QStringLiteral("无法打开该链接")});
    }

    // A caller may tell a refusal in its own words, whether the desktop
    // refuses the address or the address is of no kind the app hands on.
    void refusalInTheCallersWords_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("desktopAccepts");
        QTest::addColumn<bool>("opens");
        QTest::newRow("taken") << QStringLiteral("tel:95511") << true << true;
        QTest::newRow("desktop refuses") << QStringLiteral("tel:95511") << false << false;
        QTest::newRow("no number") << QStringLiteral("tel:") << true << false;
    }
    void refusalInTheCallersWords()
    {
        QFETCH(QString, address);
        QFETCH(bool, desktopAccepts);
        QFETCH(bool, opens);
        UrlOpener::setRecordOnly(true, desktopAccepts);
        // The second argument replaces the default refusal text, both when the desktop refuses and
        // when the scheme check fails.
        QCOMPARE(UrlOpener::openURL(QUrl(address), QStringLiteral("该设备不支持电话功能!")), opens);
        QCOMPARE(m_notices, opens ? QStringList{} : QStringList{QStringLiteral("该设备不支持电话功能!")});
    }

    // A number to call reaches the system as written, whatever its form
    // (all digits once turned into an IPv4 host: tel://95511 became
    // tel://0.1.117.7).
    void callAddress_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("address");
        QTest::newRow("short service number") << QStringLiteral("95511") << QStringLiteral("tel:95511");
        QTest::newRow("ten digits") << QStringLiteral("4008201024") << QStringLiteral("tel:4008201024");
        QTest::newRow("one digit") << QStringLiteral("1") << QStringLiteral("tel:1");
        QTest::newRow("with dashes") << QStringLiteral("0571-8818-2002") << QStringLiteral("tel:0571-8818-2002");
        QTest::newRow("international") << QStringLiteral("+86 571 8818 2002")
                                       << QStringLiteral("tel:+86%20571%208818%202002");
    }
    void callAddress()
    {
        QFETCH(QString, number);
        QFETCH(QString, address);
        // telURL places the number in the path, with no host, so an all-digit number is not read
        // as an address.
        QVERIFY(UrlOpener::openURL(UrlOpener::telURL(number)));
        QCOMPARE(UrlOpener::opened().size(), 1);
        // In fully encoded form only the spaces become %20; the plus sign and the dashes stay.
        QCOMPARE(UrlOpener::opened().first().toString(QUrl::FullyEncoded), address);
        // Decoded, the path gives back exactly the number passed in.
        QCOMPARE(UrlOpener::opened().first().path(), number);
        QVERIFY(m_notices.isEmpty());
    }

    void recordsInOrder()
    {
        QVERIFY(UrlOpener::openURL(QUrl(QStringLiteral("tel://1"))));
        // The refused file address is not recorded, and the two accepted ones keep their order.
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
