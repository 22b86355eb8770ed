#include "weather/WeatherModule.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "weather/WeatherRightViewController.h"
#include "weather/WeatherViewController.h"

namespace {

// The menu's weather entry opens this city.
const char *const kMenuCity = "北京";

} // namespace

void WeatherModule::registerModule()
{
    // Chosen from the menu only: start-up does not open the weather screen.
    ModuleScreens::addRoute({.code = ModuleCode::Weather,
                             .screen = [](const QString &name, const QString &city) -> ViewController * {
                                 return new WeatherViewController(city, name);
                             },
                             .argument = QString::fromUtf8(kMenuCity),
                             .panType = PanType::Both,
                             .pane = ModuleScreens::Pane::Weather});
    ModuleScreens::setFactory(ModuleScreens::Pane::Weather, [] { return new WeatherRightViewController; });
}
