/*
 * Registers the stores screen's tour stops, which run in order. They open the map from the store
 * list, select the first pin, zoom in, then move to the first store's detail. There they try the
 * phone row and open the detail map, and finally go back twice. The map stops reach the map
 * through the list's mapVC rather than through the top controller. The unnamed stops only navigate
 * between the screens that the named stops picture.
 */
#include "tour/stores/StoresTourStops.h"

#include "app/NavigationController.h"
#include "stores/CityRightViewController.h"
#include "stores/CompanyDetailMapViewController.h"
#include "stores/LocationEngine.h"
#include "stores/MapView.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoreDetailRow.h"
#include "stores/StoresInfoViewController.h"
#include "stores/VantaMapViewController.h"
#include "platform/ActionSheet.h"
#include "platform/UrlOpener.h"
#include "tour/TourStops.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// A notice fades in over a second and stays two.
constexpr int kNoticeMs = 1200;

QList<TourStop> storeStops()
{
    constexpr int slide = TourStops::kSlideMs;
    return {
        {QStringLiteral("map"), TourStops::kAnswerMs,
         [](ViewController *top) {
             if (auto *list = qobject_cast<StoresInfoViewController *>(top))
                 list->mapBtnPressed();
         }},
        {QStringLiteral("map-pin"), slide,
         [](ViewController *top) {
             auto *list = qobject_cast<StoresInfoViewController *>(top);
             VantaMapViewController *map = list ? list->mapVC() : nullptr;
             // constFirst needs a non-empty list, so a map without models selects nothing.
             if (map && !map->Modelarray().isEmpty())
                 map->mapView()->selectAnnotation(map->Modelarray().constFirst().get());
         }},
        {QStringLiteral("map-zoom-in"), slide,
         [](ViewController *top) {
             auto *list = qobject_cast<StoresInfoViewController *>(top);
             VantaMapViewController *map = list ? list->mapVC() : nullptr;
             if (!map)
                 return;
             // Clears the pin chosen by the previous stop before zooming.
             map->mapView()->deselectAnnotation();
             map->mapView()->zoomInButton()->click();
         }},
        {QString(), slide,
         [](ViewController *top) {
             // Leaves the map and opens store row 0, which the following "detail" stop pictures
             // with an empty action.
             if (auto *list = qobject_cast<StoresInfoViewController *>(top)) {
                 list->removeSelf();
                 list->openStore(0);
             }
         }},
        {QStringLiteral("detail"), TourStops::kAnswerMs, [](ViewController *) {}},
        // A desktop that has nothing to place a call with: the tour makes the
        // system refuse the number rather than hand it to this machine.
        {QStringLiteral("detail-call-refused"), kNoticeMs,
         [](ViewController *top) {
             auto *detail = qobject_cast<ShopDetailViewController *>(top);
             if (!detail)
                 return;
             // Clicking the first section's second row should raise an action sheet; if none is
             // visible, UrlOpener is never touched.
             Q_EMIT detail->row(0, 1)->clicked();
             const QList<ActionSheet *> sheets = ActionSheet::visibleSheets();
             if (sheets.isEmpty())
                 return;
             // Record-only mode covers just this one button click and is switched off straight
             // after, so later URL opens are unaffected.
             UrlOpener::setRecordOnly(true, false);
             sheets.constFirst()->clickButton(0);
             UrlOpener::setRecordOnly(false);
         }},
        {QStringLiteral("detail-map"), TourStops::kAnswerMs,
         [](ViewController *top) {
             // The first row of the first section opens the detail map.
             if (auto *detail = qobject_cast<ShopDetailViewController *>(top))
                 Q_EMIT detail->row(0, 0)->clicked();
         }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
    };
}

} // namespace

void StoresTourStops::registerStops()
{
    // The stops are keyed by StoresInfoViewController's meta-object.
    TourStops::add(StoresInfoViewController::staticMetaObject, storeStops());
}
