/*
 * Table tests for InputValidator: validateTel accepts only eleven-character phone numbers with
 * certain leading prefixes, and validateEmail accepts a user part, one @, a domain and a
 * two-to-four-letter ending, with nothing before or after the whole text.
 */
#include "support/TestRegistry.h"

#include "util/InputValidator.h"

#include <QTest>

class TestInputValidator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void validateTel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The accepted prefixes shown here are 13x, 147, 15x and 18x; 128, 166 and 170 are refused
        // below.
        QTest::newRow("138") << QStringLiteral("13812345678") << true;
        QTest::newRow("147") << QStringLiteral("14712345678") << true;
        QTest::newRow("150") << QStringLiteral("15012345678") << true;
        QTest::newRow("186") << QStringLiteral("18612345678") << true;
        QTest::newRow("10 digits") << QStringLiteral("1381234567") << false;
        QTest::newRow("12 digits") << QStringLiteral("138123456789") << false;
        QTest::newRow("128") << QStringLiteral("12812345678") << false;
        QTest::newRow("166") << QStringLiteral("16612345678") << false;
        QTest::newRow("170") << QStringLiteral("17012345678") << false;
        // Whitespace before or after the number is not trimmed, so the pattern must match the
        // whole text.
        QTest::newRow("leading space") << QStringLiteral(" 13812345678") << false;
        QTest::newRow("trailing newline") << QStringLiteral("13812345678\n") << false;
        QTest::newRow("letters") << QStringLiteral("1381234567a") << false;
        // Arabic-Indic digits are refused, so the digit class takes ASCII digits only.
        QTest::newRow("non-ascii digits") << QStringLiteral("138١٢٣٤٥٦٧٨") << false;
        QTest::newRow("empty") << QString() << false;
        // The character class of the pattern holds the comma too.
        QTest::newRow("comma in class") << QStringLiteral("1,123456789") << true;
    }
    void validateTel()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(InputValidator::validateTel(text), valid);
    }

    void validateEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("user@example.com") << true;
        QTest::newRow("all allowed characters") << QStringLiteral("A.b_c%d+e-9@mail-1.example.cn") << true;
        // The ending after the last dot may have two to four letters; the one-letter and
        // five-letter rows are refused.
        QTest::newRow("four letters") << QStringLiteral("user@example.info") << true;
        QTest::newRow("one letter") << QStringLiteral("user@example.c") << false;
        QTest::newRow("five letters") << QStringLiteral("user@example.abcde") << false;
        QTest::newRow("no at") << QStringLiteral("userexample.com") << false;
        QTest::newRow("two ats") << QStringLiteral("user@@example.com") << false;
        // An empty domain label between the @ and the dot is refused, as is an empty user part in
        // the next row.
        QTest::newRow("no domain") << QStringLiteral("user@.com") << false;
        QTest::newRow("no user") << QStringLiteral("@example.com") << false;
        QTest::newRow("leading space") << QStringLiteral(" user@example.com") << false;
        QTest::newRow("trailing space") << QStringLiteral("user@example.com ") << false;
        // Non-ASCII letters in the user part are refused.
        QTest::newRow("chinese user") << QStringLiteral("用户@example.com") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void validateEmail()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(InputValidator::validateEmail(text), valid);
    }
};
LUMENAR_TEST(TestInputValidator)

#include "tst_inputvalidator.moc"
