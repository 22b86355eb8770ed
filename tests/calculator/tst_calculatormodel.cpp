/*
 * Unit tests for the calculator factor records. Each slot feeds JSON text or values into
 * CalculatorModel::initWithDictionary, ScratchesModel::initWithDictory or
 * Base_0ne_Model::initWithDictory and compares the getters with expected floats and strings. The
 * plain reading is lenient: it turns numbers and texts with a leading number into floats and keeps
 * rate fields as text. CalculatorModel::fromUsableDocument is strict and must refuse every damaged
 * copy of the shipped resource that DamagedFactors builds. Most slots pair a _data function, which
 * fills the QTest table, with a slot that fetches the columns by name, so the names and types on
 * both sides must match exactly.
 */
#include "support/DamagedFactors.h"
#include "support/TestRegistry.h"

#include "service/Base_0ne_Model.h"
#include "calculator/CalculatorModel.h"
#include "calculator/ScratchesModel.h"
#include "service/JsonValues.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>

namespace {
// Lets data tables build QJsonValue columns from raw text, including the array and empty-string
// cases that the refused and unusable tables need.
QJsonValue json(const QByteArray &text)
{
    return JsonValues::parseJson(text);
}

// Shorthand for the lenient reading. An empty optional means the value was refused, and the
// refused slot expects that for anything that is not a JSON object.
std::optional<CalculatorModel> factors(const QByteArray &text)
{
    return CalculatorModel::initWithDictionary(json(text));
}

QByteArray shippedDocument()
{
    QFile f(QStringLiteral(":/resources/calculator.dat"));
    // A failed open yields an empty array instead of failing here, so a missing resource only
    // shows up later as a refused or mismatched model. shippedFile opens the same path itself and
    // QVERIFYs the open.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped document with the values at the paths set (undefined: removed).
QByteArray shippedWith(const QList<QPair<const char *, QJsonValue>> &changes)
{
    QByteArray document = shippedDocument();
    // Edits apply in list order, each to the output of the previous one, so two changes to the
    // same path leave the later value.
    for (const QPair<const char *, QJsonValue> &change : changes) {
        // Copied out so the lambda holds its own value; the lambda ignores whatever is currently
        // at the path and always returns this one.
        const QJsonValue value = change.second;
        document = DamagedFactors::edited(document, QString::fromLatin1(change.first),
                                          [value](const QJsonValue &) { return value; });
    }
    return document;
}
}

class CalculatorModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives one document and the four floats the model must report.
    void scalars_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<float>("compulsory");
        QTest::addColumn<float>("license");
        QTest::addColumn<float>("purchase_rate");
        QTest::addColumn<float>("vat_rate");

