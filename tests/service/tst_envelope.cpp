/*
 * Checks that ResponseEnvelope reads status, msg and value from parsed JSON, and that the parser
 * and envelope withstand the public JSON corpus. readsEnvelope_data builds one row per body with
 * the expected results, and readsEnvelope fetches each row, parses the body with
 * JsonValues::parseJson, wraps it in an envelope and compares every accessor. parserCorpus runs
 * every corpus document through the same path plus LogMask, then checks parse results against the
 * corpus name prefixes and a time limit.
 */
#include "service/LogMask.h"
#include "service/ResponseEnvelope.h"
#include "support/JsonCorpus.h"
#include "support/TestRegistry.h"
#include "service/JsonValues.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Turns a JSON value into one comparable string. An undefined value, meaning absent, becomes the
// word "undefined" because QJsonDocument cannot serialize it.
QString compact(const QJsonValue &value)
{
    if (value.isUndefined())
        return QStringLiteral("undefined");
    // QJsonDocument serializes only arrays and objects, so the value is wrapped in a one-element
    // array to handle strings, numbers and null as well.
    QJsonArray wrapper{value};
    const QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    // The outer brackets are stripped: {"id":"7"} serializes as [{"id":"7"}], 12 bytes, and mid(1,
    // 10) gives {"id":"7"} back; an empty string gives [""] and then "".
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}
}

class ResponseEnvelopeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Columns per row: the raw body, whether the envelope is valid, the status read, msg (a null
    // QString means no text msg was read), whether msg counts as a message, and the compact form
    // of value.
    void readsEnvelope_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<bool>("hasMessage");
        QTest::addColumn<QString>("value");

        // An empty msg string is read as an empty, non-null text but does not count as a message.
        QTest::newRow("success with payload")
            << QByteArray(R"({"status":1,"msg":"","value":{"id":"7"}})") << true << 1 << "" << false << R"({"id":"7"})";
        QTest::newRow("refusal with message")
            << QByteArray(R"({"status":0,"msg":"手机号已注册"})") << true << 0 << "手机号已注册" << true << "undefined";
        QTest::newRow("status as text") << QByteArray(R"({"status":"1"})") << true << 1 << QString() << false
                                        << "undefined";
        // A text status is read by its leading digits, so "2abc" gives 2; text with no leading
        // digits ("ok"), null, arrays and absent status all give 0.
        QTest::newRow("status with trailing text")
            << QByteArray(R"({"status":"2abc"})") << true << 2 << QString() << false << "undefined";
        QTest::newRow("status not a number")
            << QByteArray(R"({"status":"ok"})") << true << 0 << QString() << false << "undefined";
        QTest::newRow("status fraction truncated")
            << QByteArray(R"({"status":1.9})") << true << 1 << QString() << false << "undefined";
        QTest::newRow("status null") << QByteArray(R"({"status":null,"value":[]})") << true << 0 << QString() << false
                                     << "[]";
        QTest::newRow("status array") << QByteArray(R"({"status":[1]})") << true << 0 << QString() << false
                                      << "undefined";
        QTest::newRow("no status") << QByteArray(R"({"value":[1,2]})") << true << 0 << QString() << false << "[1,2]";
        // The literal texts "null" and "(null)" are kept as msg but do not count as a message; a
        // single space does count.
        QTest::newRow("msg null text") << QByteArray(R"({"status":0,"msg":"null"})") << true << 0 << "null" << false
                                       << "undefined";
        QTest::newRow("msg (null) text") << QByteArray(R"J({"status":0,"msg":"(null)"})J") << true << 0 << "(null)"
                                         << false << "undefined";
        QTest::newRow("msg one space") << QByteArray(R"({"status":0,"msg":" "})") << true << 0 << " " << true
                                       << "undefined";
        // A msg that is not a string, such as a number or JSON null, yields a null QString.
        QTest::newRow("msg a number") << QByteArray(R"({"status":0,"msg":5})") << true << 0 << QString() << false
                                      << "undefined";
        QTest::newRow("msg JSON null") << QByteArray(R"({"status":0,"msg":null})") << true << 0 << QString() << false
                                       << "undefined";
        QTest::newRow("value empty string")
            << QByteArray(R"({"status":1,"value":""})") << true << 1 << QString() << false << R"("")";
        // An object with no keys is not valid, while one holding only "value" is; a non-object
        // root, non-JSON text and an empty body are all invalid with every field at its default.
        QTest::newRow("empty object") << QByteArray("{}") << false << 0 << QString() << false << "undefined";
        QTest::newRow("array root") << QByteArray(R"([{"status":1}])") << false << 0 << QString() << false
                                    << "undefined";
        QTest::newRow("string root") << QByteArray(R"("status")") << false << 0 << QString() << false << "undefined";
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << false << 0 << QString() << false << "undefined";
        QTest::newRow("empty body") << QByteArray() << false << 0 << QString() << false << "undefined";
    }

    void readsEnvelope()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        QFETCH(int, status);
        QFETCH(QString, msg);
        QFETCH(bool, hasMessage);
        QFETCH(QString, value);
        const ResponseEnvelope envelope(JsonValues::parseJson(body));
        QCOMPARE(envelope.isValid(), valid);
        QCOMPARE(envelope.status(), status);
        // succeeded() must agree with comparing the status to kStatusSuccess, which the success
        // rows expect to be 1.
        QCOMPARE(envelope.succeeded(), status == ResponseEnvelope::kStatusSuccess);
        QCOMPARE(envelope.msg(), msg);
        // Compares nullness separately because QCOMPARE treats an empty and a null QString as
        // equal; the empty-msg row needs "" and the absent-msg rows need null.
        QCOMPARE(envelope.msg().isNull(), msg.isNull());
        QCOMPARE(envelope.hasMessage(), hasMessage);
        QCOMPARE(compact(envelope.value()), value);
    }

    // The public parser corpus: nothing may crash or hang; every valid
    // document parses, except the ones listed.
    void parserCorpus()
    {
        // The corpus directory is printed on failure so a missing or unreadable corpus shows where
        // it was looked for.
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        QVERIFY2(corpus.size() > 300, qPrintable(JsonCorpus::directory()));
        // Valid JSON that the document parser refuses.
        const QStringList refusedValid = {};
        QStringList unexpectedlyRefused;
        QStringList acceptedInvalid;
        QElapsedTimer clock;
        clock.start();
        for (const auto &[name, bytes] : corpus) {
            const QJsonValue parsed = JsonValues::parseJson(bytes);
            // Each accessor is called only to run its code on the document; any crash or hang
            // fails the test.
            const ResponseEnvelope envelope(parsed);
            // Touch everything a screen would read.
            (void)envelope.status();
            (void)envelope.msg();
            (void)envelope.hasMessage();
            (void)JsonValues::hasEntries(envelope.value());
            (void)LogMask::maskedText(parsed);
            // A valid envelope is only ever built from an object root.
            if (envelope.isValid())
                QVERIFY(parsed.isObject());
            // A y_ document is expected to parse, so an undefined result means it was refused and
            // fails the test unless listed above.
            if (name.startsWith(QLatin1String("y_")) && parsed.isUndefined() && !refusedValid.contains(name))
                unexpectedlyRefused << name;
            // An n_ document that parses is only reported through qInfo, never failed.
            if (name.startsWith(QLatin1String("n_")) && !parsed.isUndefined())
                acceptedInvalid << name;
        }
        QVERIFY2(unexpectedlyRefused.isEmpty(), qPrintable(unexpectedlyRefused.join(QLatin1Char(' '))));
        if (!acceptedInvalid.isEmpty())
            qInfo() << "invalid documents accepted by the parser:" << acceptedInvalid;
        // The whole loop must finish within 10 seconds, so a parse that takes too long is caught
        // even though it does not hang.
        QVERIFY2(clock.elapsed() < 10000, "the corpus took too long");
    }
};

LUMENAR_TEST(ResponseEnvelopeTest)

#include "tst_envelope.moc"
