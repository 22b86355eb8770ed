#include "support/RealDurations.h"
#include "support/TestRegistry.h"

#include "platform/Durations.h"

#include <QTest>

#include <limits>

// The one scale behind every animation length and hold.
class TestDurations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scaled_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("nominal");
        QTest::addColumn<int>("hold");
        QTest::addColumn<int>("animation");
        QTest::newRow("real") << 1.0 << 300 << 300 << 300;
        QTest::newRow("real menu hold") << 1.0 << 1500 << 1500 << 1500;
        QTest::newRow("half") << 0.5 << 300 << 150 << 150;
        QTest::newRow("slowed") << 2.0 << 300 << 600 << 600;
        // An animation keeps one millisecond so that it ends after start().
        QTest::newRow("zero") << 0.0 << 300 << 0 << 1;
        QTest::newRow("rounds to zero") << 0.001 << 300 << 0 << 1;
        QTest::newRow("negative is zero") << -1.0 << 300 << 0 << 1;
        QTest::newRow("not a number is zero") << std::numeric_limits<double>::quiet_NaN() << 300 << 0 << 1;
        QTest::newRow("infinite is zero") << std::numeric_limits<double>::infinity() << 300 << 0 << 1;
    }

    void scaled()
    {
        QFETCH(double, scale);
        QFETCH(int, nominal);
        QFETCH(int, hold);
        QFETCH(int, animation);
        const double saved = Durations::scale();
        Durations::setScale(scale);
        const int gotHold = Durations::hold(nominal);
        const int gotAnimation = Durations::animation(nominal);
        Durations::setScale(saved);
        QCOMPARE(gotHold, hold);
        QCOMPARE(gotAnimation, animation);
    }

    // The test main runs everything at zero; a timing test turns real
    // lengths on for its own length only.
    void testsRunAtZeroUnlessAsked()
    {
        QCOMPARE(Durations::scale(), 0.0);
        {
            RealDurations real;
            QCOMPARE(Durations::hold(1500), 1500);
        }
        QCOMPARE(Durations::hold(1500), 0);
    }
};
LUMENAR_TEST(TestDurations)

#include "tst_durations.moc"
