#include "stores/StoresModule.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/NavigationController.h"
#include "app/TourStops.h"
#include "stores/CityRightViewController.h"
#include "stores/CompanyDetailMapViewController.h"
#include "stores/LocationEngine.h"
#include "stores/MapView.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoreDetailRow.h"
#include "stores/StoresInfoViewController.h"
#include "stores/VantaMapViewController.h"

#include <QCoreApplication>

namespace {

void makeEngine()
{
    // Made with the application, listening before start-up asks for the first fix.
    LocationEngine::getInstance();
}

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

void StoresModule::registerModule()
{
    static bool engineHooked = false;
    if (!engineHooked) {
        engineHooked = true;
        qAddPreRoutine(&makeEngine);
    }
    ModuleScreens::addRoute(
        {.code = ModuleCode::StoresInfo,
         .screen = [](const QString &name, const QString &) { return new StoresInfoViewController(name); },
         .panType = 0,
         .pane = ModuleScreens::Pane::Cities,
         .launchPane = ModuleScreens::Pane::Cities,
         .typeRigt = 1});
    // Made at launch; laid out (and so loaded: the cities are asked for and
    // the shared city list filled for the screens that read it) once the
    // first frame is out.
    ModuleScreens::setFactory(ModuleScreens::Pane::Cities, [] { return new CityRightViewController; });
    TourStops::add(StoresInfoViewController::staticMetaObject, storeStops());
}
