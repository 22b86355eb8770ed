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
#include "tour/TourStops.h"

#include <QCoreApplication>

namespace {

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
             if (map && !map->Modelarray().isEmpty())
                 map->mapView()->selectAnnotation(map->Modelarray().constFirst().get());
         }},
        {QString(), slide,
         [](ViewController *top) {
             if (auto *list = qobject_cast<StoresInfoViewController *>(top)) {
                 list->removeSelf();
                 list->openStore(0);
             }
         }},
        {QStringLiteral("detail"), TourStops::kAnswerMs, [](ViewController *) {}},
        {QStringLiteral("detail-map"), TourStops::kAnswerMs,
         [](ViewController *top) {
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
    TourStops::add(StoresInfoViewController::staticMetaObject, storeStops());
}
