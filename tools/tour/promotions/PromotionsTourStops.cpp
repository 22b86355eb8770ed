/*
 * Registers the offers screen's tour stops, each a picture name, a wait in milliseconds and an
 * action run on the top view controller. The actions chain one after another: page the offer list,
 * switch to past offers, page those, open the first past offer that is not a link, then leave the
 * reader and the past list. Each action checks the top controller's type with qobject_cast and
 * does nothing on any other screen.
 */
#include "tour/promotions/PromotionsTourStops.h"

#include "content/RWebViewController.h"
#include "promotions/OfferViewController.h"
#include "promotions/OldOfferViewController.h"
#include "promotions/PromotionRecord.h"
#include "tour/TourStops.h"
#include "widgets/ScrollTableView.h"
#include "widgets/Touch.h"

namespace {

constexpr int kReaderMs = 3500; // the web view module's first page

// Takes any OfferListViewController, so one function pages both the current and the past offers,
// and pulls only while isHasMore reports another page.
void pullNextPage(ViewController *top)
{
    auto *list = qobject_cast<OfferListViewController *>(top);
    if (list && list->isHasMore())
        Touch::pullUpFromEnd(list->tableView());
}

QList<TourStop> offerStops()
{
    return {
        {QStringLiteral("next-page"), TourStops::kAnswerMs, &pullNextPage},
        {QStringLiteral("past"), TourStops::kSlideMs + TourStops::kAnswerMs,
         [](ViewController *top) {
             if (auto *offers = qobject_cast<OfferViewController *>(top)) {
                 offers->tableView()->setContentOffsetY(0);
                 offers->rightBtnPressed();
             }
         }},
        {QStringLiteral("past-next-page"), TourStops::kAnswerMs, &pullNextPage},
        {QStringLiteral("past-reader"), kReaderMs,
         [](ViewController *top) {
             auto *past = qobject_cast<OldOfferViewController *>(top);
             if (!past)
                 return;
             past->tableView()->setContentOffsetY(0);
             // Link rows are skipped; if every row is a link, nothing opens and the reader stop
             // pictures the past list.
             for (int row = 0; row < past->count(); ++row) {
                 if (!past->recordAt(row)->isLink()) {
                     past->openOffer(row);
                     return;
                 }
             }
         }},
        {QString(), TourStops::kSlideMs,
         [](ViewController *top) {
             // Goes back only if a reader actually opened, so the past list is left in place for
             // the next stop.
             if (qobject_cast<RWebViewController *>(top))
                 TourStops::goBack(top);
         }},
        {QString(), TourStops::kSlideMs,
         [](ViewController *top) {
             if (auto *past = qobject_cast<OldOfferViewController *>(top))
                 past->rightBtnPressed();
         }},
    };
}

} // namespace

void PromotionsTourStops::registerStops()
{
    // The stops are keyed by OfferViewController's meta-object.
    TourStops::add(OfferViewController::staticMetaObject, offerStops());
}
