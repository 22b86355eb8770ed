/*
 * Checks NumberText::fixedText, which writes a double with a given number of decimals, against C's
 * fixed-point rounding of the exact binary value.
 */
#include "support/TestRegistry.h"

#include "util/NumberText.h"

#include <QTest>

// Amounts and distances are written as C's "%.Nf" writes them: the exact
// binary value rounded, ties to even (QString::asprintf rounds ties away).
class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixedText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tie down to even") << 0.125 << 2 << QStringLiteral("0.12");
        QTest::newRow("tie up to even") << 0.375 << 2 << QStringLiteral("0.38");
        QTest::newRow("2.5 to 2") << 2.5 << 0 << QStringLiteral("2");
        QTest::newRow("3.5 to 4") << 3.5 << 0 << QStringLiteral("4");
        // 1.005 is stored as slightly less than 1.005, so it rounds down to 1.00 even though its
        // decimal text looks like a tie.
        QTest::newRow("1.005 is below the tie") << 1.005 << 2 << QStringLiteral("1.00");
        QTest::newRow("negative zero") << -0.5 << 0 << QStringLiteral("-0");
        QTest::newRow("one decimal") << 1234.5678 << 1 << QStringLiteral("1234.6");
        QTest::newRow("large") << 1e20 << 1 << QStringLiteral("100000000000000000000.0");
        // A negative number of decimals acts as zero, and more than 20 is cut to 20; 1/3 at 20
        // places shows the binary value's digits past the seventeenth.
        QTest::newRow("negative decimals as none") << 1.5 << -3 << QStringLiteral("2");
        QTest::newRow("at most 20 decimals") << 1.0 / 3 << 25 << QStringLiteral("0.33333333333333331483");
    }
    void fixedText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QTEST(NumberText::fixedText(value, decimals), "expected");
    }
};
LUMENAR_TEST(TestNumberText)

#include "tst_numbertext.moc"
