#include "consult/ConsultModule.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "consult/VT_ReAdvisory_ViewController.h"

void ConsultModule::registerModule()
{
    // At start-up the questions come with the category pane; chosen from the
    // menu they leave the pane as it is (it cannot be opened under pan type 1).
    ModuleScreens::addRoute(
        {.code = ModuleCode::ReAdvisory,
         .screen = [](const QString &name, const QString &) { return new VT_ReAdvisory_ViewController(name); },
         .panType = PanType::LeftOnly,
         .pane = ModuleScreens::Pane::None,
         .launchPane = ModuleScreens::Pane::Categories});
}
