#pragma once

#include <QList>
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
// page: the next page and the reader of an article list, the input bar and a
// thread of the questions, the loan mode and breakdowns of the calculator.
// The last stop of each brings the stack back to the module's first screen.
class TourStops
{
public:
    static QList<TourStop> forScreen(ViewController *screen);
};
