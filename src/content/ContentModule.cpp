#include "content/ContentModule.h"

#include "app/KVConfig.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/TourStops.h"
#include "content/ArticleImageVew.h"
#include "content/ArticleListViewController.h"
#include "content/Company_Article_ViewController.h"
#include "content/RWebViewController.h"
#include "content/ReruRightViewController.h"
#include "content/VTCategoryListViewController.h"
#include "widgets/ScrollTableView.h"
#include "widgets/Touch.h"

namespace {

constexpr int kFirstPageMs = 3500; // the web view module's first page

QList<TourStop> articleStops()
{
    return {
        {QStringLiteral("next-page"), TourStops::kAnswerMs,
         [](ViewController *top) {
             auto *list = qobject_cast<ArticleListViewController *>(top);
             if (list && list->isHasMore())
                 Touch::pullUpFromEnd(list->tableView());
         }},
        {QStringLiteral("reader"), kFirstPageMs,
         [](ViewController *top) {
             auto *list = qobject_cast<ArticleListViewController *>(top);
             if (!list || list->count() == 0)
                 return;
             list->tableView()->setContentOffsetY(0);
             list->openReader(0);
         }},
        {QStringLiteral("picture"), TourStops::kAnswerMs,
         [](ViewController *top) {
             auto *reader = qobject_cast<RWebViewController *>(top);
             if (!reader || !reader->rWebView())
                 return;
             reader->rWebView()->runJavaScript(QStringLiteral(
                 "(function(){var a=document.querySelector('a[href$=\".jpg\"],a[href$=\".png\"]');if(a)a.click();})()"));
         }},
        {QString(), TourStops::kSlideMs,
         [](ViewController *top) {
             if (auto *reader = qobject_cast<RWebViewController *>(top); reader && reader->articleView())
                 reader->articleView()->tap();
             TourStops::goBack(top);
         }},
    };
}

} // namespace

void ContentModule::registerModule()
{
    ModuleScreens::addRoute(
        {.code = ModuleCode::Article,
         .screen = [](const QString &name, const QString &) { return new Company_Article_ViewController(name); },
         .panType = 0,
         .pane = ModuleScreens::Pane::Categories,
         .launchPane = ModuleScreens::Pane::Categories});
    ModuleScreens::setArticleFactory([](const QString &articleId, const QString &name) {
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
            list->requestModelat(start);
            return list;
        });
    // Made at launch; laid out (and so loaded) once the first frame is out.
    ModuleScreens::setFactory(ModuleScreens::Pane::Categories, [] { return new ReruRightViewController; });
    TourStops::add(ArticleListViewController::staticMetaObject, articleStops());
}
