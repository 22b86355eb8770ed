/*
 * Tests how KVConfig reads a property-list file whose root array holds key/value dictionaries, and
 * how its getters combine those registered values with values stored in Defaults. Each test gets a
 * fresh TestHome from init, which cleanup drops, and writeConfig puts the file under that home.
 * The data-driven registration test checks the count that registerConfigFile returns and then
 * every getter. Further tests cover an absent file, stored Defaults values overriding registered
 * ones, and the configuration that the app delegate's initConfig registers.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "app/KVConfig.h"
#include "app/LumenarAppDelegate.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Wraps the given elements in a property-list XML document whose root is an array, which is the
// shape registerConfigFile accepts. Passing empty bytes yields an empty array, which the "empty
// array" row relies on.
QByteArray plistArray(const QByteArray &elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><array>" +
        elements + "</array></plist>\n";
}

// Builds one array element, a dictionary whose "key" entry names the setting and whose "value"
// entry is raw plist XML. A row can therefore give the same setting as a string or an integer,
// e.g. pair("VANTA_ID", "<integer>1024</integer>").
QByteArray pair(const QByteArray &key, const QByteArray &valueXml)
{
    return "<dict><key>key</key><string>" + key + "</string><key>value</key>" + valueXml + "</dict>";
}
}

class KVConfigTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;

    // Always writes to the same name, config.plist, so a second call within one test replaces the
    // first file. qFatal stops the whole run if the file cannot be opened.
    QString writeConfig(const QByteArray &content)
    {
        const QString path = m_home->path() + QStringLiteral("/config.plist");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        // The QFile closes when it leaves scope at the return, so the bytes are flushed before
        // registerConfigFile opens the path.
        f.write(content);
        return path;
    }

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    // A null QString in vantaName or umengKey means the getter must return a null string, not
    // merely an empty one; registration checks this with isNull.
    void registration_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("registered");
        QTest::addColumn<int>("vantaId");
        QTest::addColumn<QString>("vantaName");
        QTest::addColumn<QString>("umengKey");

        // Two distinct keys give a count of 2, and the UTF-8 name must come back unchanged.
        QTest::newRow("string id") << plistArray(pair("VANTA_ID", "<string>123</string>") +
                                                 pair("VANTA_NAME", "<string>鹿鸣汽车集团</string>"))
                                   << 2 << 123 << QStringLiteral("鹿鸣汽车集团") << QString();
        QTest::newRow("integer id") << plistArray(pair("VANTA_ID", "<integer>1024</integer>")) << 1 << 1024 << QString()
                                    << QString();
        // Leading digits are taken and trailing text is ignored, so "77abc" gives 77. Text with no
        // leading digits, as in the next row, gives 0.
        QTest::newRow("id with trailing text")
            << plistArray(pair("VANTA_ID", "<string>77abc</string>")) << 1 << 77 << QString() << QString();
        QTest::newRow("id not a number") << plistArray(pair("VANTA_ID", "<string>abc</string>")) << 1 << 0 << QString()
                                         << QString();
        // Four elements but a count of 2: a repeated key replaces its earlier value, so the count
        // matches distinct keys, and the later id 2 and key "second" win.
        QTest::newRow("later key replaces earlier")
            << plistArray(pair("VANTA_ID", "<string>1</string>") + pair("UMENG_KEY", "<string>first</string>") +
                          pair("VANTA_ID", "<string>2</string>") + pair("UMENG_KEY", "<string>second</string>"))
            << 2 << 2 << QString() << QStringLiteral("second");
        // Three malformed elements are skipped: a dictionary with no value, one with no key, and a
        // non-dictionary. Only UMENG_KEY registers, so the count is 1 and the id stays 0.
        QTest::newRow("elements without key or value skipped")
            << plistArray("<dict><key>key</key><string>VANTA_ID</string></dict>"
                          "<dict><key>value</key><string>orphan</string></dict>"
                          "<string>not a dictionary</string>" +
                          pair("UMENG_KEY", "<string>kept</string>"))
            << 1 << 0 << QString() << QStringLiteral("kept");
        QTest::newRow("empty array") << plistArray("") << 0 << 0 << QString() << QString();
        // The root is a dictionary rather than an array, so nothing registers even though VANTA_ID
        // is present.
        QTest::newRow("root is a dictionary")
            << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>VANTA_ID</key>"
                          "<string>5</string></dict></plist>")
            << 0 << 0 << QString() << QString();
        QTest::newRow("not a property list") << QByteArray("{\"VANTA_ID\": 5}") << 0 << 0 << QString() << QString();
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << QString() << QString();
    }

    void registration()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, registered);
        QFETCH(int, vantaId);
        QFETCH(QString, vantaName);
        QFETCH(QString, umengKey);

        QCOMPARE(KVConfig::registerConfigFile(writeConfig(file)), registered);
        QCOMPARE(KVConfig::getVantaID(), vantaId);
        // vantaIdText must be the decimal text of getVantaID, so an unregistered id reads "0".
        QCOMPARE(KVConfig::vantaIdText(), QString::number(vantaId));
        QCOMPARE(KVConfig::getVantaName(), vantaName);
        // QCOMPARE on QStrings treats null and empty as equal, so nullness is compared on its own
        // line.
        QCOMPARE(KVConfig::getVantaName().isNull(), vantaName.isNull());
        QCOMPARE(KVConfig::getUmengKey(), umengKey);
    }

    void missingFileRegistersNothing()
    {
        QCOMPARE(KVConfig::registerConfigFile(m_home->path() + QStringLiteral("/absent.plist")), 0);
        QCOMPARE(KVConfig::getVantaID(), 0);
        QVERIFY(KVConfig::getVantaName().isNull());
        QVERIFY(KVConfig::getUmengChannel().isNull());
        QVERIFY(KVConfig::getAdTouchID().isNull());
    }

    void storedValueTakesPrecedence()
    {
        KVConfig::registerConfigFile(writeConfig(
            plistArray(pair("VANTA_ID", "<string>123</string>") + pair("VANTA_NAME", "<string>registered</string>"))));
        // Stored values set after registration still win, for both the name and the id.
        Defaults::setValue(QStringLiteral("VANTA_NAME"), QStringLiteral("stored"));
        // The id is stored as the text "456", yet getVantaID returns the int 456.
        Defaults::setValue(QStringLiteral("VANTA_ID"), QStringLiteral("456"));
        QCOMPARE(KVConfig::getVantaName(), QStringLiteral("stored"));
        QCOMPARE(KVConfig::getVantaID(), 456);
        // Looked up at call time: removing the stored value falls back.
        Defaults::removeValue(QStringLiteral("VANTA_ID"));
        QCOMPARE(KVConfig::getVantaID(), 123);
        // Registering again does not override a stored value either.
        KVConfig::registerConfigFile(writeConfig(plistArray(pair("VANTA_NAME", "<string>again</string>"))));
        QCOMPARE(KVConfig::getVantaName(), QStringLiteral("stored"));
    }

    void shippedConfigThroughDelegate()
    {
        LumenarAppDelegate delegate;
        // initConfig registers the configuration that ships with the app and also fills the
        // Defaults entries checked below.
        delegate.initConfig();
        QCOMPARE(KVConfig::getVantaID(), 1024);
        QCOMPARE(KVConfig::vantaIdText(), QStringLiteral("1024"));
        QVERIFY(!KVConfig::getVantaName().isEmpty());
        QVERIFY(!KVConfig::getUmengKey().isEmpty());
        QVERIFY(!KVConfig::getUmengChannel().isEmpty());
        QVERIFY(!KVConfig::getAdTouchID().isEmpty());
        const QString origin = QStringLiteral("http://127.0.0.1:8700");
        // All five origin keys must hold the same origin string.
        for (const char *key : {"CONTENT_ORIGIN", "ACCOUNT_ORIGIN", "CERT_ORIGIN", "WEATHER_ORIGIN", "MAP_ORIGIN"})
            QCOMPARE(Defaults::string(QString::fromLatin1(key)), origin);
        QCOMPARE(Defaults::string(QStringLiteral("SIGN_SUFFIX")), QStringLiteral("@qolpe&tarvin*"));
        QCOMPARE(Defaults::string(QStringLiteral("IMAGE_HOST_LABEL")), QStringLiteral("korvel"));
        QCOMPARE(Defaults::integer(QStringLiteral("REQUEST_TIMEOUT")), 20);
        QCOMPARE(Defaults::string(QStringLiteral("DEVICE_MODEL")), QStringLiteral("iPhone"));
        QCOMPARE(Defaults::string(QStringLiteral("LOCATION_SOURCE")), QStringLiteral("fixed:39.9087,116.3975"));
    }
};
LUMENAR_TEST(KVConfigTest)

#include "tst_kvconfig.moc"
