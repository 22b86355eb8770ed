#include "weather/WeatherModule.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/RSwipeViewController.h"
#include "app/TourStops.h"
#include "weather/WeatherRightViewController.h"
#include "weather/WeatherViewController.h"
#include "widgets/ExpandableTableView.h"

#include <QPushButton>
#include <QScrollBar>

namespace {

// The menu's weather entry opens this city.
const char *const kMenuCity = "北京";
// A city without a plate restriction, for the screen without the panel.
const char *const kFreeCity = "青岛";
// A province opened in the city pane.
const char *const kTourProvince = "山东";

WeatherRightViewController *cityPane(ViewController *top)
{
    RSwipeViewController *container = top ? top->swipeViewController() : nullptr;
    return container ? qobject_cast<WeatherRightViewController *>(container->rightViewController()) : nullptr;
}

QList<TourStop> weatherStops()
{
    return {
        {QStringLiteral("city-pane-province"), TourStops::kSlideMs,
         [](ViewController *top) {
             WeatherRightViewController *pane = cityPane(top);
             if (!pane)
                 return;
             top->swipeViewController()->showRightViewController();
             const int section = int(pane->columnLists().indexOf(QString::fromUtf8(kTourProvince)));
             pane->categoryTableView()->closeSection(0, false);
             pane->categoryTableView()->openSection(section, false);
             // The province's heading at the top, its cities below.
             ExpandableTableView *table = pane->categoryTableView();
             if (QWidget *heading = table->rowWidget(section, 0))
                 table->verticalScrollBar()->setValue(heading->mapTo(table->widget(), QPoint()).y());
         }},
        {QStringLiteral("no-restriction"), TourStops::kSlideMs + TourStops::kAnswerMs,
         [](ViewController *top) {
             WeatherRightViewController *pane = cityPane(top);
             if (!pane)
                 return;
             pane->categoryTableView()->closeSection(int(pane->columnLists().indexOf(QString::fromUtf8(kTourProvince))),
                                                     false);
             pane->categoryTableView()->openSection(0, false);
             pane->categoryTableView()->verticalScrollBar()->setValue(0);
             for (QPushButton *button : pane->hotButtons()) {
                 if (button && button->text() == QString::fromUtf8(kFreeCity))
                     button->click();
             }
         }},
    };
}

} // namespace

void WeatherModule::registerModule()
{
    // Chosen from the menu only: start-up does not open the weather screen.
    ModuleScreens::addRoute({.code = ModuleCode::Weather,
                             .screen = [](const QString &name, const QString &city) -> ViewController * {
                                 return new WeatherViewController(city, name);
                             },
                             .argument = QString::fromUtf8(kMenuCity),
                             .panType = 0,
                             .pane = ModuleScreens::Pane::Weather});
    ModuleScreens::setFactory(ModuleScreens::Pane::Weather, [] { return new WeatherRightViewController; });
    TourStops::add(WeatherViewController::staticMetaObject, weatherStops());
}
