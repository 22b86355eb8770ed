#include "app/ModuleScreens.h"

#include "app/KVConfig.h"
#include "app/ModuleCode.h"
#include "app/ViewController.h"
#include "calculator/VTCalculatorViewController.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "content/Company_Article_ViewController.h"
#include "content/RWebViewController.h"
#include "content/VTCategoryListViewController.h"

#include <QHash>

namespace {

struct Table
{
    QHash<int, ModuleScreens::CodeFactory> codes;
    QHash<int, ModuleScreens::ScreenFactory> screens;
    QHash<int, ModuleScreens::PaneFactory> panes;
    ModuleScreens::ArticleFactory article;
    ModuleScreens::CategoryFactory category;
};

// The modules the client offers. One line per module.
Table shippedTable()
{
    Table t;
    t.codes.insert(ModuleCode::Calculator, [](const QString &name) { return new VTCalculatorViewController(name); });
    t.codes.insert(ModuleCode::Article, [](const QString &name) { return new Company_Article_ViewController(name); });
    t.codes.insert(ModuleCode::ReAdvisory, [](const QString &name) { return new VT_ReAdvisory_ViewController(name); });
    t.article = [](const QString &articleId, const QString &name) {
        auto *reader = new RWebViewController(
            {{{QStringLiteral("articleId"), articleId}, {QStringLiteral("vantaId"), KVConfig::vantaIdText()}}}, 0,
            RWebViewController::StyleModule);
        reader->setTitleText(name);
        return reader;
    };
    t.category = [](const QString &vantaId, const QString &categoryId, const QString &name, int start) {
        auto *list = new VTCategoryListViewController;
        list->setId(vantaId);
        list->setCategoryId(categoryId);
        list->setTitleString(name);
        list->requestModelat(start);
        return list;
    };
    return t;
}

Table &table()
{
    static Table t = shippedTable();
    return t;
}

} // namespace

ViewController *ModuleScreens::create(int code, const QString &name)
{
    const auto it = table().codes.constFind(code);
    return it == table().codes.cend() || !*it ? nullptr : (*it)(name);
}

ViewController *ModuleScreens::create(Screen screen, const QString &name)
{
    const auto it = table().screens.constFind(int(screen));
    return it == table().screens.cend() || !*it ? nullptr : (*it)(name);
}

ViewController *ModuleScreens::createPane(Pane pane)
{
    const auto it = table().panes.constFind(int(pane));
    return it == table().panes.cend() || !*it ? nullptr : (*it)();
}

ViewController *ModuleScreens::createArticle(const QString &articleId, const QString &name)
{
    return table().article ? table().article(articleId, name) : nullptr;
}

ViewController *ModuleScreens::createCategoryList(const QString &vantaId, const QString &categoryId,
                                                  const QString &name, int start)
{
    return table().category ? table().category(vantaId, categoryId, name, start) : nullptr;
}

void ModuleScreens::setFactory(int code, CodeFactory factory) { table().codes.insert(code, std::move(factory)); }
void ModuleScreens::setFactory(Screen screen, ScreenFactory factory)
{
    table().screens.insert(int(screen), std::move(factory));
}
void ModuleScreens::setFactory(Pane pane, PaneFactory factory)
{
    table().panes.insert(int(pane), std::move(factory));
}
void ModuleScreens::setArticleFactory(ArticleFactory factory) { table().article = std::move(factory); }
void ModuleScreens::setCategoryFactory(CategoryFactory factory) { table().category = std::move(factory); }
void ModuleScreens::reset() { table() = shippedTable(); }
