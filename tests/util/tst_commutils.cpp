/*
 * Tests the CommUtils helpers, one QObject test class per area: MD5 digests, emptiness checks,
 * JSON parsing and value conversion, relative time text, phone, email and text-width checks, and
 * file paths with the app delegate lookup. Most classes pair a _data slot that builds a table of
 * named rows with a slot of the same name that fetches each row and compares CommUtils' answer, so
 * Qt Test runs that slot once per row. TestTimes passes its own reference time so results do not
 * depend on the clock, except in the one test that uses it on purpose. TestPathsAndDelegate builds
 * a fresh TestHome before each test and drops it after, and checks paths against that home.
 */
#include "support/JsonCorpus.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "accounts/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "platform/AppPaths.h"
#include "service/HttpRequest.h"
#include "util/CommUtils.h"
#include "util/MD5.h"
#include "util/MessageView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <climits>
#include <memory>

// Checks that MD5 returns the lowercase 32-digit hex digest of the text.
class TestMD5 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void digest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
        // A null QString hashes as zero bytes of input, giving the same digest as empty text.
        QTest::newRow("empty") << QString() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("sentence") << QStringLiteral("The quick brown fox jumps over the lazy dog")
                                  << QStringLiteral("9e107d9d372bb6826bd81d3542a419d6");
        // UTF-8 bytes, not UTF-16 or the local encoding.
        QTest::newRow("chinese") << QStringLiteral("中文") << QStringLiteral("a7bac2239fcdcb3a067903d8077c4a07");
        QTest::newRow("notice") << QStringLiteral("网络数据请求失败！")
                                << QStringLiteral("52f618f5784e6ce9eeaa6863ee78b903");
    }
    void digest()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MD5(text), expected);
    }
};
LUMENAR_TEST(TestMD5)

