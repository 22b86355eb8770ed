/*
 * Registers the article list's tour stops. They load the next page when there is one, and open the
 * first article in the reader. There they open a picture through a script in the page, zoom the
 * picture viewer, and tap it before going back.
 */
#include "tour/content/ContentTourStops.h"

#include "app/KVConfig.h"
#include "content/ArticleImageVew.h"
#include "content/ArticleListViewController.h"
#include "content/Company_Article_ViewController.h"
#include "content/RWebViewController.h"
#include "content/ReruRightViewController.h"
#include "content/VTCategoryListViewController.h"
#include "tour/TourStops.h"
#include "widgets/ScrollTableView.h"
#include "widgets/Touch.h"

namespace {

// The reader stop waits this long, not kAnswerMs, for the first page to appear.
constexpr int kFirstPageMs = 3500; // the web view module's first page

QList<TourStop> articleStops()
{
    return {
        {QStringLiteral("next-page"), TourStops::kAnswerMs,
         [](ViewController *top) {
             auto *list = qobject_cast<ArticleListViewController *>(top);
             // The pull-up happens only when the list reports more pages, otherwise the picture
             // shows the list as it is.
             if (list && list->isHasMore())
                 Touch::pullUpFromEnd(list->tableView());
         }},
        {QStringLiteral("reader"), kFirstPageMs,
         [](ViewController *top) {
             auto *list = qobject_cast<ArticleListViewController *>(top);
             if (!list || list->count() == 0)
                 return;
             // The list is scrolled to the top before the first article is opened.
             list->tableView()->setContentOffsetY(0);
             list->openReader(0);
         }},
        {QStringLiteral("picture"), TourStops::kAnswerMs,
         [](ViewController *top) {
             auto *reader = qobject_cast<RWebViewController *>(top);
             if (!reader || !reader->rWebView())
                 return;
             // The script clicks the first link ending in .jpg or .png, if the page has one.
             // Otherwise nothing opens, and the later stops skip for lack of an article view.
             reader->rWebView()->runJavaScript(QStringLiteral(
                 "(function(){var a=document.querySelector('a[href$=\".jpg\"],a[href$=\".png\"]');if(a)a.click();})()"));
         }},
        {QStringLiteral("picture-zoomed"), TourStops::kSlideMs,
         [](ViewController *top) {
             if (auto *reader = qobject_cast<RWebViewController *>(top); reader && reader->articleView()) {
                 ArticleImageVew *viewer = reader->articleView();
                 // Zooms by a factor of 2 around the viewer's centre.
                 viewer->zoomBy(2, QPointF(viewer->width() / 2.0, viewer->height() / 2.0));
             }
         }},
        {QString(), TourStops::kSlideMs,
         [](ViewController *top) {
             // The viewer is tapped when present, and the back stop runs either way.
             if (auto *reader = qobject_cast<RWebViewController *>(top); reader && reader->articleView())
                 reader->articleView()->tap();
             TourStops::goBack(top);
         }},
    };
}

} // namespace

void ContentTourStops::registerStops()
{
    TourStops::add(ArticleListViewController::staticMetaObject, articleStops());
}
