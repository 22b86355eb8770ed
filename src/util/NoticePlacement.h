#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Where a notice goes when its usual place near the foot of the screen would
// hide what the user acts on next: a form's primary button or the keyboard.
// The notice then moves up, just above what it would cover.
class NoticePlacement
{
public:
    // Between a moved notice and what it stays clear of.
    static constexpr int kGap = 8;
    // The highest a notice goes: just under the status strip and title bar.
    static constexpr int kTopY = 72;

    // frame moved up until it covers none of obstacles (all in one
    // coordinate system); at kTopY when nothing below that is clear.
    static QRect clearOf(const QRect &frame, const QList<QRect> &obstacles);
    // The shown primary buttons and keyboard of window, in its coordinates.
    static QList<QRect> obstaclesIn(const QWidget *window);
};