class TestEmptiness : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // isEmpty treats only a string with content as non-empty: every non-string kind counts as
    // empty, even 12, true or a filled array. Among strings, the exact texts null and (null) also
    // count as empty. The match is case-sensitive and nothing is trimmed, so NULL, a single space
    // and 0 all count as content.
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
    void isEmptyJson()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, empty);
        QCOMPARE(CommUtils::isEmpty(value), empty);
        // The same answer for the value carried in a variant.
        QCOMPARE(CommUtils::isEmpty(QVariant::fromValue(value)), empty);
        // Only string rows can also be checked through the QString overload.
        if (value.isString())
            QCOMPARE(CommUtils::isEmpty(value.toString()), empty);
    }

    void isEmptyOthers()
    {
        QVERIFY(CommUtils::isEmpty(QString()));
        QVERIFY(CommUtils::isEmpty(QVariant()));
        QVERIFY(CommUtils::isEmpty(QVariant(0)));
        QVERIFY(CommUtils::isEmpty(QVariant(QVariantMap{{QStringLiteral("a"), 1}})));
        // A byte array variant counts as empty even with bytes in it, so it is not treated like a
        // string.
        QVERIFY(CommUtils::isEmpty(QVariant(QByteArray("bytes"))));
        QVERIFY(!CommUtils::isEmpty(QVariant(QStringLiteral("x"))));
        // A value read straight from an object.
        const QJsonObject o{{QStringLiteral("msg"), QStringLiteral("ok")}, {QStringLiteral("n"), QJsonValue::Null}};
        QVERIFY(!CommUtils::isEmpty(o[QStringLiteral("msg")]));
        QVERIFY(CommUtils::isEmpty(o[QStringLiteral("n")]));
        // On a const object, operator[] and value() return the stored value; a missing key gives
        // Undefined, which counts as empty just like null.
        QVERIFY(CommUtils::isEmpty(o.value(QStringLiteral("missing"))));
    }

    // Despite its name, isDictEmpty returns true only for an object holding at least one entry. An
    // empty object, an array with entries, JSON text inside a string, null and Undefined all give
    // false.
    void isDictEmpty_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("holdsContent");
        QTest::newRow("empty dictionary") << QJsonValue(QJsonObject()) << false;
        QTest::newRow("dictionary with entry") << QJsonValue(QJsonObject{{QStringLiteral("k"), 1}}) << true;
        QTest::newRow("array with entries") << QJsonValue(QJsonArray{1, 2}) << false;
        QTest::newRow("string") << QJsonValue(QStringLiteral("{\"k\":1}")) << false;
        QTest::newRow("empty string") << QJsonValue(QString()) << false;
        QTest::newRow("json null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void isDictEmpty()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, holdsContent);
        QCOMPARE(CommUtils::isDictEmpty(value), holdsContent);
        QCOMPARE(CommUtils::isDictEmpty(QVariant::fromValue(value)), holdsContent);
    }

    // In a variant, a non-empty QVariantMap, QVariantHash or QJsonObject counts as a dictionary
    // with content. A list never does, and neither does an empty map or an invalid variant.
    void isDictEmptyVariants()
    {
        QVERIFY(!CommUtils::isDictEmpty(QVariant()));
        QVERIFY(!CommUtils::isDictEmpty(QVariant(QVariantMap())));
        QVERIFY(CommUtils::isDictEmpty(QVariant(QVariantMap{{QStringLiteral("a"), 1}})));
        QVERIFY(CommUtils::isDictEmpty(QVariant(QVariantHash{{QStringLiteral("a"), 1}})));
        QVERIFY(!CommUtils::isDictEmpty(QVariant(QVariantList{1, 2})));
        QVERIFY(CommUtils::isDictEmpty(QVariant(QJsonObject{{QStringLiteral("a"), 1}})));
    }

    // strEmptyReturn hands back a string value unchanged, spaces included. It maps every other
    // kind, plus the texts null and (null), to an empty string.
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
    void strEmptyReturn()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        const QString got = CommUtils::strEmptyReturn(value);
        QCOMPARE(got, expected);
        // Always a string: the empty string, never nothing.
        QVERIFY(!got.isNull());
        QCOMPARE(CommUtils::strEmptyReturn(QVariant::fromValue(value)), expected);
    }
};
LUMENAR_TEST(TestEmptiness)

class TestJsonHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // parseJson accepts one complete JSON value with surrounding whitespace, including top-level
    // scalars. It returns Undefined for an empty or blank body, a truncated document, anything
    // after the value, and bytes that are not valid UTF-8.
    void parseJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("expected");
        const QJsonValue undefined(QJsonValue::Undefined);
        QTest::newRow("envelope") << QByteArray(R"({"status":1,"msg":"ok","value":""})")
                                  << QJsonValue(QJsonObject{{QStringLiteral("status"), 1},
                                                            {QStringLiteral("msg"), QStringLiteral("ok")},
                                                            {QStringLiteral("value"), QString()}});
        QTest::newRow("array") << QByteArray("[1, \"二\"]") << QJsonValue(QJsonArray{1, QStringLiteral("二")});
        QTest::newRow("scalar string") << QByteArray("\"x\"") << QJsonValue(QStringLiteral("x"));
        QTest::newRow("scalar number") << QByteArray(" 12.5 ") << QJsonValue(12.5);
        QTest::newRow("scalar null") << QByteArray("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty body") << QByteArray() << undefined;
        QTest::newRow("blank body") << QByteArray("  \n") << undefined;
        QTest::newRow("truncated") << QByteArray(R"({"status":1,)") << undefined;
        QTest::newRow("trailing garbage") << QByteArray(R"({"a":1} x)") << undefined;
        // A second value in the body is rejected whether or not a comma separates it from the
        // first.
        QTest::newRow("two scalars") << QByteArray("1 2") << undefined;
        QTest::newRow("two values") << QByteArray("1, 2") << undefined;
        QTest::newRow("closing bracket") << QByteArray("1]") << undefined;
        QTest::newRow("html error page") << QByteArray("<html><body>502</body></html>") << undefined;
        // Bytes that are not valid UTF-8 inside a string reject the whole body rather than being
        // replaced.
        QTest::newRow("not utf-8") << QByteArray("{\"msg\":\"\xc4\xe3\xba\xc3\"}") << undefined;
        QTest::newRow("scalar not utf-8") << QByteArray("\"\xff\"") << undefined;
    }
    void parseJson()
    {
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, expected);
        const QJsonValue got = CommUtils::parseJson(body);
        // Checking the kind first gives a plain failure when, for example, Undefined comes back
        // where a JSON null was expected.
        QCOMPARE(got.type(), expected.type());
        QCOMPARE(got, expected);
    }

    // Nothing in the public corpus may crash or hang the parser; every valid
    // document parses.
    void parseJsonCorpus()
    {
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // The size floor catches a corpus that failed to load, which would otherwise pass with
        // nothing checked.
        QVERIFY(corpus.size() > 100);
        QStringList validRejected;
        for (const auto &[name, bytes] : corpus) {
            const QJsonValue v = CommUtils::parseJson(bytes);
            // Names starting with y_ mark documents that must parse. The others only have to
            // return, whatever the result.
            if (name.startsWith(QLatin1String("y_")) && v.isUndefined())
                validRejected << name;
        }
        // Every rejected valid name goes into the failure message, so one run lists them all.
        QVERIFY2(validRejected.isEmpty(), qPrintable(validRejected.join(QLatin1Char(' '))));
    }

    // hasEntries is true for an object or array with at least one element, even a lone null.
    // isEmptyString is true only for a zero-length string. isJsonNull is true only for null, not
    // for Undefined.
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
        QTest::newRow("array") << QJsonValue(QJsonArray{QJsonValue::Null}) << true << false << false;
        QTest::newRow("zero") << QJsonValue(0) << false << false << false;
    }
    void predicates()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, entries);
        QFETCH(bool, emptyString);
        QFETCH(bool, jsonNull);
        QCOMPARE(CommUtils::hasEntries(value), entries);
        QCOMPARE(CommUtils::isEmptyString(value), emptyString);
        QCOMPARE(CommUtils::isJsonNull(value), jsonNull);
    }

    // intValue truncates numbers toward zero and clamps out-of-range ones to INT_MIN..INT_MAX.
    // Text is read as an integer prefix: leading whitespace, an optional sign directly followed by
    // digits, stopping at the first non-digit. So 12个月 gives 12, 3.9 gives 3 and - 5 gives 0. true
    // gives 1; null, Undefined and arrays give 0.
    void intValue_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << QJsonValue(42) << 42;
        QTest::newRow("fraction truncated") << QJsonValue(3.9) << 3;
        QTest::newRow("negative fraction toward zero") << QJsonValue(-3.9) << -3;
        QTest::newRow("huge number clamps") << QJsonValue(1e20) << INT_MAX;
        QTest::newRow("huge negative clamps") << QJsonValue(-1e20) << INT_MIN;
        QTest::newRow("text") << QJsonValue(QStringLiteral("42")) << 42;
        QTest::newRow("leading spaces and sign") << QJsonValue(QStringLiteral(" \t\n-7abc")) << -7;
        QTest::newRow("plus sign") << QJsonValue(QStringLiteral("+3")) << 3;
        QTest::newRow("fraction text") << QJsonValue(QStringLiteral("3.9")) << 3;
        QTest::newRow("leading zeros") << QJsonValue(QStringLiteral("007")) << 7;
        QTest::newRow("unit after number") << QJsonValue(QStringLiteral("12个月")) << 12;
        QTest::newRow("no number") << QJsonValue(QStringLiteral("abc")) << 0;
        QTest::newRow("sign only") << QJsonValue(QStringLiteral("-")) << 0;
        QTest::newRow("space after sign") << QJsonValue(QStringLiteral("- 5")) << 0;
        QTest::newRow("empty text") << QJsonValue(QString()) << 0;
        // 99999999999 is past INT_MAX (2147483647), so the text is clamped rather than wrapped.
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
        QCOMPARE(CommUtils::intValue(value), expected);
    }

    // doubleValue reads the longest decimal prefix of the text: optional sign, digits with an
    // optional point, and an exponent only when digits follow e or E. So 1e gives 1, 1,234 stops
    // at the comma to give 1, and 0x10 stops at x to give 0. The words nan and inf are not read as
    // numbers.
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
    void floatValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, expected);
        QCOMPARE(CommUtils::doubleValue(value), expected);
        // floatValue must equal the double result narrowed to float, so 0.85 is compared as
        // float(0.85).
        QCOMPARE(CommUtils::floatValue(value), float(expected));
    }

    // The process may run under a locale with a decimal comma.
    void floatValueIgnoresLocale()
    {
        // The string setlocale returns may be overwritten by the next call, so it is copied before
        // switching.
        const QByteArray previous = setlocale(LC_NUMERIC, nullptr);
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            QSKIP("no locale with a decimal comma installed");
        const double got = CommUtils::doubleValue(QJsonValue(QStringLiteral("2.5")));
        // The locale is restored before QCOMPARE, because a failing compare returns from the test
        // and would leave the comma locale set for every later test.
        setlocale(LC_NUMERIC, previous.constData());
        QCOMPARE(got, 2.5);
    }

    // stringValue writes whole numbers without a fraction or exponent, so 3.0 gives 3 and
    // 1234567890123.0 gives all 13 digits. Null, bool and object give a null QString, while empty
    // text stays a non-null empty string.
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
    void stringValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        const QString got = CommUtils::stringValue(value);
        QCOMPARE(got, expected);
        // isNull is compared separately because QCOMPARE treats a null and an empty QString as
        // equal.
        QCOMPARE(got.isNull(), expected.isNull());
    }
};
LUMENAR_TEST(TestJsonHelpers)

