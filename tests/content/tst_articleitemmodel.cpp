// The article list model as item models, fed the canned pages of
// tests/data/content/ under QAbstractItemModelTester (see PagedModelCheck).
#include "support/PagedModelCheck.h"
#include "support/TestRegistry.h"

#include "content/CompanyArticleListModel.h"

#include <QTest>
#include <memory>

namespace {

// Maps a data row's model name to a new model; any other name gives null.
std::unique_ptr<PagedListModel> makeModel(const QString &name)
{
    if (name == QLatin1String("articles"))
        return std::make_unique<CompanyArticleListModel>();
    return nullptr;
}

} // namespace

class TestArticleItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsRefreshesAppendsAndFails_data()
    {
        PagedModelCheck::addColumns();
        // Each step is kind:file. After each step the row count must be 10, 20, 20 and 10: first
        // page, appended page, empty page that adds nothing, then a refresh that replaces
        // everything with ids 11..20.
        QTest::newRow("articles") << QStringLiteral("articles")
                                  << QStringList{"refresh:articles_1_10.json", "more:articles_11_20.json",
                                                 "more:articles_empty.json", "refresh:articles_11_20.json"}
                                  << QList<int>{10, 20, 20, 10} << QStringLiteral("文章11");
    }
    void loadsRefreshesAppendsAndFails() { PagedModelCheck::runRow(&makeModel, QStringLiteral("content")); }
};

LUMENAR_TEST(TestArticleItemModel)
#include "tst_articleitemmodel.moc"
