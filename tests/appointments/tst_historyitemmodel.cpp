// The booking history model as item models, fed the canned pages of
// tests/data/appointments/ under QAbstractItemModelTester (see PagedModelCheck).
#include "support/PagedModelCheck.h"
#include "support/TestRegistry.h"

#include "appointments/AdvisorHistoryListModel.h"

#include <QTest>
#include <memory>

namespace {

// Gives a new model for the row's model name; any name other than "history" gives nullptr.
std::unique_ptr<PagedListModel> makeModel(const QString &name)
{
    if (name == QLatin1String("history"))
        return std::make_unique<AdvisorHistoryListModel>();
    return nullptr;
}

} // namespace

class TestHistoryItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsRefreshesAppendsAndFails_data()
    {
        PagedModelCheck::addColumns();
        // One history row: refresh, load more and refresh again from the same canned page, with 5,
        // 10 and 5 as the counts listed for those steps, and the store name the page carries.
        QTest::newRow("history") << QStringLiteral("history")
                                 << QStringList{"refresh:history_page.json", "more:history_page.json",
                                                "refresh:history_page.json"}
                                 << QList<int>{5, 10, 5} << QStringLiteral("鹿鸣汽车杭州西湖店");
    }
    // Each data row goes through the shared check, which builds its model with makeModel and reads
    // its pages from the "appointments" data folder.
    void loadsRefreshesAppendsAndFails() { PagedModelCheck::runRow(&makeModel, QStringLiteral("appointments")); }
};

LUMENAR_TEST(TestHistoryItemModel)
#include "tst_historyitemmodel.moc"