class TestTimes : public QObject
{
    Q_OBJECT
private:
    // Parses text in CommUtils' own date format as local time and adds ms milliseconds, so
    // reference times can fall between whole seconds.
    static QDateTime at(const char *text, int ms = 0)
    {
        return QDateTime::fromString(QString::fromLatin1(text), QLatin1String(CommUtils::kDateFormat)).addMSecs(ms);
    }

private Q_SLOTS:
    // intervalSinceNow truncates. Under an hour it gives whole minutes (分钟前), past an hour whole
    // hours (小时前), past a day whole days (天前). For example, 11:00:01 to 12:00:00.400 is 3599.4 s,
    // giving 59 minutes, and 12:00:30 the day before to noon is 86370 s, giving 23 hours.
    void intervalSinceNow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        const QDateTime noon = at("2024-07-15 12:00:00");
        QTest::newRow("just now") << "2024-07-15 12:00:00" << noon << QStringLiteral("0分钟前");
        QTest::newRow("59 seconds") << "2024-07-15 11:59:01" << noon << QStringLiteral("0分钟前");
        QTest::newRow("30 minutes") << "2024-07-15 11:30:00" << noon << QStringLiteral("30分钟前");
        QTest::newRow("59.99 minutes") << "2024-07-15 11:00:01" << at("2024-07-15 12:00:00", 400)
                                       << QStringLiteral("59分钟前");
        QTest::newRow("exactly 1 hour") << "2024-07-15 11:00:00" << noon << QString();
        QTest::newRow("1 hour 1 second") << "2024-07-15 10:59:59" << noon << QStringLiteral("1小时前");
        QTest::newRow("5 hours") << "2024-07-15 07:00:00" << noon << QStringLiteral("5小时前");
        QTest::newRow("23.99 hours") << "2024-07-14 12:00:30" << noon << QStringLiteral("23小时前");
        QTest::newRow("exactly 24 hours") << "2024-07-14 12:00:00" << noon << QString();
        QTest::newRow("a day and a second") << "2024-07-14 11:59:59" << noon << QStringLiteral("1天前");
        QTest::newRow("3 days") << "2024-07-12 12:00:00" << noon << QStringLiteral("3天前");
        QTest::newRow("400 days") << "2023-06-11 12:00:00" << noon << QStringLiteral("400天前");
        // A time after now gives a negative interval, which stays in the minutes branch and
        // truncates toward zero. So 30 s ahead gives 0, 90 s ahead gives -1, and two days ahead
        // gives -2880 (48 × 60).
        QTest::newRow("5 minutes ahead") << "2024-07-15 12:05:00" << noon << QStringLiteral("-5分钟前");
        QTest::newRow("30 seconds ahead") << "2024-07-15 12:00:30" << noon << QStringLiteral("0分钟前");
        QTest::newRow("90 seconds ahead") << "2024-07-15 12:01:30" << noon << QStringLiteral("-1分钟前");
        QTest::newRow("10 minutes ahead") << "2024-07-15 12:10:00" << noon << QStringLiteral("-10分钟前");
        QTest::newRow("2 days ahead") << "2024-07-17 12:00:00" << noon << QStringLiteral("-2880分钟前");
    }
    void intervalSinceNow()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QVERIFY(now.isValid());
        const QString got = CommUtils::intervalSinceNow(text, now);
        QCOMPARE(got, expected);
        // The result is never a null QString, even in rows expecting empty text.
        QVERIFY(!got.isNull());
    }

    // Texts that do not parse count from 1970-01-01 00:00:00 UTC.
    void intervalSinceNowUnparsable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("garbage") << QStringLiteral("yesterday");
        QTest::newRow("date only") << QStringLiteral("2024-07-15");
        QTest::newRow("empty") << QString();
        QTest::newRow("impossible date") << QStringLiteral("2024-02-30 12:00:00");
    }
    void intervalSinceNowUnparsable()
    {
        QFETCH(QString, text);
        // now is 2024-07-15 05:00 UTC. That is 19919 whole days after 1970-01-01 (54 years with 13
        // leap days is 19723, plus 196 days into 2024) and five more hours, so the truncated count
        // is 19919.
        const QDateTime now = QDateTime(QDate(2024, 7, 15), QTime(0, 0), QTimeZone::utc()).addSecs(3600 * 5);
        QCOMPARE(CommUtils::intervalSinceNow(text, now), QStringLiteral("19919天前"));
    }

    void intervalSinceNowUsesTheClock()
    {
        // 630 s back gives 10 minutes. The extra 30 s absorbs the fraction of a second the format
        // drops and a slow run; the result would only reach 11 after 660 s.
        const QDateTime tenMinutesAgo = QDateTime::currentDateTime().addSecs(-600 - 30);
        QCOMPARE(CommUtils::intervalSinceNow(tenMinutesAgo.toString(QLatin1String(CommUtils::kDateFormat))),
                 QStringLiteral("10分钟前"));
    }

    void timeChangetoStr()
    {
        const QDateTime local(QDate(2013, 5, 6), QTime(7, 8, 9, 600));
        // The 600 ms are dropped, not rounded, so the seconds stay 09.
        QCOMPARE(CommUtils::timeChangetoStr(local), QStringLiteral("2013-05-06 07:08:09"));
        // The same moment given in UTC is written in the device's time zone.
        QCOMPARE(CommUtils::timeChangetoStr(local.toUTC()), QStringLiteral("2013-05-06 07:08:09"));
        // An invalid QDateTime gives a null string.
        QVERIFY(CommUtils::timeChangetoStr(QDateTime()).isNull());
        // What it writes reads back.
        const QDateTime now = at("2024-07-15 12:00:00");
        // 10805 s before now is just past three hours, so the text reads 3小时前.
        QCOMPARE(CommUtils::intervalSinceNow(CommUtils::timeChangetoStr(now.addSecs(-3 * 3600 - 5)), now),
                 QStringLiteral("3小时前"));
    }
};
LUMENAR_TEST(TestTimes)

class TestTextChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // validateTel wants exactly 11 ASCII characters matched over the whole string. Of the tested
    // prefixes, 13, 147, 15 and 18 pass, while 12, 16 and 17 fail.
    void validateTel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("138") << QStringLiteral("13812345678") << true;
        QTest::newRow("147") << QStringLiteral("14712345678") << true;
        QTest::newRow("150") << QStringLiteral("15012345678") << true;
        QTest::newRow("186") << QStringLiteral("18612345678") << true;
        QTest::newRow("10 digits") << QStringLiteral("1381234567") << false;
        QTest::newRow("12 digits") << QStringLiteral("138123456789") << false;
        QTest::newRow("128") << QStringLiteral("12812345678") << false;
        QTest::newRow("166") << QStringLiteral("16612345678") << false;
        QTest::newRow("170") << QStringLiteral("17012345678") << false;
        QTest::newRow("leading space") << QStringLiteral(" 13812345678") << false;
        QTest::newRow("trailing newline") << QStringLiteral("13812345678\n") << false;
        QTest::newRow("letters") << QStringLiteral("1381234567a") << false;
        QTest::newRow("non-ascii digits") << QStringLiteral("138١٢٣٤٥٦٧٨") << false;
        QTest::newRow("empty") << QString() << false;
        // The character class of the pattern holds the comma too.
        QTest::newRow("comma in class") << QStringLiteral("1,123456789") << true;
    }
    void validateTel()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(CommUtils::validateTel(text), valid);
    }

    // validateEmail needs exactly one @, a non-empty ASCII local part and domain label, and a
    // final label of 2 to 4 letters. No surrounding whitespace is allowed.
    void validateEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("user@example.com") << true;
        QTest::newRow("all allowed characters") << QStringLiteral("A.b_c%d+e-9@mail-1.example.cn") << true;
        QTest::newRow("four letters") << QStringLiteral("user@example.info") << true;
        QTest::newRow("one letter") << QStringLiteral("user@example.c") << false;
        QTest::newRow("five letters") << QStringLiteral("user@example.abcde") << false;
        QTest::newRow("no at") << QStringLiteral("userexample.com") << false;
        QTest::newRow("two ats") << QStringLiteral("user@@example.com") << false;
        QTest::newRow("no domain") << QStringLiteral("user@.com") << false;
        QTest::newRow("no user") << QStringLiteral("@example.com") << false;
        QTest::newRow("leading space") << QStringLiteral(" user@example.com") << false;
        QTest::newRow("trailing space") << QStringLiteral("user@example.com ") << false;
        QTest::newRow("chinese user") << QStringLiteral("用户@example.com") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void validateEmail()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(CommUtils::validateEmail(text), valid);
    }

    // autoSizeString measures rendered width. It is zero for null or empty text and more than 10
    // for two characters at 14 px. Doubling the text doubles the width to within 1, and a 28 px
    // font gives more than 1.5 times the 14 px width.
    void autoSizeString()
    {
        const QFont font = CommUtils::systemFont(14);
        QCOMPARE(CommUtils::autoSizeString(QString(), font), 0.0f);
        QCOMPARE(CommUtils::autoSizeString(QStringLiteral(""), font), 0.0f);
        const float one = CommUtils::autoSizeString(QStringLiteral("网络"), font);
        const float two = CommUtils::autoSizeString(QStringLiteral("网络网络"), font);
        QVERIFY(one > 10.0f);
        QVERIFY(qAbs(two - 2 * one) < 1.0f);
        QVERIFY(CommUtils::autoSizeString(QStringLiteral("网络"), CommUtils::systemFont(28)) > 1.5f * one);
    }

    void systemFont()
    {
        const QFont font = CommUtils::systemFont(14);
        // systemFont keeps the application font's family and sets the size in pixels.
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(font.family(), QGuiApplication::font().family());
    }
};
LUMENAR_TEST(TestTextChecks)

