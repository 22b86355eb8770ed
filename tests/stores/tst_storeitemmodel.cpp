// The store list model as item models, fed the canned pages of
// tests/data/stores/ under QAbstractItemModelTester (see PagedModelCheck).
#include "support/PagedModelCheck.h"
#include "support/TestHome.h"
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
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("display");
        QTest::newRow("stores") << QStringLiteral("stores") << QStringList{"refresh:store_list.json"} << QList<int>{4}
                                << QStringLiteral("望京店");
    }
    void loadsRefreshesAppendsAndFails()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, rows);
        QFETCH(QString, display);
        TestHome home;
        const std::unique_ptr<PagedListModel> paged = makeModel(model);
        QVERIFY(paged);
        PagedModelCheck::run(*paged, QStringLiteral("stores"), steps, rows, display);
    }
};

LUMENAR_TEST(TestStoreItemModel)
#include "tst_storeitemmodel.moc"
