/*
 * Tests Defaults, the settings store, and Device, which reads from it. A stored value is used
 * ahead of the registered one, and the registered values last only until reset, while stored
 * values survive reset only after synchronize writes them to the preferences plist. Each known key
 * has its own rule for usable values: an unusable stored value falls back to the registered one,
 * and an unusable registered value falls back to the caller's default, each with a single warning.
 * Each test gets a fresh TestHome.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "platform/Device.h"
#include "platform/Plist.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <memory>

class TestDefaults : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
private Q_SLOTS:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void storedOverRegistered()
    {
        Defaults::registerDefaults({{QStringLiteral("VANTA_NAME"), QStringLiteral("注册")}});
        QCOMPARE(Defaults::string(QStringLiteral("VANTA_NAME")), QStringLiteral("注册"));
        Defaults::setValue(QStringLiteral("VANTA_NAME"), QStringLiteral("存储"));
        QCOMPARE(Defaults::string(QStringLiteral("VANTA_NAME")), QStringLiteral("存储"));
        // Registering again does not hide a stored value.
        Defaults::registerDefaults({{QStringLiteral("VANTA_NAME"), QStringLiteral("再注册")}});
        // After removal the second registration shows, so registering a key again replaces its
        // earlier registered value.
        QCOMPARE(Defaults::string(QStringLiteral("VANTA_NAME")), QStringLiteral("存储"));
        Defaults::removeValue(QStringLiteral("VANTA_NAME"));
        QCOMPARE(Defaults::string(QStringLiteral("VANTA_NAME")), QStringLiteral("再注册"));
    }

    void missingValues()
    {
        // A missing key gives an invalid QVariant, and string and integer return the caller's
        // fallback.
        QVERIFY(!Defaults::value(QStringLiteral("NO_SUCH_KEY")).isValid());
        QCOMPARE(Defaults::string(QStringLiteral("NO_SUCH_KEY"), QStringLiteral("fb")), QStringLiteral("fb"));
        QCOMPARE(Defaults::integer(QStringLiteral("NO_SUCH_KEY"), 20), 20);
    }

    void integers_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << QVariant(25) << 25;
        QTest::newRow("text") << QVariant(QStringLiteral("30")) << 30;
        // Text is read as an integer after surrounding spaces are trimmed, so " 15 " gives 15.
        // Non-numeric or empty text gives the fallback -1.
        QTest::newRow("padded text") << QVariant(QStringLiteral(" 15 ")) << 15;
        QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << -1;
        QTest::newRow("empty") << QVariant(QString()) << -1;
    }
    void integers()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        Defaults::setValue(QStringLiteral("REQUEST_TIMEOUT"), stored);
        QCOMPARE(Defaults::integer(QStringLiteral("REQUEST_TIMEOUT"), -1), expected);
    }

    // A stored value that is not usable for its setting falls back to the
    // registered one, with one log line; a registered one that is not usable
    // falls back to the caller's default.
    void unusableValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("bad");
        QTest::addColumn<QVariant>("good");
        const QVariant origin(QStringLiteral("http://127.0.0.1:8700"));
        const QVariant list(QVariantList{QStringLiteral("http://127.0.0.1:8700")});
        const QVariant date(QDateTime::fromSecsSinceEpoch(0));
        // Each row is named "<key> <case>", for example "VANTA_ID a date".
        const auto row = [](const char *key, const char *name, const QVariant &bad, const QVariant &good) {
            QTest::addRow("%s %s", key, name) << QString::fromLatin1(key) << bad << good;
        };
        // All five origin keys reject numbers, lists and empty text.
        for (const char *key : {"CONTENT_ORIGIN", "ACCOUNT_ORIGIN", "CERT_ORIGIN", "WEATHER_ORIGIN", "MAP_ORIGIN"}) {
            row(key, "a number", QVariant(5), origin);
            row(key, "a list", list, origin);
            row(key, "empty", QVariant(QString()), origin);
        }
        row("CONTENT_ORIGIN", "a boolean", QVariant(true), origin);
        // The CONTENT_ORIGIN rows reject a missing or non-http scheme, a missing host, anything
        // after the authority, user info, a port over 65535 and leading space. Together with
        // usableValues, this leaves only http or https with a host and an optional port.
        row("CONTENT_ORIGIN", "no scheme", QVariant(QStringLiteral("127.0.0.1:8700")), origin);
        row("CONTENT_ORIGIN", "another scheme", QVariant(QStringLiteral("ftp://127.0.0.1")), origin);
        row("CONTENT_ORIGIN", "a file", QVariant(QStringLiteral("file:///etc/passwd")), origin);
        row("CONTENT_ORIGIN", "no host", QVariant(QStringLiteral("http://")), origin);
        row("CONTENT_ORIGIN", "a path", QVariant(QStringLiteral("http://127.0.0.1:8700/api")), origin);
        row("CONTENT_ORIGIN", "a slash", QVariant(QStringLiteral("http://127.0.0.1:8700/")), origin);
        row("CONTENT_ORIGIN", "a query", QVariant(QStringLiteral("http://127.0.0.1:8700?m=x")), origin);
        row("CONTENT_ORIGIN", "a fragment", QVariant(QStringLiteral("http://127.0.0.1:8700#x")), origin);
        row("CONTENT_ORIGIN", "user info", QVariant(QStringLiteral("http://me:pw@127.0.0.1:8700")), origin);
        row("CONTENT_ORIGIN", "port out of range", QVariant(QStringLiteral("http://127.0.0.1:99999")), origin);
        row("CONTENT_ORIGIN", "white space", QVariant(QStringLiteral(" http://127.0.0.1:8700")), origin);
        // Numeric keys reject words, booleans, dates, lists and NaN. usableValues still accepts
        // "77abc" and -3.
        for (const char *key : {"VANTA_ID", "REQUEST_TIMEOUT"}) {
            row(key, "a word", QVariant(QStringLiteral("soon")), QVariant(20));
            row(key, "a boolean", QVariant(true), QVariant(20));
            row(key, "a date", date, QVariant(20));
            row(key, "a list", QVariant(QVariantList{20}), QVariant(20));
            row(key, "not finite", QVariant(std::nan("")), QVariant(20));
        }
        // Text keys reject numbers, dates and byte arrays. Empty text is rejected only for
        // SIGN_SUFFIX and DEVICE_MODEL.
        for (const char *key : {"VANTA_NAME", "UMENG_KEY", "UMENG_CHANNEL", "ADTOUCH_ID", "DEVICE_ID",
                                "IMAGE_HOST_LABEL", "REACHABILITY_HOST", "SIGN_SUFFIX", "DEVICE_MODEL"}) {
            row(key, "a number", QVariant(5), QVariant(QStringLiteral("text")));
            row(key, "a date", date, QVariant(QStringLiteral("text")));
            row(key, "bytes", QVariant(QByteArray("text")), QVariant(QStringLiteral("text")));
        }
        row("SIGN_SUFFIX", "empty", QVariant(QString()), QVariant(QStringLiteral("@qolpe&tarvin*")));
        row("DEVICE_MODEL", "empty", QVariant(QString()), QVariant(QStringLiteral("iPhone")));
        const QVariant tiles(QStringLiteral("http://127.0.0.1:8700/tiles/{z}/{x}/{y}.png"));
        row("MAP_TILES", "a number", QVariant(5), tiles);
        // A tile URL must contain the {z}/{x}/{y} placeholders and must not use file:.
        row("MAP_TILES", "no places", QVariant(QStringLiteral("http://127.0.0.1:8700/tiles.png")), tiles);
        row("MAP_TILES", "a file", QVariant(QStringLiteral("file:///tiles/{z}/{x}/{y}.png")), tiles);
        const QVariant fixed(QStringLiteral("fixed:39.9087,116.3975"));
        row("LOCATION_SOURCE", "a number", QVariant(5), fixed);
        // LOCATION_SOURCE accepts "off", "system", "nmea:<path>" and "fixed:<lat>,<lon>"; "gps" is
        // rejected.
        row("LOCATION_SOURCE", "unknown", QVariant(QStringLiteral("gps")), fixed);
    }

    void unusableValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, bad);
        QFETCH(QVariant, good);
        // The two patterns tell the warning about a bad stored value apart from the one about a
        // bad registered (shipped) value.
        const QRegularExpression stored(QStringLiteral("^setting %1: the stored value .*not usable").arg(key));
        const QRegularExpression shipped(QStringLiteral("^setting %1: the shipped value .*not usable").arg(key));

        Defaults::registerDefaults({{key, good}});
        Defaults::setValue(key, bad);
        QTest::ignoreMessage(QtWarningMsg, stored);
        // ignoreMessage absorbs the first warning, and failOnWarning fails on any repeat. Together
        // they require exactly one warning across the three look-ups.
        QTest::failOnWarning(stored); // once, not at every look-up
        QCOMPARE(Defaults::value(key), good);
        QCOMPARE(Defaults::string(key), good.toString());
        // Only the numeric keys have a good value that reads as an integer (20). The other good
        // values are text, so integer returns -1.
        QCOMPARE(Defaults::integer(key, -1), key == "VANTA_ID" || key == "REQUEST_TIMEOUT" ? 20 : -1);

        // Nor is a registered value of that kind used.
        Defaults::removeValue(key);
        // With no stored value and a bad registered one, every look-up ends at the caller's
        // default.
        Defaults::registerDefaults({{key, bad}});
        QTest::ignoreMessage(QtWarningMsg, shipped);
        QTest::failOnWarning(shipped);
        QVERIFY(!Defaults::value(key).isValid());
        QCOMPARE(Defaults::string(key, QStringLiteral("default")), QStringLiteral("default"));
        QCOMPARE(Defaults::integer(key, -1), -1);
    }

    void usableValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        const auto row = [](const char *key, const char *name, const QVariant &value) {
            QTest::addRow("%s %s", key, name) << QString::fromLatin1(key) << value;
        };
        row("CONTENT_ORIGIN", "http with port", QVariant(QStringLiteral("http://127.0.0.1:8701")));
        row("ACCOUNT_ORIGIN", "https", QVariant(QStringLiteral("https://passport.example.test")));
        row("CERT_ORIGIN", "IPv6", QVariant(QStringLiteral("http://[::1]:8700")));
        row("VANTA_ID", "a number", QVariant(2046));
        row("VANTA_ID", "a real", QVariant(2046.0));
        row("VANTA_ID", "a text", QVariant(QStringLiteral(" 2046 ")));
        row("VANTA_ID", "a text with trailing letters", QVariant(QStringLiteral("77abc")));
        row("REQUEST_TIMEOUT", "negative", QVariant(-3));
        row("VANTA_NAME", "empty", QVariant(QString()));
        row("DEVICE_ID", "empty", QVariant(QString()));
        row("REACHABILITY_HOST", "empty", QVariant(QString()));
        row("IMAGE_HOST_LABEL", "empty", QVariant(QString()));
        row("MAP_TILES", "empty", QVariant(QString()));
        row("MAP_TILES", "https", QVariant(QStringLiteral("https://tiles.example.test/{z}/{x}/{y}.png")));
        row("LOCATION_SOURCE", "off", QVariant(QStringLiteral("off")));
        row("LOCATION_SOURCE", "system", QVariant(QStringLiteral("system")));
        row("LOCATION_SOURCE", "nmea", QVariant(QStringLiteral("nmea:/tmp/route.nmea")));
        row("UNKNOWN_KEY", "a list", QVariant(QVariantList{1, 2}));
    }

    void usableValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        // The registered value differs from every stored row, so a stored value that was rejected
        // would show up as a mismatch.
        Defaults::registerDefaults({{key, QStringLiteral("registered")}});
        Defaults::setValue(key, stored);
        // A usable value must not raise any "not usable" warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("not usable")));
        QCOMPARE(Defaults::value(key), stored);
    }

    // As read from the preferences file at the next start.
    void unusableStoredInFile()
    {
        // The bad values are saved and the store is reset, so the check runs on values read back
        // from the file, not on values set during this run.
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), 5);
        Defaults::setValue(QStringLiteral("REQUEST_TIMEOUT"), QDateTime::fromSecsSinceEpoch(0));
        QVERIFY(Defaults::synchronize());
        Defaults::reset();
        Defaults::registerDefaults({{QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:8700")},
                                    {QStringLiteral("REQUEST_TIMEOUT"), 20}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^setting CONTENT_ORIGIN: ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^setting REQUEST_TIMEOUT: ")));
        QCOMPARE(Defaults::string(QStringLiteral("CONTENT_ORIGIN")), QStringLiteral("http://127.0.0.1:8700"));
        QCOMPARE(Defaults::integer(QStringLiteral("REQUEST_TIMEOUT")), 20);
    }

    void persistence()
    {
        Defaults::registerDefaults({{QStringLiteral("REGISTERED_ONLY"), QStringLiteral("r")}});
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("fixed:31.2,121.4"));
        Defaults::setValue(QStringLiteral("COUNT"), 3);
        Defaults::setValue(QStringLiteral("FLAG"), true);
        // Only what exists at synchronize time reaches the file; UNSAVED, set afterwards, is gone
        // after reset.
        QVERIFY(Defaults::synchronize());
        Defaults::setValue(QStringLiteral("UNSAVED"), QStringLiteral("u"));

        Defaults::reset(); // as at the next start
        QCOMPARE(Defaults::string(QStringLiteral("LOCATION_SOURCE")), QStringLiteral("fixed:31.2,121.4"));
        QCOMPARE(Defaults::integer(QStringLiteral("COUNT")), 3);
        QCOMPARE(Defaults::value(QStringLiteral("FLAG")).toBool(), true);
        QVERIFY(!Defaults::value(QStringLiteral("UNSAVED")).isValid());
        // The registration domain lives for one run only.
        QVERIFY(!Defaults::value(QStringLiteral("REGISTERED_ONLY")).isValid());

        // The values are read straight from defaults.plist, so the test checks that they reached
        // disk and not just memory.
        const auto file = Plist::readFile(AppPaths::preferencesDir() + QStringLiteral("/defaults.plist"));
        QVERIFY(file.has_value());
        QCOMPARE(file->toMap().value(QStringLiteral("LOCATION_SOURCE")).toString(), QStringLiteral("fixed:31.2,121.4"));
    }

    void removalPersists()
    {
        Defaults::setValue(QStringLiteral("GONE"), QStringLiteral("x"));
        QVERIFY(Defaults::synchronize());
        // A removal also needs synchronize before reset to keep the key out of the file.
        Defaults::removeValue(QStringLiteral("GONE"));
        QVERIFY(Defaults::synchronize());
        Defaults::reset();
        QVERIFY(!Defaults::value(QStringLiteral("GONE")).isValid());
    }
};
LUMENAR_TEST(TestDefaults)

class TestDevice : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
private Q_SLOTS:
    // Device reads DEVICE_ID and DEVICE_MODEL from Defaults, so each test gets a fresh home.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void configuredIdentifier()
    {
        // With DEVICE_ID set, that value is returned; a 50-character setting comes back as 40
        // characters.
        QCOMPARE(Device::uniqueIdentifier(), QString::fromLatin1(TestHome::kDeviceId));
        Defaults::setValue(QStringLiteral("DEVICE_ID"), QString(50, QLatin1Char('A')));
        QCOMPARE(Device::uniqueIdentifier(), QString(40, QLatin1Char('A')));
    }

    void madeIdentifierIsKept()
    {
        // With no DEVICE_ID, an identifier is made that is non-empty and at most 40 characters
        // long. It stays the same across calls and across reset.
        Defaults::reset(); // no DEVICE_ID setting
        const QString id = Device::uniqueIdentifier();
        QVERIFY(!id.isEmpty());
        QVERIFY(id.size() <= 40);
        QCOMPARE(Device::uniqueIdentifier(), id);
        Defaults::reset(); // as at the next start
        QCOMPARE(Device::uniqueIdentifier(), id);

        // Another home is another installation.
        TestHome other;
        // Under a second TestHome, after reset, a different identifier is made.
        Defaults::reset();
        const QString otherId = Device::uniqueIdentifier();
        QVERIFY(!otherId.isEmpty());
        QVERIFY(otherId != id);
    }

    void model()
    {
        // Without a DEVICE_MODEL setting the model is "iPhone"; setting it overrides that.
        QCOMPARE(Device::model(), QStringLiteral("iPhone"));
        Defaults::setValue(QStringLiteral("DEVICE_MODEL"), QStringLiteral("iPhone Simulator"));
        QCOMPARE(Device::model(), QStringLiteral("iPhone Simulator"));
    }
};
LUMENAR_TEST(TestDevice)

#include "tst_defaults.moc"
