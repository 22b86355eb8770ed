#include "util/NoticePlacement.h"

#include <QWidget>

#include <algorithm>

QRect NoticePlacement::clearOf(const QRect &frame, const QList<QRect> &obstacles)
{
    const auto covered = [&obstacles](const QRect &r) {
        return std::find_if(obstacles.begin(), obstacles.end(), [&r](const QRect &o) { return o.intersects(r); });
    };
    QRect placed = frame;
    // Each step gets past one obstacle, so there are at most as many steps
    // as obstacles.
    for (qsizetype step = 0; step <= obstacles.size(); ++step) {
        const auto hit = covered(placed);
        if (hit == obstacles.end())
            return placed;
        // Below a button when the screen goes on far enough: the notice stays
        // near the foot, off the fields above the button.
        QRect below = placed;
        below.moveTop(hit->bottom() + 1 + kGap);
        if (below.bottom() < kScreenHeight - kGap && covered(below) == obstacles.end())
            return below;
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
