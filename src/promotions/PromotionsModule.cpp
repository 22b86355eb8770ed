#include "promotions/PromotionsModule.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/TourStops.h"
#include "content/RWebViewController.h"
#include "promotions/OfferViewController.h"
#include "promotions/OldOfferViewController.h"
#include "promotions/PromotionRecord.h"
#include "widgets/ScrollTableView.h"
#include "widgets/Touch.h"

namespace {

constexpr int kReaderMs = 3500; // the web view module's first page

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
             for (int row = 0; row < past->count(); ++row) {
                 if (!past->recordAt(row)->isLink()) {
                     past->openOffer(row);
                     return;
                 }
             }
         }},
        {QString(), TourStops::kSlideMs,
         [](ViewController *top) {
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

void PromotionsModule::registerModule()
{
    // Only the left pane opens beside the offers; at start-up they come
    // without a right pane, from the menu they leave it as it is.
    ModuleScreens::addRoute(
        {.code = ModuleCode::Offer,
         .screen = [](const QString &name, const QString &) { return new OfferViewController(name); },
         .panType = 1,
         .pane = ModuleScreens::Pane::None,
         .launchPane = ModuleScreens::Pane::None});
    TourStops::add(OfferViewController::staticMetaObject, offerStops());
}
