/*
 * Keeps the route table and the screen factories in one function-local static Table and answers
 * lookups from it. Registrations fill the table. Every lookup returns nullptr both when the key
 * has no entry and when its factory is empty, so callers handle both cases the same way. reset()
 * replaces the table with a fresh one and reruns the stored registrar. The registrar is the only
 * part that survives.
 */
#include "app/ModuleScreens.h"

#include <QHash>
#include <QMap>

namespace {

struct Table
{
    QMap<int, ModuleScreens::Route> routes;
    QHash<int, ModuleScreens::NamedFactory> screens;
    QHash<int, ModuleScreens::PaneFactory> panes;
    ModuleScreens::ArticleFactory article;
    ModuleScreens::CategoryFactory category;
    // Kept across reset() so the table can be rebuilt from the same registrations.
    void (*registrar)() = nullptr;
};

Table &table()
{
    static Table t;
    return t;
}

// Calls the stored factory with the forwarded arguments. A missing key or an empty std::function
// gives nullptr rather than a call to an empty function.
template <typename Map, typename... Args>
ViewController *make(const Map &map, int key, Args &&...args)
{
    const auto it = map.constFind(key);
    return it == map.cend() || !*it ? nullptr : (*it)(std::forward<Args>(args)...);
}

} // namespace

void ModuleScreens::addRoute(Route route)
{
    // Copied out first so the key does not depend on the order in which the arguments are
    // evaluated against the moved route.
    const int code = route.code;
    table().routes.insert(code, std::move(route));
}

const ModuleScreens::Route *ModuleScreens::route(int code)
{
    const auto it = table().routes.constFind(code);
    // Points into the table, so a later reset() leaves it dangling.
    return it == table().routes.cend() ? nullptr : &*it;
}

QList<int> ModuleScreens::routedCodes()
{
    return table().routes.keys();
}

ViewController *ModuleScreens::create(int code, const QString &name)
{
    const Route *row = route(code);
    // A missing row and a row without a screen factory both give nullptr. The row's argument, such
    // as a city, is passed along with the entry's name.
    return row && row->screen ? row->screen(name, row->argument) : nullptr;
}

ViewController *ModuleScreens::create(Screen screen, const QString &name)
{
    return make(table().screens, int(screen), name);
}

ViewController *ModuleScreens::createPane(Pane pane)
{
    return make(table().panes, int(pane));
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

bool ModuleScreens::hasCategoryList()
{
    // createCategoryList returns nullptr whenever this is false.
    return bool(table().category);
}

void ModuleScreens::setFactory(Screen screen, NamedFactory factory)
{
    // Replaces any factory already set for that screen; the same holds for panes below.
    table().screens.insert(int(screen), std::move(factory));
}

void ModuleScreens::setFactory(Pane pane, PaneFactory factory)
{
    table().panes.insert(int(pane), std::move(factory));
}

void ModuleScreens::setArticleFactory(ArticleFactory factory)
{
    table().article = std::move(factory);
}
void ModuleScreens::setCategoryFactory(CategoryFactory factory)
{
    table().category = std::move(factory);
}

bool ModuleScreens::setRegistrar(void (*registerModules)())
{
    table().registrar = registerModules;
    reset();
    return true;
}

void ModuleScreens::reset()
{
    // The registrar is saved, the whole table is swapped for an empty one, and the registrar is
    // put back. Every earlier route and factory is dropped, and registrar() then refills them.
    // With no registrar, the table stays empty.
    void (*registrar)() = table().registrar;
    table() = Table();
    table().registrar = registrar;
    if (registrar)
        registrar();
}
