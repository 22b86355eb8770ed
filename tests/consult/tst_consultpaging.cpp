// The question list and answer thread models on canned answers
// (tests/data/consult): reading and merging pages by number, without a server.
#include "support/PageIds.h"
#include "support/TestRegistry.h"

#include "consult/AnswerThreadModel.h"
#include "consult/QuestionListModel.h"
#include "service/JsonValues.h"

#include <QFile>
#include <QTest>

namespace {

// Reads a canned answer from the source tree's tests/data folder and parses it. A missing file
// stops the whole run through qFatal rather than failing one row. A file that is not JSON, such as
// content/not_json.txt, is still handed to the parser, so the model receives whatever the parser
// returns for it.
QJsonValue canned(const QString &name)
{
    QFile file(QStringLiteral(LUMENAR_SOURCE_DIR "/tests/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing canned answer %s", qPrintable(name));
    return JsonValues::parseJson(file.readAll());
}

// "refresh:file" or "more:file", one answer after the other.
void play(PagedListModel &model, const QStringList &steps)
{
    // Each step is applied in list order to the same model, so a row's later answers merge with or
    // replace what earlier steps left.
    for (const QString &step : steps) {
        // The step is split at its first colon. For example, "more:consult/questions_empty.json"
        // gives the kind "more" and the path "consult/questions_empty.json". Any kind other than
        // "refresh" is treated as More.
        const QString kind = step.section(QLatin1Char(':'), 0, 0);
        model.receive(kind == QLatin1String("refresh") ? PagedListModel::Load::Refresh : PagedListModel::Load::More,
                      canned(step.section(QLatin1Char(':'), 1)));
    }
}

} // namespace

class TestConsultPaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the answers to play, the question ids expected in order, the resulting page
    // number and whether more pages are offered.
    void questions_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("hasMore");
        const QString first = QStringLiteral("refresh:consult/questions_1_10.json");
        QTest::newRow("page 1 opens the paging") << QStringList{first} << PageIds::range(1, 10) << 1 << true;
        // The 11_13 file, despite its name, must add only ids 11 to 13 to the ten already in,
        // which brings the page count to 2.
        QTest::newRow("page 2 appended without the holes")
            << QStringList{first, QStringLiteral("more:consult/questions_11_13_with_holes.json")}
            << PageIds::range(1, 13) << 2 << true;
        QTest::newRow("an empty page 2 ends the paging")
            << QStringList{first, QStringLiteral("more:consult/questions_empty.json")} << PageIds::range(1, 10) << 2
            << false;
        // An empty first page clears the list but still offers more. Only an empty later page ends
        // the paging.
        QTest::newRow("an empty page 1 shows no questions but offers more")
            << QStringList{QStringLiteral("refresh:consult/questions_empty.json")} << QStringList() << 1 << true;
        // A More answer that fails to parse neither appends anything nor advances the page, which
        // stays at 1.
        QTest::newRow("a page that does not parse changes nothing")
            << QStringList{first, QStringLiteral("more:content/not_json.txt")} << PageIds::range(1, 10) << 1 << true;
    }

    void questions()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, page);
        QFETCH(bool, hasMore);
        QuestionListModel model;
        // A fresh model starts on page 1 yet offers no paging until a first page has been
        // received.
        QCOMPARE(model.currentPage(), 1);
        QVERIFY(!model.hasMore()); // not before page 1
        play(model, steps);
        QStringList got;
        for (const QuestionDetail &question : model.entries())
            got << question.Id();
        QCOMPARE(got, expected);
        QCOMPARE(model.currentPage(), page);
        QCOMPARE(model.hasMore(), hasMore);
        // Every row, including the unparsable one, must leave the model marked as having had an
        // answer.
        QVERIFY(model.hasAnswered());
    }

    void thread_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("hasMore");
        const QString full = QStringLiteral("refresh:consult/thread_10_answers.json");
        // Ten answers on page 1 offer more, while nine do not. The full-page size therefore
        // decides hasMore here.
        QTest::newRow("ten answers offer more") << QStringList{full} << true << PageIds::range(1, 10) << 1 << true;
        QTest::newRow("nine answers do not") << QStringList{QStringLiteral("refresh:consult/thread_9_answers.json")}
                                             << true << PageIds::range(1, 9) << 1 << false;
        QTest::newRow("page 2 appended without the hole")
            << QStringList{full, QStringLiteral("more:consult/answers_11_12_with_hole.json")} << true
            << PageIds::range(1, 12) << 2 << true;
        QTest::newRow("an empty page 2 ends the paging")
            << QStringList{full, QStringLiteral("more:consult/answers_empty.json")} << true << PageIds::range(1, 10)
            << 2 << false;
        // A third step that refreshes with the same full thread replaces the appended answers and
        // resets the page to 1.
        QTest::newRow("a reload from page 1 drops the later pages")
            << QStringList{full, QStringLiteral("more:consult/answers_11_12_with_hole.json"), full} << true
            << PageIds::range(1, 10) << 1 << true;
        // A refresh whose thread value is the empty string clears the question and the answers but
        // keeps the page at 1 and hasMore true.
        QTest::newRow("a thread sent as the empty string has no question")
            << QStringList{full, QStringLiteral("refresh:consult/thread_value_empty_string.json")} << false
            << QStringList() << 1 << true;
        QTest::newRow("a thread that does not parse changes nothing")
            << QStringList{full, QStringLiteral("refresh:content/not_json.txt")} << true << PageIds::range(1, 10) << 1
            << true;
    }

    void thread()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, question);
        QFETCH(QStringList, expected);
        QFETCH(int, page);
        QFETCH(bool, hasMore);
        AnswerThreadModel model;
        play(model, steps);
        // modela() is null exactly when no question was read. The canned threads that carry one
        // all belong to question "7".
        QCOMPARE(model.modela() != nullptr, question);
        if (question)
            QCOMPARE(model.modela()->question_id(), QStringLiteral("7"));
        QStringList got;
        for (const AnswerDetail &answer : model.entries())
            got << answer.answer_id();
        QCOMPARE(got, expected);
        QCOMPARE(model.currentPage(), page);
        QCOMPARE(model.hasMore(), hasMore);
    }
};

LUMENAR_TEST(TestConsultPaging)
#include "tst_consultpaging.moc"
