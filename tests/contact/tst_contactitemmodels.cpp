// The two telephone list models as item models, fed the canned pages of
// tests/data/contact/ under QAbstractItemModelTester (see PagedModelCheck).
#include "support/PagedModelCheck.h"
#include "support/TestRegistry.h"

#include "contact/InsureTelListModel.h"
#include "contact/TelListModel.h"

#include <QTest>
#include <memory>

namespace {

// Maps a data-row name to a fresh model; an unknown name gives null.
std::unique_ptr<PagedListModel> makeModel(const QString &name)
{
    if (name == QLatin1String("stores of a city"))
        return std::make_unique<TelListModel>();
    if (name == QLatin1String("insurance numbers"))
        return std::make_unique<InsureTelListModel>();
    return nullptr;
}

} // namespace

class TestContactItemModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsRefreshesAppendsAndFails_data()
    {
        PagedModelCheck::addColumns();
        // Each row gives the name makeModel understands, one refresh with a canned page, a count
        // of 4 after that refresh, and a text from that page.
        QTest::newRow("stores of a city")
            << QStringLiteral("stores of a city") << QStringList{"refresh:store_list.json"} << QList<int>{4}
            << QStringLiteral("鹿鸣汽车杭州西湖店");
        QTest::newRow("insurance numbers")
            << QStringLiteral("insurance numbers") << QStringList{"refresh:insurance_phone.json"} << QList<int>{4}
            << QStringLiteral("中国人民财产保险");
    }
    // runRow reads the current data row and finds the canned pages under the contact folder.
    void loadsRefreshesAppendsAndFails() { PagedModelCheck::runRow(&makeModel, QStringLiteral("contact")); }
};

LUMENAR_TEST(TestContactItemModels)
#include "tst_contactitemmodels.moc"
