/*
 * These checks parse JSON with JsonValues::parseJson and build a model with
 * CodelModel::initWithDictionary. Numbers are read from numbers or from text that starts with
 * digits. Missing or unreadable fields become 0 or an empty phone. Values that are not objects
 * produce no model at all.
 */
#include "support/TestRegistry.h"

#include "accounts/CodelModel.h"
#include "service/JsonValues.h"

#include <QTest>

class CodelModelTest : public QObject
{
    Q_OBJECT

private slots:
    void fields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("leftTimes");
        QTest::addColumn<int>("nextGetTiming");
        QTest::addColumn<int>("validMinutes");
        QTest::addColumn<QString>("phone");
        QTest::newRow("numbers") << QByteArray(
                                        R"({"leftTimes":4,"nextGetTiming":60,"validMinutes":30,"phone":"13800138000"})")
                                 << 4 << 60 << 30 << QStringLiteral("13800138000");
        // Text with a leading number still counts: "60s" gives 60 and " 30" gives 30, and a
        // numeric phone is read back as its digits.
        QTest::newRow("texts")
            << QByteArray(R"({"leftTimes":"4","nextGetTiming":"60s","validMinutes":" 30","phone":13800138000})") << 4
            << 60 << 30 << QStringLiteral("13800138000");
        // Text without digits, null and an array all give 0. A missing phone gives a null QString.
        QTest::newRow("not numbers") << QByteArray(R"({"leftTimes":"x","nextGetTiming":null,"validMinutes":[1]})") << 0
                                     << 0 << 0 << QString();
        QTest::newRow("empty object") << QByteArray("{}") << 0 << 0 << 0 << QString();
    }

    void fields()
    {
        QFETCH(QByteArray, json);
        // An object always gives a model, even an empty one, so the QVERIFY holds for every row.
        const auto model = CodelModel::initWithDictionary(JsonValues::parseJson(json));
        QVERIFY(model);
        QTEST(model->leftTimes(), "leftTimes");
        QTEST(model->nextGetTiming(), "nextGetTiming");
        QTEST(model->validMinutes(), "validMinutes");
        QTEST(model->phone(), "phone");
    }

    void refused_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty string") << QJsonValue(QStringLiteral(""));
        // An array is refused even when its only element is an object holding a phone.
        QTest::newRow("array") << JsonValues::parseJson("[{\"phone\":\"1\"}]");
    }

    void refused()
    {
        QFETCH(QJsonValue, value);
        QVERIFY(!CodelModel::initWithDictionary(value));
    }
};
LUMENAR_TEST(CodelModelTest)

#include "tst_codelmodel.moc"