class TestPathsAndDelegate : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test slot, so every test gets a fresh
    // TestHome and destroys it afterwards.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void paths()
    {
        // Expected locations are Documents/ and Library/Caches/ under the test home; cleanPath
        // removes doubled or trailing separators before comparing.
        const QString docs = m_home->path() + QStringLiteral("/Documents/");
        const QString caches = m_home->path() + QStringLiteral("/Library/Caches/");
        QCOMPARE(QDir::cleanPath(CommUtils::documentPath(QStringLiteral("qyvt_kor_vel.dat"))),
                 QDir::cleanPath(docs + QStringLiteral("qyvt_kor_vel.dat")));
        QCOMPARE(CommUtils::filePath(QStringLiteral("calculator.dat")),
                 CommUtils::documentPath(QStringLiteral("calculator.dat")));
        QCOMPARE(QDir::cleanPath(CommUtils::cachePath(QStringLiteral("ASIHTTPRequestCache"))),
                 QDir::cleanPath(caches + QStringLiteral("ASIHTTPRequestCache")));
        // A null or empty name gives a null string rather than the bare folder path.
        QVERIFY(CommUtils::documentPath(QString()).isNull());
        QVERIFY(CommUtils::documentPath(QStringLiteral("")).isNull());
        QVERIFY(CommUtils::cachePath(QString()).isNull());
        QVERIFY(CommUtils::filePath(QString()).isNull());
    }

    void cleanWebCache()
    {
        // The HTTP request cache is a named subfolder of the caches path. The entry two folders
        // deep checks that cleaning reaches into subfolders.
        const QString dir = HttpRequest::cacheDirectory();
        QCOMPARE(QDir::cleanPath(dir), QDir::cleanPath(CommUtils::cachePath(QStringLiteral("ASIHTTPRequestCache"))));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/data8/f")));
        QFile entry(dir + QStringLiteral("/data8/f/entry.d"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("cached body");
        entry.close();
        // Something else in the caches folder stays.
        QFile other(CommUtils::cachePath(QStringLiteral("keep.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        // Cleaning removes the nested entry while a sibling file directly in the caches folder
        // stays.
        CommUtils::cleanWebCache();
        QVERIFY(!QFile::exists(dir + QStringLiteral("/data8/f/entry.d")));
        QVERIFY(QFile::exists(CommUtils::cachePath(QStringLiteral("keep.txt"))));
        // A second cleaning with nothing left is harmless.
        CommUtils::cleanWebCache();
        // By this point the data8 subfolder is gone too, not only its file.
        QVERIFY(!QFile::exists(dir + QStringLiteral("/data8")));
    }

    void delegateAndUserModel()
    {
        // With no delegate alive, both lookups return null.
        QVERIFY(!CommUtils::appDeletegate());
        QVERIFY(!CommUtils::userModel());
        {
            LumenarAppDelegate delegate;
            QCOMPARE(CommUtils::appDeletegate(), &delegate);
            QVERIFY(!CommUtils::userModel());
            // The raw pointer is taken before the move, because model is empty afterwards and
            // ownership passes to the delegate.
            auto model = std::make_unique<UserModel>();
            UserModel *raw = model.get();
            delegate.setUserModel(std::move(model));
            QCOMPARE(CommUtils::userModel(), raw);
        }
        // Destroying the delegate at the end of the block makes both lookups return null again
        // rather than a dangling pointer.
        QVERIFY(!CommUtils::appDeletegate());
        QVERIFY(!CommUtils::userModel());
    }
};
LUMENAR_TEST(TestPathsAndDelegate)

#include "tst_commutils.moc"
