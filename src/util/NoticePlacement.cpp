#include "util/NoticePlacement.h"

#include <QWidget>

#include <algorithm>

QRect NoticePlacement::clearOf(const QRect &frame, const QList<QRect> &obstacles)
{
    QRect placed = frame;
    // Each step lands above one obstacle, so there are at most as many steps
    // as obstacles.
    for (qsizetype step = 0; step <= obstacles.size(); ++step) {
        const auto hit = std::find_if(obstacles.begin(), obstacles.end(),
                                      [&placed](const QRect &r) { return r.intersects(placed); });
        if (hit == obstacles.end())
            return placed;
        placed.moveTop(hit->top() - kGap - placed.height());
        if (placed.top() < kTopY)
            break;
    }
    placed.moveTop(std::min(frame.top(), kTopY));
    return placed;
}

QList<QRect> NoticePlacement::obstaclesIn(const QWidget *window)
{
    QList<QRect> out;
    if (!window)
        return out;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const bool obstacle =
            widget->objectName() == QLatin1String("PrimaryButton") || widget->inherits("SoftKeyboardView");
        if (!obstacle || !widget->isVisibleTo(window))
            continue;
        // Only the part that shows: a button scrolled away or a screen
        // pushed aside does not count.
        const QRect shown = widget->visibleRegion().boundingRect();
        if (shown.isEmpty())
            continue;
        const QRect inWindow(widget->mapTo(window, shown.topLeft()), shown.size());
        out.append(inWindow.intersected(window->rect()));
    }
    out.removeIf([](const QRect &r) { return r.isEmpty(); });
    return out;
}
