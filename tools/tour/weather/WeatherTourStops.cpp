/*
 * Registers two weather tour stops that drive the city pane, the right controller of the top
 * screen's swipe container. The first slides the pane open, collapses section 0, expands the
 * kTourProvince section and scrolls its heading to the top. The second undoes that by closing the
 * same section found by the same lookup. It then reopens section 0, scrolls back to the start and
 * clicks the hot-city button labelled kFreeCity. The order matters because the second stop assumes
 * the province section is the one left open.
 */
#include "tour/weather/WeatherTourStops.h"

#include "app/RSwipeViewController.h"
#include "tour/TourStops.h"
#include "weather/WeatherRightViewController.h"
#include "weather/WeatherViewController.h"
#include "widgets/ExpandableTableView.h"

#include <QPushButton>
#include <QScrollBar>

namespace {

// A city without a plate restriction, for the screen without the panel.
const char *const kFreeCity = "青岛";

// A province opened in the city pane.
const char *const kTourProvince = "山东";

WeatherRightViewController *cityPane(ViewController *top)
{
    // Returns nullptr if there is no top controller or container, or if the right controller is
    // another type.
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
             // mapTo gives the heading's y inside the scrolled content, which is exactly the
             // scroll value that puts it at the top. For example, a heading at y 480 in the
             // content sets the scroll bar to 480.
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
             // Clicks every button whose text matches and skips null entries.
             for (QPushButton *button : pane->hotButtons()) {
                 if (button && button->text() == QString::fromUtf8(kFreeCity))
                     button->click();
             }
         }},
    };
}

} // namespace

void WeatherTourStops::registerStops()
{
    // The stops are keyed by WeatherViewController's meta-object.
    TourStops::add(WeatherViewController::staticMetaObject, weatherStops());
}
