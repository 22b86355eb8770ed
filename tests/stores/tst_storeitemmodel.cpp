// The store list model as item models, fed the canned pages of
// tests/data/stores/ under QAbstractItemModelTester (see PagedModelCheck).
#include "support/PagedModelCheck.h"
#include "support/TestRegistry.h"

#include "stores/StoreListModel.h"

#include <QTest>
#include <memory>

namespace {

std::unique_ptr<PagedListModel> makeModel(const QString &name)
{
    if (name == QLatin1String("stores"))
        return std::make_unique<StoreListModel>();
    return nullptr;
}

} // namespace

class TestStoreItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsRefreshesAppendsAndFails_data()
    {
        PagedModelCheck::addColumns();
        QTest::newRow("stores") << QStringLiteral("stores") << QStringList{"refresh:store_list.json"} << QList<int>{4}
                                << QStringLiteral("望京店");
    }
    void loadsRefreshesAppendsAndFails() { PagedModelCheck::runRow(&makeModel, QStringLiteral("stores")); }
};

LUMENAR_TEST(TestStoreItemModel)
#include "tst_storeitemmodel.moc"