        QTest::newRow("numbers") << QByteArray(
                                        R"({"compulsory":950,"license":500,"purchase_rate":0.1,"vat_rate":0.13})")
                                 << 950.0f << 500.0f << 0.1f << 0.13f;
        QTest::newRow("texts") << QByteArray(
                                      R"({"compulsory":"950","license":"500","purchase_rate":"0.1","vat_rate":"0.13"})")
                               << 950.0f << 500.0f << 0.1f << 0.13f;
        // Text is read up to its first non-numeric character, leading space is skipped, and text
        // with no number or a null reads as 0: "950元" gives 950, " 125" gives 125, "abc" gives 0.
        QTest::newRow("leading number")
            << QByteArray(R"({"compulsory":"950元","license":" 125","purchase_rate":"abc","vat_rate":null})") << 950.0f
            << 125.0f << 0.0f << 0.0f;
        QTest::newRow("absent") << QByteArray("{}") << 0.0f << 0.0f << 0.0f << 0.0f;
    }

    void scalars()
    {
        QFETCH(QByteArray, document);
        const auto model = factors(document);
        // A missing key is not a refusal: the absent row still builds a model, with every scalar
        // at 0.
        QVERIFY(model);
        QTEST(model->compulsory(), "compulsory");
        QTEST(model->license(), "license");
        QTEST(model->purchase_rate(), "purchase_rate");
        QTEST(model->vat_rate(), "vat_rate");
        // Single precision, as the amounts are computed.
        QCOMPARE(sizeof(model->vat_rate()), sizeof(float));
    }

    // Unlike the scalars, these five factors keep the document's text and also expose a parsed
    // float. A JSON number comes back as its shortest text, so 0.2 gives "0.2". An absent key or
    // an object gives a null QString and 0.
    void rates_data()
    {
        QTest::addColumn<QJsonValue>("given");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<float>("value");
        QTest::newRow("text") << QJsonValue(QStringLiteral("0.0109")) << QStringLiteral("0.0109") << 0.0109f;
        QTest::newRow("number") << QJsonValue(0.2) << QStringLiteral("0.2") << 0.2f;
        QTest::newRow("trailing text") << QJsonValue(QStringLiteral("0.15%")) << QStringLiteral("0.15%") << 0.15f;
        QTest::newRow("no number") << QJsonValue(QStringLiteral("n/a")) << QStringLiteral("n/a") << 0.0f;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString() << 0.0f;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"v", 1}}) << QString() << 0.0f;
    }

    void rates()
    {
        QFETCH(QJsonValue, given);
        QFETCH(QString, kept);
        QFETCH(float, value);
        // The same row is checked under every rate key, so a fault in any one getter pair fails
        // each row.
        for (const char *key : {"loss", "pilfer", "nature", "non_deductible", "iability"}) {
            QJsonObject doc;
            // An undefined value is left out rather than inserted, which is how the absent row
            // stands for a missing key.
            if (!given.isUndefined())
                doc.insert(QLatin1String(key), given);
            const auto model = CalculatorModel::initWithDictionary(doc);
            QVERIFY(model);
            const QString keyText = QLatin1String(key);
            const QString text = keyText == "loss" ? model->loss()
                : keyText == "pilfer"              ? model->pilfer()
                : keyText == "nature"              ? model->nature()
                : keyText == "non_deductible"      ? model->non_deductible()
                                                   : model->iability();
            const float parsed = keyText == "loss" ? model->lossValue()
                : keyText == "pilfer"              ? model->pilferValue()
                : keyText == "nature"              ? model->natureValue()
                : keyText == "non_deductible"      ? model->non_deductibleValue()
                                                   : model->iabilityValue();
            QCOMPARE(text, kept);
            // QString treats null and empty as equal, so this separately pins that absent or
            // object input gives a null text, not an empty one.
            QCOMPARE(text.isNull(), kept.isNull());
            QCOMPARE(parsed, value);
        }
    }

    // Each third entry maps price onto the float type() and base onto the text rate(). Both rows
    // must read alike, whether price is text or a number.
    void thirdPriceTextOrNumber_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("text") << QByteArray(
            R"({"third":[{"price":"673","base":"5万"},{"price":"1270","base":"20万"}]})");
        QTest::newRow("number") << QByteArray(R"({"third":[{"price":673,"base":"5万"},{"price":1270,"base":"20万"}]})");
    }

    void thirdPriceTextOrNumber()
    {
        QFETCH(QByteArray, document);
        const auto model = factors(document);
        QVERIFY(model);
        QCOMPARE(model->third().size(), 2);
        QCOMPARE(model->third().at(1).type(), 1270.0f);
        QCOMPARE(model->third().at(1).rate(), QStringLiteral("20万"));
        QCOMPARE(model->third().at(0).type(), 673.0f);
    }

    // Lists keep document order with no sorting; the scratches intervals come back exactly as
    // listed. Loan entries keep both fields as text, so the numeric month_rate 0.003625 reads back
    // as "0.003625".
    void listsInDocumentOrder()
    {
        const auto model = factors(R"({
            "glass_breakage":[{"type":"1","rate":"0.0015"},{"type":2,"rate":"0.0025"}],
            "scratches":[{"payout_amount":"5000","interval":[{"price":"570","type":"30万以下"},{"price":1100,"type":"50万以上"},{"price":"900","type":"30-50万"}]},
                         {"payout_amount":2000}],
            "loan":[{"year":"3年","month_rate":"0.003958"},{"year":"1年","month_rate":0.003625}]})");
        QVERIFY(model);
        QCOMPARE(model->glass_breakage().size(), 2);
        QCOMPARE(model->glass_breakage().at(0).rate(), QStringLiteral("0.0015"));
        QCOMPARE(model->glass_breakage().at(1).type(), 2.0f);

        QCOMPARE(model->scratches().size(), 2);
        const ScratchesModel first = model->scratches().at(0);
        QCOMPARE(first.payout_amount(), 5000.0f);
        QCOMPARE(first.interval().size(), 3);
        QCOMPARE(first.interval().at(0).type(), 570.0f);
        QCOMPARE(first.interval().at(1).type(), 1100.0f);
        QCOMPARE(first.interval().at(2).rate(), QStringLiteral("30-50万"));
        QCOMPARE(model->scratches().at(1).payout_amount(), 2000.0f);
        // A scratches entry without interval gets an empty list rather than being dropped or
        // refused.
        QVERIFY(model->scratches().at(1).interval().isEmpty());

        QCOMPARE(model->loan().size(), 2);
        QCOMPARE(model->loan().at(0).rate(), QStringLiteral("3年"));
        QCOMPARE(model->loan().at(0).type(), QStringLiteral("0.003958"));
        QCOMPARE(model->loan().at(1).type(), QStringLiteral("0.003625"));
    }

    // A list key holding a string, an object or null yields an empty list, never a refusal of the
    // whole document.
    void absentOrMalformedLists()
    {
        const auto model = factors(R"({"third":"none","glass_breakage":{"type":1},"loan":null,
                                        "scratches":["", 5, {"payout_amount":"10000"}]})");
        QVERIFY(model);
        QVERIFY(model->third().isEmpty());
        QVERIFY(model->glass_breakage().isEmpty());
        QVERIFY(model->loan().isEmpty());
        // Entries that are not objects keep their place, so index 2 stays
        // the 10000 table.
        QCOMPARE(model->scratches().size(), 3);
        // The empty-string entry became a default table with payout 0.
        QCOMPARE(model->scratches().at(0).payout_amount(), 0.0f);
        QCOMPARE(model->scratches().at(2).payout_amount(), 10000.0f);

        const auto empty = factors("{}");
        QVERIFY(empty);
        QVERIFY(empty->third().isEmpty() && empty->glass_breakage().isEmpty() && empty->scratches().isEmpty() &&
                empty->loan().isEmpty());
    }

    // Every non-object value must be refused by all three factories. This includes a string whose
    // content is object JSON, so callers must parse before calling.
    void refused_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty string") << QJsonValue(QStringLiteral(""));
        QTest::newRow("text") << QJsonValue(QStringLiteral("{\"compulsory\":950}"));
        QTest::newRow("array") << json(R"([{"compulsory":950}])");
        QTest::newRow("number") << QJsonValue(950);
    }

    void refused()
    {
        QFETCH(QJsonValue, value);
        QVERIFY(!CalculatorModel::initWithDictionary(value));
        QVERIFY(!ScratchesModel::initWithDictory(value));
        QVERIFY(!Base_0ne_Model::initWithDictory(value));
    }

    // Documents the calculator can use whole give the same record as the
    // plain reading.
    void usableDocuments_data()
    {
        // The single column is the raw document text, parsed twice in the test slot: once for each
        // reading.
        QTest::addColumn<QByteArray>("document");
        const QJsonValue removed(QJsonValue::Undefined);
        QTest::newRow("shipped") << shippedDocument();
        // Numbers in place of texts must pass the strict check at every depth: a root scalar, a
        // rate, a list field and a field two lists deep.
        QTest::newRow("numbers instead of texts") << shippedWith({{"compulsory", 950},
                                                                  {"loss", 0.0109},
                                                                  {"third/0/price", 673},
                                                                  {"glass_breakage/1/rate", 0.0025},
                                                                  {"scratches/3/interval/2/price", 1780},
                                                                  {"loan/4/month_rate", 0.004}});
        // Zeros are accepted as texts or numbers, so the strict check must not treat 0 as a
        // missing factor.
        QTest::newRow("zero factors") << shippedWith({{"vehicle", "0"}, {"iability", 0}, {"loan/0/month_rate", "0"}});
        QTest::newRow("texts with a leading number") << shippedWith({{"license", "500元"}, {"loss", " 0.0109%"}});
        QTest::newRow("a number as the cover label") << shippedWith({{"third/0/base", 5}});
        // Removing these keys must leave the document usable; the strict check may only require
        // the keys the calculator reads.
        QTest::newRow("keys no calculation reads absent") << shippedWith({{"person", removed},
                                                                          {"glass_breakage/0/type", removed},
                                                                          {"loan/1/year", removed},
                                                                          {"scratches/0/interval/1/type", removed}});
        // An extra non-object entry appended to the third list must not make the document
        // unusable.
        QTest::newRow("entries past the choices")
            << DamagedFactors::edited(shippedDocument(), QStringLiteral("third"), [](const QJsonValue &third) {
                   QJsonArray longer = third.toArray();
                   longer.append(QStringLiteral("not read"));
                   return QJsonValue(longer);
               });
    }

    // The strict record must match the lenient one on a sample of scalars, list lengths and
    // entries. Reading loan index 4 needs at least five loan entries, which shippedFile confirms
    // for the shipped file.
    void usableDocuments()
    {
        QFETCH(QByteArray, document);
        const auto usable = CalculatorModel::fromUsableDocument(json(document));
        QVERIFY(usable);
        const auto plain = factors(document);
        QVERIFY(plain);
        QCOMPARE(usable->compulsory(), plain->compulsory());
        QCOMPARE(usable->loss(), plain->loss());
        QCOMPARE(usable->third().size(), plain->third().size());
        QCOMPARE(usable->third().at(0).type(), plain->third().at(0).type());
        QCOMPARE(usable->third().at(0).rate(), plain->third().at(0).rate());
        QCOMPARE(usable->loan().at(4).type(), plain->loan().at(4).type());
    }

    // A document with any factor or list entry the calculator reads missing,
    // of the wrong type or out of range gives no record: a record from it
    // would show 0元 rows as if they were figures.
    void unusableDocuments_data()
    {
        QTest::addColumn<QJsonValue>("document");
        QTest::newRow("empty object") << QJsonValue(QJsonObject());
        QTest::newRow("empty string") << QJsonValue(QStringLiteral(""));
        // The whole shipped document wrapped in an array must fail, so the strict check needs an
        // object at the top.
        QTest::newRow("array") << json("[" + shippedDocument() + "]");
        // DamagedFactors::cases supplies named broken variants of the shipped document, and each
        // becomes its own row under that name.
        for (const DamagedFactors::Case &damaged : DamagedFactors::cases(shippedDocument()))
            QTest::newRow(damaged.name) << json(damaged.document);
    }

    void unusableDocuments()
    {
        QFETCH(QJsonValue, document);
        QVERIFY(!CalculatorModel::fromUsableDocument(document));
    }

    // Base_0ne_Model reads type into type() and id into rate(), keeping a numeric id as text, so
    // 12 gives "12".
    void baseOneFromTypeAndId_data()
    {
        QTest::addColumn<QByteArray>("dictionary");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rate");
        QTest::newRow("texts") << QByteArray(R"({"type":"保养","id":"12"})") << QStringLiteral("保养")
                               << QStringLiteral("12");
        QTest::newRow("number id") << QByteArray(R"({"type":"维修","id":12})") << QStringLiteral("维修")
                                   << QStringLiteral("12");
        QTest::newRow("absent keys") << QByteArray(R"({"name":"x"})") << QString() << QString();
    }

    void baseOneFromTypeAndId()
    {
        QFETCH(QByteArray, dictionary);
        const auto model = Base_0ne_Model::initWithDictory(json(dictionary));
        QVERIFY(model);
        QTEST(model->type(), "type");
        QTEST(model->rate(), "rate");
        // QTEST cannot tell a null string from an empty one. This line pins that only the
        // absent-keys row gives a null rate, and that the other rows do not.
        QCOMPARE(model->rate().isNull(), QString(QTest::currentDataTag()) == "absent keys");
    }

    // Interval entries missing price or type still keep their place. A missing price reads as
    // type() 0, and a missing type gives a null rate().
    void scratchTable()
    {
        const auto model = ScratchesModel::initWithDictory(json(
            R"({"payout_amount":"20000","interval":[{"price":"1140","type":"30万以下"},{"price":"2250"},{"type":"x"}]})"));
        QVERIFY(model);
        QCOMPARE(model->payout_amount(), 20000.0f);
        QCOMPARE(model->interval().size(), 3);
        QCOMPARE(model->interval().at(0).rate(), QStringLiteral("30万以下"));
        QCOMPARE(model->interval().at(1).type(), 2250.0f);
        QVERIFY(model->interval().at(1).rate().isNull());
        QCOMPARE(model->interval().at(2).type(), 0.0f);
    }

    // Editing a copy must leave the original's scalar and list entry as first read. This includes
    // a list taken out, changed and put back through setThird.
    void copiesAreIndependent()
    {
        auto model = factors(R"({"compulsory":950,"third":[{"price":673,"base":"5万"}]})");
        QVERIFY(model);
        CalculatorModel copy = *model;
        copy.setCompulsory(1);
        QList<Base_Two_Model> third = copy.third();
        third[0].setType(1);
        copy.setThird(third);
        QCOMPARE(model->compulsory(), 950.0f);
        QCOMPARE(model->third().at(0).type(), 673.0f);
    }

    // Checks on the shipped resource itself: exact values where the figures are fixed, and ranges
    // or orderings where only the shape matters.
    void shippedFile()
    {
        QFile f(QStringLiteral(":/resources/calculator.dat"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto model = CalculatorModel::initWithDictionary(JsonValues::parseJson(f.readAll()));
        QVERIFY(model);

        QCOMPARE(model->compulsory(), 950.0f);
        QVERIFY(model->license() >= 125.0f && model->license() <= 500.0f);
        QVERIFY(model->vehicle() > 0.0f);
        QCOMPARE(model->purchase_rate(), 0.1f);
        QCOMPARE(model->vat_rate(), 0.13f);
        QCOMPARE(model->person(), 50.0f);
        for (float rate : {model->lossValue(), model->pilferValue(), model->natureValue()})
            QVERIFY(rate > 0.0f && rate < 0.05f);
        QCOMPARE(model->non_deductibleValue(), 0.2f);
        QCOMPARE(model->iabilityValue(), 0.2f);

        QCOMPARE(model->glass_breakage().size(), 2);
        // The second glass_breakage rate, read from its text, must exceed the first.
        QVERIFY(model->glass_breakage().at(0).rate().toFloat() < model->glass_breakage().at(1).rate().toFloat());

        QCOMPARE(model->third().size(), 5);
        const QStringList covers = {"5万", "10万", "20万", "50万", "100万"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(model->third().at(i).rate(), covers.at(i));
            // Each third price must exceed the one before it, and the first must exceed 0, so the
            // list runs from lowest to highest cover.
            QVERIFY(model->third().at(i).type() > (i ? model->third().at(i - 1).type() : 0.0f));
        }

        QCOMPARE(model->scratches().size(), 4);
        // The four scratches tables must appear in ascending payout order: 2000, 5000, 10000,
        // 20000.
        const QList<float> payouts = {2000, 5000, 10000, 20000};
        for (int i = 0; i < 4; ++i) {
            const ScratchesModel table = model->scratches().at(i);
            QCOMPARE(table.payout_amount(), payouts.at(i));
            QCOMPARE(table.interval().size(), 3);
            // below 300000 < 300000..500000 < above 500000
            QVERIFY(table.interval().at(0).type() < table.interval().at(2).type());
            QVERIFY(table.interval().at(2).type() < table.interval().at(1).type());
        }

        QCOMPARE(model->loan().size(), 5);
        for (int i = 0; i < 5; ++i) {
            // Loan labels must be the year counts 1 through 5, each followed by the same suffix.
            QCOMPARE(model->loan().at(i).rate(), QStringLiteral("%1年").arg(i + 1));
            // type() holds text here, so it is wrapped as a JSON string and read to a float
            // through JsonValues::floatValue before the range check.
            const float month = JsonValues::floatValue(QJsonValue(model->loan().at(i).type()));
            QVERIFY2(month > 0.002f && month < 0.005f, qPrintable(model->loan().at(i).type())); // about 2.4%..6% a year
        }
    }
};
LUMENAR_TEST(CalculatorModelTest)

#include "tst_calculatormodel.moc"
