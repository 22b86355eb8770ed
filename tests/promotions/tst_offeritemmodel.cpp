// The two offer list models as item models, fed the canned pages of
// tests/data/promotions/ under QAbstractItemModelTester (see PagedModelCheck).
#include "support/PagedModelCheck.h"
#include "support/TestRegistry.h"

#include "promotions/OfferListModel.h"
#include "promotions/OldPromotionModel.h"
#include "promotions/PromotionModel.h"

#include <QTest>
#include <memory>

namespace {

// Maps a row's name to a fresh model whose per-entry factory builds one record from each JSON
// entry. "current offers" builds PromotionModel records and "past offers" builds OldPromotionModel
// records, both returned as PromotionRecord. Any other name gives a null pointer.
std::unique_ptr<PagedListModel> makeModel(const QString &name)
{
    if (name == QLatin1String("current offers"))
        return std::make_unique<OfferListModel>([](const QJsonValue &entry) -> std::unique_ptr<PromotionRecord> {
            return PromotionModel::initWith_Dictionary(entry);
        });
    if (name == QLatin1String("past offers"))
        return std::make_unique<OfferListModel>([](const QJsonValue &entry) -> std::unique_ptr<PromotionRecord> {
            return OldPromotionModel::initWith_Dictionary(entry);
        });
    return nullptr;
}

} // namespace

class TestOfferItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsRefreshesAppendsAndFails_data()
    {
        PagedModelCheck::addColumns();
        // Each step pairs "refresh:" or "more:" with a canned page, and the count list gives the
        // rows after each step. Here the page of 5 gives 5 rows, appending 3 gives 8, and the
        // empty page adds none, so the count stays at 8.
        QTest::newRow("current offers") << QStringLiteral("current offers")
                                        << QStringList{"refresh:page_five.json", "more:page_three.json",
                                                       "more:page_empty.json"}
                                        << QList<int>{5, 8, 8} << QStringLiteral("优惠一");
        // A refresh replaces the rows rather than adding to them: 3, then 3 + 5 = 8 after
        // appending, then back to 5 when page_five is loaded again.
        QTest::newRow("past offers") << QStringLiteral("past offers")
                                     << QStringList{"refresh:page_three.json", "more:page_five.json",
                                                    "refresh:page_five.json"}
                                     << QList<int>{3, 8, 5} << QStringLiteral("优惠三");
    }
    // The factory is passed rather than a model, so the row can build the model named in its own
    // first column.
    void loadsRefreshesAppendsAndFails() { PagedModelCheck::runRow(&makeModel, QStringLiteral("promotions")); }
};

LUMENAR_TEST(TestOfferItemModel)
#include "tst_offeritemmodel.moc"
