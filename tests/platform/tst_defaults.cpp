#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "platform/Device.h"
#include "platform/Plist.h"

#include <QTest>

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
        QCOMPARE(Defaults::string(QStringLiteral("VANTA_NAME")), QStringLiteral("存储"));
        Defaults::removeValue(QStringLiteral("VANTA_NAME"));
        QCOMPARE(Defaults::string(QStringLiteral("VANTA_NAME")), QStringLiteral("再注册"));
    }

    void missingValues()
    {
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

    void persistence()
    {
        Defaults::registerDefaults({{QStringLiteral("REGISTERED_ONLY"), QStringLiteral("r")}});
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("fixed:31.2,121.4"));
        Defaults::setValue(QStringLiteral("COUNT"), 3);
        Defaults::setValue(QStringLiteral("FLAG"), true);
        QVERIFY(Defaults::synchronize());
        Defaults::setValue(QStringLiteral("UNSAVED"), QStringLiteral("u"));

        Defaults::reset(); // as at the next start
        QCOMPARE(Defaults::string(QStringLiteral("LOCATION_SOURCE")), QStringLiteral("fixed:31.2,121.4"));
        QCOMPARE(Defaults::integer(QStringLiteral("COUNT")), 3);
        QCOMPARE(Defaults::value(QStringLiteral("FLAG")).toBool(), true);
        QVERIFY(!Defaults::value(QStringLiteral("UNSAVED")).isValid());
        // The registration domain lives for one run only.
        QVERIFY(!Defaults::value(QStringLiteral("REGISTERED_ONLY")).isValid());

        const auto file = Plist::readFile(AppPaths::preferencesDir() + QStringLiteral("/defaults.plist"));
        QVERIFY(file.has_value());
        QCOMPARE(file->toMap().value(QStringLiteral("LOCATION_SOURCE")).toString(), QStringLiteral("fixed:31.2,121.4"));
    }

    void removalPersists()
    {
        Defaults::setValue(QStringLiteral("GONE"), QStringLiteral("x"));
        QVERIFY(Defaults::synchronize());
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
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void configuredIdentifier()
    {
        QCOMPARE(Device::uniqueIdentifier(), QString::fromLatin1(TestHome::kDeviceId));
        Defaults::setValue(QStringLiteral("DEVICE_ID"), QString(50, QLatin1Char('A')));
        QCOMPARE(Device::uniqueIdentifier(), QString(40, QLatin1Char('A')));
    }

    void madeIdentifierIsKept()
    {
        Defaults::reset(); // no DEVICE_ID setting
        const QString id = Device::uniqueIdentifier();
        QVERIFY(!id.isEmpty());
        QVERIFY(id.size() <= 40);
        QCOMPARE(Device::uniqueIdentifier(), id);
        Defaults::reset(); // as at the next start
        QCOMPARE(Device::uniqueIdentifier(), id);

        // Another home is another installation.
        TestHome other;
        Defaults::reset();
        const QString otherId = Device::uniqueIdentifier();
        QVERIFY(!otherId.isEmpty());
        QVERIFY(otherId != id);
    }

    void model()
    {
        QCOMPARE(Device::model(), QStringLiteral("iPhone"));
        Defaults::setValue(QStringLiteral("DEVICE_MODEL"), QStringLiteral("iPhone Simulator"));
        QCOMPARE(Device::model(), QStringLiteral("iPhone Simulator"));
    }
};
LUMENAR_TEST(TestDevice)

#include "tst_defaults.moc"
