// The membership fields a status answer carries, read from canned answers
// into the session: numbers as "%d" text, texts as they come, and answers
// without an object of entries leaving the stored fields alone.
#include "MembershipFixture.h"
#include "support/TestRegistry.h"

#include "app/VIPStatusFields.h"
#include "service/JsonValues.h"

#include <QJsonObject>
#include <QTest>

class TestVIPStatusFields : public QObject
{
    Q_OBJECT

    static QJsonValue valueOf(const QString &file)
    {
        return JsonValues::parseJson(MembershipFixture::canned(file)).toObject().value(QLatin1String("value"));
    }

private Q_SLOTS:
    void copiesTheAnswer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("fields"); // status, type, name, phone, begin, end, reason, card no., card name
        QTest::newRow("member") << "status_member.json"
                                << QStringList{"1",          "2", "王小鹿",       "13800138000", "2026-03-01",
                                               "2027-02-28", "",  "102400010001", "金卡"};
        // Numbers given as texts and texts as numbers; a null reason is no text.
        QTest::newRow("texts and numbers")
            << "status_member_texts.json"
            << QStringList{"1", "3", "王小鹿", "13800138000", "2026-03-01", "2027-02-28", "", "102400010001", "银卡"};
        QTest::newRow("rejected")
            << "status_rejected.json"
            << QStringList{"0", "2", "王小鹿", "13800138000", "", "", "所留手机号无法接通，请核对后再次申请", "", ""};
        QTest::newRow("submitted") << "status_submitted.json"
                                   << QStringList{"2", "2", "王小鹿", "13800138000", "", "", "", "", ""};
        QTest::newRow("no application") << "status_none.json" << QStringList{"4", "2", "", "", "", "", "", "", ""};
    }

    void copiesTheAnswer()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, fields);
        MembershipFixture f;
        UserModel *u = f.user();
        u->setVIPreason(QStringLiteral("earlier"));
        QVERIFY(VIPStatusFields::copy(valueOf(file), u));
        const QStringList got{u->VIPstatus(),  u->VIPtype(),   u->VIPname(),   u->VIPphone(),   u->VIPbegintime(),
                              u->VIPendtime(), u->VIPreason(), u->VIPCardNO(), u->VIPCardName()};
        QCOMPARE(got, fields);
    }

    // "value" as the empty string, an empty object, an array, a number or
    // missing: nothing changes.
    void keepsTheFieldsWithoutEntries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty string") << MembershipFixture::canned(QStringLiteral("status_empty_value.json"));
        QTest::newRow("empty object") << MembershipFixture::canned(QStringLiteral("status_empty_object.json"));
        QTest::newRow("array") << QByteArray(R"({"status":1,"value":[{"status":1}]})");
        QTest::newRow("number") << QByteArray(R"({"status":1,"value":1})");
        QTest::newRow("missing") << QByteArray(R"({"status":1})");
        QTest::newRow("not JSON") << QByteArray("<html>");
    }

    void keepsTheFieldsWithoutEntries()
    {
        QFETCH(QByteArray, body);
        MembershipFixture f;
        UserModel *u = f.user();
        u->setVIPstatus(QStringLiteral("2"));
        u->setVIPname(QStringLiteral("王小鹿"));
        QVERIFY(!VIPStatusFields::copy(JsonValues::parseJson(body).toObject().value(QLatin1String("value")), u));
        QCOMPARE(u->VIPstatus(), QStringLiteral("2"));
        QCOMPARE(u->VIPname(), QStringLiteral("王小鹿"));
    }
};

LUMENAR_TEST(TestVIPStatusFields)

#include "tst_vipstatus.moc"
