#pragma once

#include <QString>
#include <functional>

class ViewController;

// Where each module's screen is made. A module becomes reachable from the
// menu and at start-up by adding its line to the table in ModuleScreens.cpp;
// a screen without a line is not built, and choosing it changes nothing.
class ModuleScreens
{
public:
    // Screens that are not picked by a module code alone.
    enum class Screen {
        SignIn,      // the login screen (code 700 when nobody is logged in)
        VIPCard,     // membership card
        VIPApply,    // membership application
        VIPInfo,     // membership information
    };

    // The right panes that come with their modules.
    enum class Pane {
        Cities,  // store cities
        Weather, // weather cities
    };

    using CodeFactory = std::function<ViewController *(const QString &name)>;
    using ScreenFactory = std::function<ViewController *(const QString &name)>;
    using PaneFactory = std::function<ViewController *()>;
    using ArticleFactory = std::function<ViewController *(const QString &articleId, const QString &name)>;
    using CategoryFactory = std::function<ViewController *(const QString &vantaId, const QString &categoryId,
                                                           const QString &name, int start)>;

    // nullptr when the module has no screen (yet).
    static ViewController *create(int code, const QString &name);
    static ViewController *create(Screen screen, const QString &name = QString());
    static ViewController *createPane(Pane pane);
    // A single article in the reader (menu type 2).
    static ViewController *createArticle(const QString &articleId, const QString &name);
    // The article list of one category, loading from `start` (menu type 3, category pane).
    static ViewController *createCategoryList(const QString &vantaId, const QString &categoryId,
                                              const QString &name, int start);

    // Tests replace factories to observe the dispatch; reset() restores the table.
    static void setFactory(int code, CodeFactory factory);
    static void setFactory(Screen screen, ScreenFactory factory);
    static void setFactory(Pane pane, PaneFactory factory);
    static void setArticleFactory(ArticleFactory factory);
    static void setCategoryFactory(CategoryFactory factory);
    static void reset();
};
