#include "stores/StoresModule.h"

#include "app/ModelManager.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "stores/CityRightViewController.h"
#include "stores/KnownPosition.h"
#include "stores/LocationEngine.h"
#include "stores/StoreLists.h"
#include "stores/StoresInfoViewController.h"

#include <QCoreApplication>

namespace {

void makeEngine()
{
    // Made with the application, listening before start-up asks for the first fix.
    LocationEngine::getInstance();
}

} // namespace

void StoresModule::registerModule()
{
    static bool engineHooked = false;
    if (!engineHooked) {
        engineHooked = true;
        qAddPreRoutine(&makeEngine);
    }
    // Each launch starts with no lists, no chosen store and no position.
    ModelManager::addModuleState([]() -> std::shared_ptr<void> { return std::make_shared<StoreLists>(); });
    ModelManager::addModuleState([]() -> std::shared_ptr<void> { return std::make_shared<KnownPosition>(); });
    ModuleScreens::addRoute(
        {.code = ModuleCode::StoresInfo,
         .screen = [](const QString &name, const QString &) { return new StoresInfoViewController(name); },
         .panType = PanType::Both,
         .pane = ModuleScreens::Pane::Cities,
         .launchPane = ModuleScreens::Pane::Cities,
         .typeRigt = 1});
    // Made at launch; laid out (and so loaded: the cities are asked for and
    // the shared city list filled for the screens that read it) once the
    // first frame is out.
    ModuleScreens::setFactory(ModuleScreens::Pane::Cities, [] { return new CityRightViewController; });
}
