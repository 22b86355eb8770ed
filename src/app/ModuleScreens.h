#pragma once

#include "app/PanType.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ViewController;

// The route table: what each module code puts on screen, with which pan type
// and right pane. Start-up, the left menu and the category pane all dispatch
// through it. Every module folder registers its own rows (see the module's
// *Module class); a code without a row, or whose factory makes no screen,
// opens nothing.
class ModuleScreens
{
public:
    // Screens that are not picked by a module code alone.
    enum class Screen {
        SignIn,   // the login screen (code 700 when nobody is logged in)
        VIPCard,  // membership card
        VIPApply, // membership application
        VIPInfo,  // membership information
    };

    // The right panes of the container.
    enum class Pane {
        None,       // no pane; for a menu choice: the pane stays as it is
        Categories, // the enterprise's article categories
        Cities,     // store cities
        Weather,    // weather cities
    };

    // Makes a module's screen from the menu entry's name and the row's argument.
    using ScreenFactory = std::function<ViewController *(const QString &name, const QString &argument)>;
    using NamedFactory = std::function<ViewController *(const QString &name)>;
    using PaneFactory = std::function<ViewController *()>;
    using ArticleFactory = std::function<ViewController *(const QString &articleId, const QString &name)>;
    using CategoryFactory = std::function<ViewController *(const QString &vantaId, const QString &categoryId,
                                                           const QString &name, int start)>;

    struct Route
    {
        int code = 0;
        ScreenFactory screen;
        QString argument; // e.g. the weather screen's city
        PanType panType = PanType::LeftOnly;
        Pane pane = Pane::None;
        // Start-up builds the module as the first one only when this is set;
        // a few modules get the category pane at start-up but keep the
        // current pane when chosen from the menu.
        std::optional<Pane> launchPane;
        // Handed to the right pane when the row puts it in (which list a city
        // choice there refreshes); -1: the pane keeps the one it has.
        int typeRigt = -1;
    };

    // Adds a row, replacing any row of the same code.
    static void addRoute(Route route);
    // nullptr when no module has the code.
    static const Route *route(int code);
    static QList<int> routedCodes();

    // nullptr when the module has no screen (yet).
    static ViewController *create(int code, const QString &name);
    static ViewController *create(Screen screen, const QString &name = QString());
    static ViewController *createPane(Pane pane);
    // A single article in the reader (menu type 2).
    static ViewController *createArticle(const QString &articleId, const QString &name);
    // The article list of one category, loading from `start` (menu type 3, category pane).
    static ViewController *createCategoryList(const QString &vantaId, const QString &categoryId, const QString &name,
                                              int start);
    static bool hasCategoryList();

    static void setFactory(Screen screen, NamedFactory factory);
    static void setFactory(Pane pane, PaneFactory factory);
    static void setArticleFactory(ArticleFactory factory);
    static void setCategoryFactory(CategoryFactory factory);

    // The build's list of module registrations; runs it at once. reset()
    // empties the table and runs it again (tests replace rows and restore them).
    static bool setRegistrar(void (*registerModules)());
    static void reset();
};
