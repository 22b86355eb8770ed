// The question list and the thread as item models, fed the canned pages of
// tests/data/consult/ under QAbstractItemModelTester (see PagedModelCheck).
#include "support/PagedModelCheck.h"
#include "support/TestRegistry.h"

#include "consult/AnswerThreadModel.h"
#include "consult/QuestionListModel.h"

#include <QTest>
#include <memory>

namespace {

// Maps a row's model name to a fresh model: "questions" gives QuestionListModel, "thread" gives
// AnswerThreadModel, and any other name gives nullptr. The data function adds PagedModelCheck's
// columns and two rows. Each row holds the model name, a series of "refresh:" or "more:" steps
// over canned files, the expected row count after each step, and a last string. runRow builds each
// row's model through makeModel and plays its steps under "consult". For example, the questions
// grow to 10, then 13, and stay at 13 when the empty page comes.
std::unique_ptr<PagedListModel> makeModel(const QString &name)
{
    if (name == QLatin1String("questions"))
        return std::make_unique<QuestionListModel>();
    if (name == QLatin1String("thread"))
        return std::make_unique<AnswerThreadModel>();
    return nullptr;
}

} // namespace

class TestConsultItemModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsRefreshesAppendsAndFails_data()
    {
        PagedModelCheck::addColumns();
        QTest::newRow("questions") << QStringLiteral("questions")
                                   << QStringList{"refresh:questions_1_10.json", "more:questions_11_13_with_holes.json",
                                                  "more:questions_empty.json"}
                                   << QList<int>{10, 13, 13} << QStringLiteral("问题13");
        QTest::newRow("thread") << QStringLiteral("thread")
                                << QStringList{"refresh:thread_10_answers.json", "more:answers_11_12_with_hole.json",
                                               "more:answers_empty.json"}
                                << QList<int>{10, 12, 12} << QStringLiteral("回答11");
    }
    void loadsRefreshesAppendsAndFails() { PagedModelCheck::runRow(&makeModel, QStringLiteral("consult")); }
};

LUMENAR_TEST(TestConsultItemModels)
#include "tst_consultitemmodels.moc"
