#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>

class ViewController;

// One more picture the visual tour takes of a module: what to do to the
// screen on top of the centre stack, how long the result takes to settle,
// and the picture's name (none: act only).
struct TourStop
{
    QString name;
    int settleMs = 0;
    std::function<void(ViewController *top)> act;
};

// The stops of the module screens that have more to show than their first
// page (a next page, a reader, a thread, a breakdown...). Each module
// registers the stops of its screens; the last stop brings the stack back to
// the module's first screen.
class TourStops
{
public:
    static constexpr int kSlideMs = 700;   // a push or pop plus a margin
    static constexpr int kAnswerMs = 1500; // a demo platform answer and its drawing

    // Stops for screens of this class and the classes derived from it.
    static void add(const QMetaObject &screenClass, QList<TourStop> stops);
    static QList<TourStop> forScreen(ViewController *screen);
    static QList<TourStop> forScreen(const QMetaObject &screenClass);
    static void clear();

    // Back to the module's first screen through the screen's own back
    // button, which also leaves the pan type as the first screen wants it.
    static void goBack(ViewController *top);
};
