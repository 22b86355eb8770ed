/*
 * Data-driven Qt tests fix the behaviour of the JsonValues helpers: which values count as empty,
 * which count as a dictionary with content, how text is pulled out, how a response body is parsed,
 * and how values convert to int, float, double and string. Each *_data slot adds rows of input and
 * expected result, and the slot of the same name fetches them with QFETCH and compares; QTest runs
 * the pair once per row. Most checks repeat the call with the value wrapped in a QVariant, or as
 * plain text for string rows, so every overload is held to the same answer. One slot runs the
 * parser over a whole document corpus.
 */
#include "support/JsonCorpus.h"
#include "support/TestRegistry.h"

#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <climits>

// Groups the checks of isEmpty, isDictEmpty and strEmptyReturn, each run on a QJsonValue and on
// the same value inside a QVariant.
class TestEmptiness : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows pair a value with the expected isEmpty result. Every non-string row expects true,
    // including the number 12, true, and an array or object that has entries. Among strings, only
    // the empty text and the exact texts "null" and "(null)" are empty. The match is
    // case-sensitive, so "NULL" is not empty, and neither a single space nor "0" counts.
    void isEmptyJson_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("empty");
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("json null") << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("number 0") << QJsonValue(0) << true;
        QTest::newRow("number 12") << QJsonValue(12) << true;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("array") << QJsonValue(QJsonArray{QStringLiteral("a")}) << true;
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << true;
        QTest::newRow("empty string") << QJsonValue(QString()) << true;
        QTest::newRow("null text") << QJsonValue(QStringLiteral("null")) << true;
        QTest::newRow("(null) text") << QJsonValue(QStringLiteral("(null)")) << true;
        QTest::newRow("NULL upper case") << QJsonValue(QStringLiteral("NULL")) << false;
        QTest::newRow("one space") << QJsonValue(QStringLiteral(" ")) << false;
        QTest::newRow("zero text") << QJsonValue(QStringLiteral("0")) << false;
        QTest::newRow("text") << QJsonValue(QStringLiteral("上海")) << false;
    }
    // Holds three overloads to one expected answer: the QJsonValue itself, the value wrapped with
    // QVariant::fromValue, and, for string rows only, the extracted QString.
    void isEmptyJson()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, empty);
        QCOMPARE(JsonValues::isEmpty(value), empty);
        // The same answer for the value carried in a variant.
        QCOMPARE(JsonValues::isEmpty(QVariant::fromValue(value)), empty);
        // toString on a non-string value gives a null QString, which isEmpty reports as empty (see
        // isEmptyOthers), so calling it on other rows would test nothing about the row.
        if (value.isString())
            QCOMPARE(JsonValues::isEmpty(value.toString()), empty);
    }

    // Inputs the data table cannot carry as a QJsonValue: a null QString, an invalid QVariant, and
    // variants holding an int, a map with an entry or a byte array all count as empty, while a
    // variant holding the text "x" does not.
    void isEmptyOthers()
    {
        QVERIFY(JsonValues::isEmpty(QString()));
        QVERIFY(JsonValues::isEmpty(QVariant()));
        QVERIFY(JsonValues::isEmpty(QVariant(0)));
        QVERIFY(JsonValues::isEmpty(QVariant(QVariantMap{{QStringLiteral("a"), 1}})));
        QVERIFY(JsonValues::isEmpty(QVariant(QByteArray("bytes"))));
        QVERIFY(!JsonValues::isEmpty(QVariant(QStringLiteral("x"))));
        // A value read straight from an object.
        const QJsonObject o{{QStringLiteral("msg"), QStringLiteral("ok")}, {QStringLiteral("n"), QJsonValue::Null}};
        QVERIFY(!JsonValues::isEmpty(o[QStringLiteral("msg")]));
        QVERIFY(JsonValues::isEmpty(o[QStringLiteral("n")]));
        QVERIFY(JsonValues::isEmpty(o.value(QStringLiteral("missing"))));
    }

    // Rows pair a value with the isDictEmpty result, which reads as "holds content": true only for
    // an object with at least one entry. An empty object, an array with entries, text that looks
    // like an object, the empty string, null and undefined all give false.
    void isDictEmpty_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("holdsContent");
        QTest::newRow("empty dictionary") << QJsonValue(QJsonObject()) << false;
        QTest::newRow("dictionary with entry") << QJsonValue(QJsonObject{{QStringLiteral("k"), 1}}) << true;
        QTest::newRow("array with entries") << QJsonValue(QJsonArray{1, 2}) << false;
        // Text is never parsed, so a string that spells an object literal still gives false.
        QTest::newRow("string") << QJsonValue(QStringLiteral("{\"k\":1}")) << false;
        QTest::newRow("empty string") << QJsonValue(QString()) << false;
        QTest::newRow("json null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << false;
    }
    // The QJsonValue overload and the variant-wrapped overload must agree on every row.
    void isDictEmpty()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, holdsContent);
        QCOMPARE(JsonValues::isDictEmpty(value), holdsContent);
        QCOMPARE(JsonValues::isDictEmpty(QVariant::fromValue(value)), holdsContent);
    }

    // Variant containers beyond QJsonValue: a non-empty QVariantMap, QVariantHash or QJsonObject
    // gives true, while an invalid variant, an empty map and a list with items give false. A list
    // never counts, whatever its size.
    void isDictEmptyVariants()
    {
        QVERIFY(!JsonValues::isDictEmpty(QVariant()));
        QVERIFY(!JsonValues::isDictEmpty(QVariant(QVariantMap())));
        QVERIFY(JsonValues::isDictEmpty(QVariant(QVariantMap{{QStringLiteral("a"), 1}})));
        QVERIFY(JsonValues::isDictEmpty(QVariant(QVariantHash{{QStringLiteral("a"), 1}})));
        QVERIFY(!JsonValues::isDictEmpty(QVariant(QVariantList{1, 2})));
        QVERIFY(JsonValues::isDictEmpty(QVariant(QJsonObject{{QStringLiteral("a"), 1}})));
    }

    // Rows pair a value with strEmptyReturn's text. Real text passes through unchanged, a lone
    // space included. The texts "(null)" and "null", numbers, JSON null, undefined and objects all
    // collapse to an empty string.
    void strEmptyReturn_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QJsonValue(QStringLiteral("张三")) << QStringLiteral("张三");
        QTest::newRow("space") << QJsonValue(QStringLiteral(" ")) << QStringLiteral(" ");
        QTest::newRow("(null)") << QJsonValue(QStringLiteral("(null)")) << QString();
        QTest::newRow("null text") << QJsonValue(QStringLiteral("null")) << QString();
        QTest::newRow("number") << QJsonValue(5) << QString();
        QTest::newRow("json null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << QString();
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << QString();
    }
    // QString equality treats null and empty as equal, so the expected QString() rows match the
    // empty result; the null-ness itself is checked separately below.
    void strEmptyReturn()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        const QString got = JsonValues::strEmptyReturn(value);
        QCOMPARE(got, expected);
        // Always a string: the empty string, never nothing.
        QVERIFY(!got.isNull());
        QCOMPARE(JsonValues::strEmptyReturn(QVariant::fromValue(value)), expected);
    }
};
LUMENAR_TEST(TestEmptiness)

class TestJsonHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows pair a raw body with the value parseJson must return. A body parses only when it holds
    // exactly one JSON value (object, array or bare scalar), with optional whitespace around it.
    // An empty or blank body, truncated text, anything after the value, an HTML page and bytes
    // that are not valid UTF-8 all yield Undefined.
    void parseJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("expected");
        // Undefined marks a rejected body. A body that is the literal null parses to Null, so a
        // caller can tell a JSON null apart from a failed parse.
        const QJsonValue undefined(QJsonValue::Undefined);
        QTest::newRow("envelope") << QByteArray(R"({"status":1,"msg":"ok","value":""})")
                                  << QJsonValue(QJsonObject{{QStringLiteral("status"), 1},
                                                            {QStringLiteral("msg"), QStringLiteral("ok")},
                                                            {QStringLiteral("value"), QString()}});
        QTest::newRow("array") << QByteArray("[1, \"二\"]") << QJsonValue(QJsonArray{1, QStringLiteral("二")});
        QTest::newRow("scalar string") << QByteArray("\"x\"") << QJsonValue(QStringLiteral("x"));
        // Whitespace is accepted on both sides of a bare scalar.
        QTest::newRow("scalar number") << QByteArray(" 12.5 ") << QJsonValue(12.5);
        QTest::newRow("scalar null") << QByteArray("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty body") << QByteArray() << undefined;
        QTest::newRow("blank body") << QByteArray("  \n") << undefined;
        QTest::newRow("truncated") << QByteArray(R"({"status":1,)") << undefined;
        QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)") << undefined;
        // Two values in sequence, separated by a space or a comma, are rejected; the parser does
        // not keep the first and drop the rest.
        QTest::newRow("two scalars") << QByteArray("1 2") << undefined;
        QTest::newRow("two values") << QByteArray("1, 2") << undefined;
        QTest::newRow("closing bracket") << QByteArray("1]") << undefined;
        QTest::newRow("html error page") << QByteArray("<html><body>502</body></html>") << undefined;
        // A string whose bytes are not valid UTF-8 makes the whole body fail, instead of being
        // kept with replacement characters.
        QTest::newRow("not utf-8") << QByteArray("{\"msg\":\"\xc4\xe3\xba\xc3\"}") << undefined;
        QTest::newRow("scalar not utf-8") << QByteArray("\"\xff\"") << undefined;
    }
    // The type is compared before the full value, so a Null/Undefined mix-up fails on the type
    // line with both types shown.
    void parseJson()
    {
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, expected);
        const QJsonValue got = JsonValues::parseJson(body);
        QCOMPARE(got.type(), expected.type());
        QCOMPARE(got, expected);
    }

    // Nothing in the public corpus may crash or hang the parser; every valid
    // document parses.
    void parseJsonCorpus()
    {
        // Requiring more than 100 documents keeps an empty or half-loaded corpus from passing with
        // nothing checked.
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        QVERIFY(corpus.size() > 100);
        QStringList validRejected;
        // Every document is parsed, so a crash or hang on any of them fails the run. Only names
        // starting with "y_" must also produce a value, and each of those that yields Undefined is
        // collected.
        for (const auto &[name, bytes] : corpus) {
            const QJsonValue v = JsonValues::parseJson(bytes);
            if (name.startsWith(QLatin1String("y_")) && v.isUndefined())
                validRejected << name;
        }
        // The failure message lists every valid document that was rejected, separated by spaces.
        QVERIFY2(validRejected.isEmpty(), qPrintable(validRejected.join(QLatin1Char(' '))));
    }

    // Three predicates per row. hasEntries is true only for a non-empty object or array,
    // isEmptyString only for empty text, and isJsonNull only for JSON null. Undefined, zero and
    // empty containers are false for all three.
    void predicates_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("entries");
        QTest::addColumn<bool>("emptyString");
        QTest::addColumn<bool>("jsonNull");
        QTest::newRow("empty string") << QJsonValue(QString()) << false << true << false;
        QTest::newRow("text") << QJsonValue(QStringLiteral("a")) << false << false << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << false << true;
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << false << false << false;
        QTest::newRow("empty object") << QJsonValue(QJsonObject()) << false << false << false;
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << true << false << false;
        QTest::newRow("empty array") << QJsonValue(QJsonArray()) << false << false << false;
        // A null element still counts as an entry.
        QTest::newRow("array") << QJsonValue(QJsonArray{QJsonValue::Null}) << true << false << false;
        QTest::newRow("zero") << QJsonValue(0) << false << false << false;
    }
    void predicates()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, entries);
        QFETCH(bool, emptyString);
        QFETCH(bool, jsonNull);
        QCOMPARE(JsonValues::hasEntries(value), entries);
        QCOMPARE(JsonValues::isEmptyString(value), emptyString);
        QCOMPARE(JsonValues::isJsonNull(value), jsonNull);
    }

    // Rows for intValue. Numbers truncate toward zero and clamp to the int range. Text is read
    // from its start: leading whitespace and one sign are skipped, then digits are taken up to the
    // first non-digit, and text with no digit right there gives 0. Overflowing text clamps the
    // same way as numbers. Booleans give 1 or 0, and null, undefined and arrays give 0.
    void intValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << QJsonValue(42) << 42;
        QTest::newRow("fraction truncated") << QJsonValue(3.9) << 3;
        QTest::newRow("negative fraction toward zero") << QJsonValue(-3.9) << -3;
        // 1e20 lies far outside int, so the conversion must clamp to INT_MAX rather than wrap or
        // hit undefined behaviour.
        QTest::newRow("huge number clamps") << QJsonValue(1e20) << INT_MAX;
        QTest::newRow("huge negative clamps") << QJsonValue(-1e20) << INT_MIN;
        QTest::newRow("text") << QJsonValue(QStringLiteral("42")) << 42;
        QTest::newRow("leading spaces and sign") << QJsonValue(QStringLiteral(" \t\n-7abc")) << -7;
        QTest::newRow("plus sign") << QJsonValue(QStringLiteral("+3")) << 3;
        QTest::newRow("fraction text") << QJsonValue(QStringLiteral("3.9")) << 3;
        QTest::newRow("leading zeros") << QJsonValue(QStringLiteral("007")) << 7;
        // Digits stop at the first non-digit, so a unit written after the number is dropped.
        QTest::newRow("unit after number") << QJsonValue(QStringLiteral("12个月")) << 12;
        QTest::newRow("no number") << QJsonValue(QStringLiteral("abc")) << 0;
        QTest::newRow("sign only") << QJsonValue(QStringLiteral("-")) << 0;
        // Whitespace is allowed before the sign but not between the sign and the digits.
        QTest::newRow("space after sign") << QJsonValue(QStringLiteral("- 5")) << 0;
        QTest::newRow("empty text") << QJsonValue(QString()) << 0;
        // Eleven digits exceed INT_MAX, and the result clamps rather than keeping the low bits.
        QTest::newRow("overflowing text") << QJsonValue(QStringLiteral("99999999999")) << INT_MAX;
        QTest::newRow("underflowing text") << QJsonValue(QStringLiteral("-99999999999")) << INT_MIN;
        QTest::newRow("true") << QJsonValue(true) << 1;
        QTest::newRow("false") << QJsonValue(false) << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("array") << QJsonValue(QJsonArray{5}) << 0;
    }
    void intValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QCOMPARE(JsonValues::intValue(value), expected);
    }

    // Rows for the floating conversions. Text is read as a decimal prefix: an optional sign,
    // digits with an optional point (a digit is needed on at least one side), and an exponent only
    // when digits follow the e. Reading stops at the first other character, so a thousands comma
    // ends the number at 1. The words nan and inf give 0, and for 0x10 only the leading 0 is read.
    // Null and empty text give 0.
    void floatValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << QJsonValue(2.25) << 2.25;
        QTest::newRow("integer") << QJsonValue(7) << 7.0;
        QTest::newRow("text") << QJsonValue(QStringLiteral("0.85")) << 0.85;
        QTest::newRow("unit after number") << QJsonValue(QStringLiteral("3.5元")) << 3.5;
        QTest::newRow("leading point") << QJsonValue(QStringLiteral(" .5")) << 0.5;
        QTest::newRow("trailing point") << QJsonValue(QStringLiteral("5.")) << 5.0;
        QTest::newRow("negative") << QJsonValue(QStringLiteral("-1.25")) << -1.25;
        QTest::newRow("exponent") << QJsonValue(QStringLiteral("1e3")) << 1000.0;
        QTest::newRow("negative exponent") << QJsonValue(QStringLiteral("25E-2")) << 0.25;
        // An e with no digits after it is not part of the number, which leaves 1.
        QTest::newRow("exponent without digits") << QJsonValue(QStringLiteral("1e")) << 1.0;
        QTest::newRow("thousands comma stops") << QJsonValue(QStringLiteral("1,234")) << 1.0;
        QTest::newRow("point only") << QJsonValue(QStringLiteral(".")) << 0.0;
        QTest::newRow("no number") << QJsonValue(QStringLiteral("abc")) << 0.0;
        QTest::newRow("not a number word") << QJsonValue(QStringLiteral("nan")) << 0.0;
        QTest::newRow("infinity word") << QJsonValue(QStringLiteral("inf")) << 0.0;
        QTest::newRow("hex") << QJsonValue(QStringLiteral("0x10")) << 0.0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0.0;
        QTest::newRow("empty") << QJsonValue(QString()) << 0.0;
    }
    // The float result is compared with the double expectation narrowed to float, so a row like
    // 0.85 expects the nearest float rather than the exact decimal.
    void floatValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, expected);
        QCOMPARE(JsonValues::doubleValue(value), expected);
        QCOMPARE(JsonValues::floatValue(value), float(expected));
    }

    // The process may run under a locale with a decimal comma.
    void floatValueIgnoresLocale()
    {
        // The locale name is copied into a QByteArray because the string setlocale returns may be
        // overwritten by the next setlocale call.
        const QByteArray previous = setlocale(LC_NUMERIC, nullptr);
        // Tries two locales that use a decimal comma. When neither is installed, the test is
        // skipped rather than failed, and the locale is unchanged.
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            QSKIP("no locale with a decimal comma installed");
        const double got = JsonValues::doubleValue(QJsonValue(QStringLiteral("2.5")));
        // The locale is restored before QCOMPARE because a failing comparison returns from the
        // slot and would leave the comma locale in place for later tests.
        setlocale(LC_NUMERIC, previous.constData());
        QCOMPARE(got, 2.5);
    }

    // Rows for stringValue. Text passes through, and empty text stays an empty, non-null string.
    // Numbers print without a trailing .0 and without an exponent, even for a 13-digit id. Null,
    // booleans and objects give a null QString.
    void stringValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QJsonValue(QStringLiteral("abc")) << QStringLiteral("abc");
        QTest::newRow("empty text") << QJsonValue(QStringLiteral("")) << QStringLiteral("");
        QTest::newRow("integer") << QJsonValue(12) << QStringLiteral("12");
        QTest::newRow("integral double") << QJsonValue(3.0) << QStringLiteral("3");
        QTest::newRow("negative") << QJsonValue(-5) << QStringLiteral("-5");
        QTest::newRow("fraction") << QJsonValue(1.5) << QStringLiteral("1.5");
        QTest::newRow("long id") << QJsonValue(1234567890123.0) << QStringLiteral("1234567890123");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("bool") << QJsonValue(true) << QString();
        QTest::newRow("object") << QJsonValue(QJsonObject()) << QString();
    }
    // Null-ness is compared separately because QString equality treats null and empty as equal.
    // Only this check tells the empty-text row apart from the null row.
    void stringValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        const QString got = JsonValues::stringValue(value);
        QCOMPARE(got, expected);
        QCOMPARE(got.isNull(), expected.isNull());
    }
};
LUMENAR_TEST(TestJsonHelpers)

#include "tst_jsonvalues.moc"
