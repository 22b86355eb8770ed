/*
 * Registers the content screens with ModuleScreens: the Article route, a factory for the article
 * reader, a factory for a category's article list, and the factory of the categories pane. Each
 * factory returns a new screen that is already set up from its arguments.
 */
#include "content/ContentModule.h"

#include "app/KVConfig.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "content/Company_Article_ViewController.h"
#include "content/RWebViewController.h"
#include "content/ReruRightViewController.h"
#include "content/VTCategoryListViewController.h"
#include "widgets/Touch.h"

void ContentModule::registerModule()
{
    ModuleScreens::addRoute(
        {.code = ModuleCode::Article,
         .screen = [](const QString &name, const QString &) { return new Company_Article_ViewController(name); },
         .panType = PanType::Both,
         .pane = ModuleScreens::Pane::Categories,
         .launchPane = ModuleScreens::Pane::Categories});
    ModuleScreens::setArticleFactory([](const QString &articleId, const QString &name) {
        // The group holds a single entry and index 0 points at it. StyleModule leaves the reader
        // with no title of its own, so the name given here becomes the title.
        auto *reader = new RWebViewController(
            {{{QStringLiteral("articleId"), articleId}, {QStringLiteral("vantaId"), KVConfig::vantaIdText()}}}, 0,
            RWebViewController::StyleModule);
        reader->setTitleText(name);
        return reader;
    });
    ModuleScreens::setCategoryFactory(
        [](const QString &vantaId, const QString &categoryId, const QString &name, int start) {
            auto *list = new VTCategoryListViewController;
            list->setId(vantaId);
            list->setCategoryId(categoryId);
            list->setTitleString(name);
            // The first page is asked for only after setId and setCategoryId, because the list's
            // page URL is built from those two values.
            list->requestModelat(start);
            return list;
        });
    // Made at launch; laid out (and so loaded) once the first frame is out.
    ModuleScreens::setFactory(ModuleScreens::Pane::Categories, [] { return new ReruRightViewController; });
}
