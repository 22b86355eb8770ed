// The contact records on canned answers: stores with their numbers, the
// insurance entries as sent, and tips open by item identifier.
#include "ContactFixture.h"
#include "support/TestRegistry.h"

#include "contact/InsureTelListModel.h"
#include "contact/TelListModel.h"
#include "contact/helpModel.h"
#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

class TestContactModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stores in the order sent, "" elements skipped; numbers in order with
    // their labels, malformed entries skipped, a store without numbers kept.
    void storeList()
    {
        TelListModel model;
        // Each test fills a fresh model from the canned page first, so the numbers checked below
        // refer to that page.
        model.receive(PagedListModel::Load::Refresh, ContactFixture::cannedJson(QStringLiteral("store_list.json")));
        QCOMPARE(model.count(), 4);
        QStringList names;
        for (const TelCompanyModel &store : model.entries())
            names << store.name();
        QCOMPARE(names,
                 (QStringList{QStringLiteral("鹿鸣汽车杭州西湖店"), QStringLiteral("鹿鸣汽车杭州滨江店"),
                              QStringLiteral("鹿鸣汽车杭州城北展厅"), QStringLiteral("鹿鸣汽车萧山店")}));
        const TelCompanyModel *first = model.at(0);
        // The identifier comes back as text, here 11.
        QCOMPARE(first->Id(), QStringLiteral("11"));
        QCOMPARE(first->telephone().size(), 3);
        // Each number keeps its label; the second number of the first store is the after-sales
        // line.
        QCOMPARE(first->telephone().at(1).type(), QStringLiteral("售后服务"));
        QCOMPARE(first->telephone().at(1).rate(), QStringLiteral("0571-8818-2002"));
        // A number sent as a number is still its digits.
        QCOMPARE(model.at(1)->telephone().size(), 2);
        QCOMPARE(model.at(1)->telephone().at(1).rate(), QStringLiteral("4008201024"));
        QVERIFY(model.at(2)->telephone().isEmpty());
    }

    // Every readable answer replaces the list; "value" that is no array
    // empties it (the status is not read). A body that does not parse, or an
    // empty object, is no answer: the stores shown stay.
    void storeListReplaced_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("refused with stores") << QByteArray(R"({"status":0,"value":[{"name":"A"}]})") << 1;
        QTest::newRow("empty string") << ContactFixture::envelope(1) << 0;
        QTest::newRow("object") << QByteArray(R"({"status":1,"value":{"name":"A"}})") << 0;
        QTest::newRow("no value") << QByteArray(R"({"status":1})") << 0;
        // A top-level array counts as no answer, like a body that does not parse, and leaves all 4
        // stores. An envelope without value, by contrast, empties the list.
        QTest::newRow("not json") << QByteArray("<html>") << 4;
        QTest::newRow("empty body") << QByteArray() << 4;
        QTest::newRow("empty object") << QByteArray("{}") << 4;
        QTest::newRow("empty array") << QByteArray("[]") << 4;
        QTest::newRow("array") << QByteArray(R"([{"name":"A"}])") << 4;
    }
    void storeListReplaced()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        TelListModel model;
        model.receive(PagedListModel::Load::Refresh, ContactFixture::cannedJson(QStringLiteral("store_list.json")));
        // The second receive is also a refresh, so the expected count is what replacing or keeping
        // leaves of the canned 4.
        model.receive(PagedListModel::Load::Refresh, JsonValues::parseJson(body));
        QCOMPARE(model.count(), count);
    }

    void insuranceEntries()
    {
        InsureTelListModel model;
        model.receive(PagedListModel::Load::Refresh,
                      ContactFixture::cannedJson(QStringLiteral("insurance_phone.json")));
        QCOMPARE(model.count(), 4);
        // text() reads one key of an entry as a string.
        QCOMPARE(InsureTelListModel::text(*model.at(0), "unit"), QStringLiteral("中国人民财产保险"));
        QCOMPARE(InsureTelListModel::text(*model.at(1), "telephone"), QStringLiteral("95511"));
        // Missing keys and entries that are no object show empty texts.
        QCOMPARE(InsureTelListModel::text(*model.at(2), "telephone"), QString());
        QCOMPARE(InsureTelListModel::text(*model.at(3), "unit"), QString());
        // A string value, not an array, empties the list to 0, unlike the bodies in the next test,
        // which keep all 4 entries.
        model.receive(PagedListModel::Load::Refresh, JsonValues::parseJson(R"({"status":1,"value":"95518"})"));
        QCOMPARE(model.count(), 0);
    }

    // An unreadable answer leaves the insurance entries as they were.
    void insuranceEntriesKept_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << QByteArray("<html>");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("array") << QByteArray(R"([{"unit":"A","telephone":"1"}])");
    }
    void insuranceEntriesKept()
    {
        QFETCH(QByteArray, body);
        InsureTelListModel model;
        model.receive(PagedListModel::Load::Refresh,
                      ContactFixture::cannedJson(QStringLiteral("insurance_phone.json")));
        // Created after the first load, so the spy counts only the second receive; none is
        // expected when the entries are kept.
        QSignalSpy changed(&model, &PagedListModel::entriesChanged);
        model.receive(PagedListModel::Load::Refresh, JsonValues::parseJson(body));
        QCOMPARE(model.count(), 4);
        QCOMPARE(InsureTelListModel::text(*model.at(1), "telephone"), QStringLiteral("95511"));
        QCOMPARE(changed.count(), 0);
    }

    // The tip of the item the help was opened for starts open; any other
    // identifier (or none) leaves every tip closed.
    void tipsOpenByItem_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<bool>>("open");
        // Only identifiers 1 and 2 match a tip. The fourth tip's identifier is null, yet a null
        // type still opens nothing, so all four stay closed.
        QTest::newRow("text id") << QStringLiteral("1") << QList<bool>{true, false, false, false};
        QTest::newRow("number id") << QStringLiteral("2") << QList<bool>{false, true, false, false};
        QTest::newRow("no match") << QStringLiteral("9") << QList<bool>{false, false, false, false};
        QTest::newRow("fresh form marker") << QStringLiteral("!!!") << QList<bool>{false, false, false, false};
        QTest::newRow("empty") << QString() << QList<bool>{false, false, false, false};
    }
    void tipsOpenByItem()
    {
        QFETCH(QString, type);
        QFETCH(QList<bool>, open);
        // The type is the item the help was opened for; a tip starts open when its identifier
        // equals it.
        const QList<helpModel> tips =
            helpModel::listFromResponse(ContactFixture::cannedJson(QStringLiteral("reserve_tips.json")), type);
        QList<bool> got;
        for (const helpModel &tip : tips)
            got << tip.open();
        QCOMPARE(got, open);
        QCOMPARE(tips.at(1).Id(), QStringLiteral("2"));
        QCOMPARE(tips.at(1).category(), QStringLiteral("首次保养"));
        QVERIFY(tips.at(3).Id().isNull());
    }

    void tipsRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Unlike the store list, tips need status 1 and an array value: status 0, status 2, no
        // status, an object value and a bare array all give an empty list.
        QTest::newRow("status 0") << QByteArray(R"({"status":0,"value":[{"id":"1","category":"a"}]})");
        QTest::newRow("status 2") << QByteArray(R"({"status":2,"value":[{"id":"1","category":"a"}]})");
        QTest::newRow("no status") << QByteArray(R"({"value":[{"id":"1","category":"a"}]})");
        QTest::newRow("value object") << QByteArray(R"({"status":1,"value":{"id":"1","category":"a"}})");
        QTest::newRow("array body") << QByteArray(R"([{"id":"1","category":"a"}])");
    }
    void tipsRefused()
    {
        QFETCH(QByteArray, body);
        QVERIFY(helpModel::listFromResponse(JsonValues::parseJson(body), QStringLiteral("1")).isEmpty());
    }

    void recordsRefuseNothing()
    {
        // Null, the empty string, undefined, an array of a number, and a number: each one is
        // refused by both record builders.
        for (const QJsonValue &none : {QJsonValue(), QJsonValue(QStringLiteral("")), QJsonValue(QJsonValue::Undefined),
                                       QJsonValue(QJsonArray{1}), QJsonValue(3)}) {
            QVERIFY(!helpModel::initWithDictory(none, QStringLiteral("1")));
            QVERIFY(!TelCompanyModel::initWithDictory(none));
        }
    }
};

LUMENAR_TEST(TestContactModels)

#include "tst_contactmodels.moc"
