/*
 * Keeps one process-wide registry that maps a screen class to an ordered list of tour stops. add
 * replaces the stops of a class that is already listed and appends any other class. forScreen
 * calls registerModuleStops once, on the first look-up, and then returns the stops of the first
 * listed class the screen inherits, or an empty list. goBack uses a screen's own back button.
 */
#include "tour/TourStops.h"

#include "app/BaseViewController.h"
#include "app/NavigationController.h"

namespace {
struct Entry
{
    const QMetaObject *screenClass;
    QList<TourStop> stops;
};

QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}

}

void TourStops::add(const QMetaObject &screenClass, QList<TourStop> stops)
{
    for (Entry &entry : entries()) {
        if (entry.screenClass == &screenClass) {
            entry.stops = std::move(stops);
            return;
        }
    }
    entries().append({&screenClass, std::move(stops)});
}

QList<TourStop> TourStops::forScreen(ViewController *screen)
{
    return screen ? forScreen(*screen->metaObject()) : QList<TourStop>();
}

QList<TourStop> TourStops::forScreen(const QMetaObject &screenClass)
{
    // The module stops join on the first look-up, once the program runs.
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerModuleStops();
    }
    // The first match wins. If a base class and its subclass are both listed, a subclass screen
    // gets the stops of whichever of the two was added first.
    for (const Entry &entry : entries())
        if (screenClass.inherits(entry.screenClass))
            return entry.stops;
    return {};
}

void TourStops::goBack(ViewController *top)
{
    NavigationController *navigation = top ? top->navigationController() : nullptr;
    auto *screen = qobject_cast<BaseViewController *>(top);
    // Nothing happens on a root screen, with no navigation controller, or on a screen that is not
    // a BaseViewController, so a back stop never pops below the stack's root.
    if (navigation && screen && navigation->topViewController() != navigation->rootViewController())
        screen->backBtnPressed();
}
