#include "calculator/CalculatorModule.h"

#include "app/ModelManager.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "calculator/CalculatorChoices.h"
#include "calculator/CalculatorFactors.h"
#include "calculator/VTCalculatorViewController.h"
#include "widgets/Touch.h"

void CalculatorModule::registerModule()
{
    // Each launch reads the factors afresh and starts the choices anew.
    ModelManager::addModuleState([]() -> std::shared_ptr<void> { return std::make_shared<CalculatorFactors>(); });
    ModelManager::addModuleState([]() -> std::shared_ptr<void> { return std::make_shared<CalculatorChoices>(); });
    // Chosen from the menu only: start-up does not open the calculator.
    ModuleScreens::addRoute(
        {.code = ModuleCode::Calculator,
         .screen = [](const QString &name, const QString &) { return new VTCalculatorViewController(name); },
         .panType = PanType::LeftOnly,
         .pane = ModuleScreens::Pane::None});
}
