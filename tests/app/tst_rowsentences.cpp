// A list row reads, for screen readers, as one sentence of what its cell
// shows: a question's text, asker, age and reply count; a booking's store,
// time, item and status. The list part names each cell with it.
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "appointments/AdvisorHistoryListModel.h"
#include "consult/QuestionListModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Returns an empty value if the file cannot be opened, and an empty object if its JSON is not an
// object, so the row-count check then fails.
QJsonValue cannedHistory()
{
    QFile file(QStringLiteral(LUMENAR_TEST_DATA_DIR "/appointments/history_page.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Builds one question record with its time set relative to now. The extra 60 seconds on each
// test's age keeps it clear of a unit boundary, so 3*3600+60 seconds reads as 3小时前 and 5*86400+60
// as 5天前.
QJsonObject question(const QString &text, const QString &nick, qint64 secondsAgo, const QJsonValue &replies)
{
    return QJsonObject{
        {QStringLiteral("id"), QStringLiteral("7")},
        {QStringLiteral("question"), text},
        {QStringLiteral("usernick"), nick},
        {QStringLiteral("question_time"),
         QDateTime::currentDateTime().addSecs(-secondsAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("reply_total"), replies},
        {QStringLiteral("accept_total"), QStringLiteral("0")},
        {QStringLiteral("isedit"), QStringLiteral("0")},
        {QStringLiteral("referer"), QStringLiteral("iPhone")},
    };
}

} // namespace

class TestRowSentences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questions_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("hours ago") << question(QStringLiteral("保养周期是多久？"), QStringLiteral("小鹿"),
                                               3 * 3600 + 60, QStringLiteral("2"))
                                   << QStringLiteral("保养周期是多久？，小鹿，3小时前，回复(2)");
        // The reply count is given as a number here and as a string in the other row; both must
        // render as 回复(n).
        QTest::newRow("days ago, count as a number")
            << question(QStringLiteral("能试驾吗"), QStringLiteral("车主"), 5 * 86400 + 60, 12)
            << QStringLiteral("能试驾吗，车主，5天前，回复(12)");
    }

    void questions()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, sentence);
        TestHome home;
        QuestionListModel model;
        model.setPageUrl({});
        // Wraps the record in the page envelope the model reads: status 1, and the rows under
        // value.list.
        const QJsonObject page{{QStringLiteral("status"), 1},
                               {QStringLiteral("msg"), QString()},
                               {QStringLiteral("value"), QJsonObject{{QStringLiteral("list"), QJsonArray{record}}}}};
        // A Refresh load, so the model holds just this page's single row.
        model.receive(PagedListModel::Load::Refresh, page);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0), Qt::AccessibleTextRole).toString(), sentence);
    }

    void bookings_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("waiting") << 0
                                 << QStringLiteral(
                                        "鹿鸣汽车杭州西湖店，2026-12-20 10:00，预约类型：常规保养，预约状态：待确认");
        QTest::newRow("done, no address")
            << 2 << QStringLiteral("鹿鸣汽车杭州滨江店，2026-11-02 09:00，预约类型：维修检测，预约状态：已完成");
    }

    void bookings()
    {
        QFETCH(int, row);
        QFETCH(QString, sentence);
        TestHome home;
        AdvisorHistoryListModel model;
        model.setPageUrl({});
        model.receive(PagedListModel::Load::Refresh, cannedHistory());
        // Guards the index; row 2 needs at least three records in the canned page.
        QVERIFY(model.rowCount() > row);
        QCOMPARE(model.data(model.index(row), Qt::AccessibleTextRole).toString(), sentence);
    }
};

LUMENAR_TEST(TestRowSentences)

#include "tst_rowsentences.moc"
