// The three question and answer records: text fields as sent, integer fields
// by their integer value, no record for a missing value or the empty string,
// and a thread's answer list in response order.
#include "support/JsonCorpus.h"
#include "support/TestRegistry.h"

#include "consult/AnswerDetail.h"
#include "consult/QuestionDetail.h"
#include "consult/QuestionInfoModel.h"
#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Checks the three question and answer records that initWithDictionary builds from values parsed
// with JsonValues::parseJson. Absent, null and "" give no record, while any other value, even a
// number or an array, gives one whose missing texts stay null. Integer fields take a number or a
// text's leading integer, and 0 otherwise. A thread keeps answerlist in response order, and
// elements that are not objects still count as answers. A last test runs the whole public corpus
// through all three constructors, as documents and as envelope values.
QJsonValue parse(const char *json)
{
    return JsonValues::parseJson(QByteArray(json));
}

} // namespace

class TestConsultModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Null, the empty string and a missing value give no record of any kind.
    void noRecordForNothing_data()
    {
        QTest::addColumn<QJsonValue>("input");
        // Undefined is what reading a missing key yields.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("JSON null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty string") << QJsonValue(QStringLiteral(""));
    }

    void noRecordForNothing()
    {
        QFETCH(QJsonValue, input);
        // Each constructor returns something that tests false when no record is made.
        QVERIFY(!QuestionDetail::initWithDictionary(input));
        QVERIFY(!QuestionInfoModel::initWithDictionary(input));
        QVERIFY(!AnswerDetail::initWithDictionary(input));
    }

    void questionDetailKeepsItsFields()
    {
        // The unknown "other" key must not stop construction.
        const auto q = QuestionDetail::initWithDictionary(parse(R"({"id":"3001","question":"新车选什么颜色好？",
            "usernick":"小鹿","question_time":"2024-05-01 10:20:30","reply_total":"9","accept_total":"3",
            "tags":"鹿鸣汽车集团","isedit":"1","referer":"iPhone客户端","other":"x"})"));
        QVERIFY(q);
        QCOMPARE(q->Id(), QStringLiteral("3001"));
        QCOMPARE(q->question(), QStringLiteral("新车选什么颜色好？"));
        QCOMPARE(q->usernick(), QStringLiteral("小鹿"));
        QCOMPARE(q->question_time(), QStringLiteral("2024-05-01 10:20:30"));
        // reply_total stays text while accept_total and isedit become integers, both from strings.
        QCOMPARE(q->reply_total(), QStringLiteral("9"));
        QCOMPARE(q->accept_total(), 3);
        QCOMPARE(q->tags(), QStringLiteral("鹿鸣汽车集团"));
        QCOMPARE(q->isedit(), 1);
        QCOMPARE(q->referer(), QStringLiteral("iPhone客户端"));
    }

    // Integer fields read the value's integer; absent or not a number is 0.
    void integerFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("expected");
        QTest::newRow("text 3") << QByteArray(R"({"accept_total":"3","isedit":"3","accept_state":"3"})") << 3;
        QTest::newRow("absent") << QByteArray(R"({"id":"1"})") << 0;
        QTest::newRow("number") << QByteArray(R"({"accept_total":7,"isedit":7,"accept_state":7})") << 7;
        // " 12个" reads as 12: the leading space is skipped and reading stops at the first
        // non-digit.
        QTest::newRow("leading number") << QByteArray(
                                               R"({"accept_total":" 12个","isedit":" 12个","accept_state":" 12个"})")
                                        << 12;
        // A text without a leading integer gives 0, as do a missing key and JSON null.
        QTest::newRow("not a number") << QByteArray(R"({"accept_total":"abc","isedit":"abc","accept_state":"abc"})")
                                      << 0;
        QTest::newRow("null") << QByteArray(R"({"accept_total":null,"isedit":null,"accept_state":null})") << 0;
    }

    void integerFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, expected);
        const QJsonValue value = JsonValues::parseJson(json);
        const auto q = QuestionDetail::initWithDictionary(value);
        const auto info = QuestionInfoModel::initWithDictionary(value);
        const auto a = AnswerDetail::initWithDictionary(value);
        // Every row here is an object, even {"id":"1"}, so all three records exist.
        QVERIFY(q && info && a);
        QCOMPARE(q->accept_total(), expected);
        QCOMPARE(q->isedit(), expected);
        QCOMPARE(info->accept_total(), expected);
        QCOMPARE(a->accept_state(), expected);
        QCOMPARE(a->isedit(), expected);
    }

    // Absent keys leave the texts null, distinct from texts sent empty.
    void absentTextsAreNull()
    {
        const auto q = QuestionDetail::initWithDictionary(parse(R"({"question":""})"));
        QVERIFY(q);
        // Missing keys leave the texts null; "question", sent empty, is empty but not null.
        QVERIFY(q->Id().isNull());
        QVERIFY(q->referer().isNull());
        QVERIFY(!q->question().isNull());
        QVERIFY(q->question().isEmpty());
        // Numbers sent where texts are meant are kept as their text.
        const auto a = AnswerDetail::initWithDictionary(parse(R"({"answer_id":42,"vote_total":0})"));
        // The number 42 becomes "42", and 0 becomes "0", not a null text.
        QCOMPARE(a->answer_id(), QStringLiteral("42"));
        QCOMPARE(a->vote_total(), QStringLiteral("0"));
        QVERIFY(a->answer().isNull());
    }

    // Any other value makes a record, with empty fields when it is no object.
    void otherValuesGiveEmptyRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number") << QByteArray("5");
        QTest::newRow("array") << QByteArray(R"([{"id":"1"}])");
        // The text "null" is a string, not JSON null, so it still makes a record.
        QTest::newRow("text") << QByteArray(R"("null")");
        QTest::newRow("empty object") << QByteArray("{}");
    }

    void otherValuesGiveEmptyRecords()
    {
        QFETCH(QByteArray, json);
        const QJsonValue value = JsonValues::parseJson(json);
        const auto q = QuestionDetail::initWithDictionary(value);
        QVERIFY(q);
        QVERIFY(q->Id().isNull());
        QCOMPARE(q->accept_total(), 0);
        const auto info = QuestionInfoModel::initWithDictionary(value);
        QVERIFY(info);
        // A value that is not an object, even an array of objects, gives a thread with no answers.
        QVERIFY(info->answerlist().isEmpty());
    }

    void threadKeepsItsAnswersInOrder()
    {
        const auto info = QuestionInfoModel::initWithDictionary(parse(R"({"question_id":"7","referer":"官方网站",
            "question":"问","question_usernick":"甲","reply_total":"3","tags":"t","accept_total":"1",
            "question_time":"2024-01-01 00:00:00","isedit":"1","answerlist":[
              {"answer_id":"a1","answer_nick":"乙","answer_time":"2024-01-02 00:00:00","answer":"答一",
               "comment_total":"2","vote_total":"5","accept_state":"1","referer":"客服","isedit":"1"},
              {"answer_id":"a2","answer":"答二"},
              {"answer_id":"a3","answer":"答三"}]})"));
        QVERIFY(info);
        QCOMPARE(info->question_id(), QStringLiteral("7"));
        QCOMPARE(info->referer(), QStringLiteral("官方网站"));
        QCOMPARE(info->question(), QStringLiteral("问"));
        QCOMPARE(info->question_usernick(), QStringLiteral("甲"));
        QCOMPARE(info->reply_total(), QStringLiteral("3"));
        QCOMPARE(info->tags(), QStringLiteral("t"));
        QCOMPARE(info->accept_total(), 1);
        QCOMPARE(info->question_time(), QStringLiteral("2024-01-01 00:00:00"));
        QCOMPARE(info->isedit(), 1);
        QCOMPARE(info->answerlist().size(), 3);
        QStringList ids;
        for (const AnswerDetail &a : info->answerlist())
            ids << a.answer_id();
        QCOMPARE(ids, (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}));
        // Only the first answer is filled completely; the other two carry two keys each and still
        // become records.
        const AnswerDetail &first = info->answerlist().first();
        QCOMPARE(first.answer_nick(), QStringLiteral("乙"));
        QCOMPARE(first.answer_time(), QStringLiteral("2024-01-02 00:00:00"));
        QCOMPARE(first.answer(), QStringLiteral("答一"));
        QCOMPARE(first.comment_total(), QStringLiteral("2"));
        QCOMPARE(first.vote_total(), QStringLiteral("5"));
        QCOMPARE(first.accept_state(), 1);
        QCOMPARE(first.referer(), QStringLiteral("客服"));
        QCOMPARE(first.isedit(), 1);
    }

    // Without an answer list there are no answers; elements that are not
    // objects still count as (empty) answers.
    void answerListEdges_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("answers");
        QTest::newRow("absent") << QByteArray(R"({"question_id":"1"})") << 0;
        QTest::newRow("empty string") << QByteArray(R"({"question_id":"1","answerlist":""})") << 0;
        QTest::newRow("empty array") << QByteArray(R"({"question_id":"1","answerlist":[]})") << 0;
        // null, "", 3 and an object make four answers here, although null and "" at the top level
        // make no record.
        QTest::newRow("odd elements") << QByteArray(R"({"answerlist":[null,"",3,{"answer_id":"x"}]})") << 4;
    }

    void answerListEdges()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, answers);
        const auto info = QuestionInfoModel::initWithDictionary(JsonValues::parseJson(json));
        QVERIFY(info);
        QCOMPARE(int(info->answerlist().size()), answers);
        // i + 1 < answers leaves out the last element, which in "odd elements" is the object with
        // answer_id "x"; for rows with no answers the loop never runs.
        for (int i = 0; i + 1 < answers; ++i) {
            QVERIFY(info->answerlist().at(i).answer_id().isNull());
            QCOMPARE(info->answerlist().at(i).accept_state(), 0);
        }
    }

    // Every document of the public JSON corpus, as a whole and as the
    // "value" of an envelope, goes through the three constructors unharmed.
    void jsonCorpusDoesNoHarm()
    {
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        QVERIFY(corpus.size() > 100);
        int records = 0;
        for (const auto &[name, body] : corpus) {
            const QJsonValue root = JsonValues::parseJson(body);
            // The document is spliced in as raw bytes, so the value read back is whatever the
            // parser makes of it inside an envelope.
            const QByteArray wrapped = "{\"status\":1,\"value\":" + body + "}";
            const QJsonValue value = JsonValues::parseJson(wrapped).toObject().value(QLatin1String("value"));
            for (const QJsonValue &v : {root, value}) {
                records += QuestionDetail::initWithDictionary(v) ? 1 : 0;
                records += AnswerDetail::initWithDictionary(v) ? 1 : 0;
                if (auto info = QuestionInfoModel::initWithDictionary(v))
                    records += 1 + int(info->answerlist().size());
                // toArray gives an empty array for anything but an array, so only array roots run
                // this loop.
                for (const QJsonValue &element : v.toArray())
                    records += QuestionDetail::initWithDictionary(element) ? 1 : 0;
            }
        }
        // At least one record must come out of the whole corpus; the main check is that every
        // document passes through without harm.
        QVERIFY(records > 0);
    }
};

LUMENAR_TEST(TestConsultModels)

#include "tst_consultmodels.moc"
