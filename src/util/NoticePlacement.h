#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Where a notice goes when its usual place near the foot of the screen would
// hide what the user acts on next: a form's primary button or the keyboard.
// The notice then goes just below what it would cover when the screen has
// room for it there, else just above.
class NoticePlacement
{
public:
    // Between a moved notice and what it stays clear of.
    static constexpr int kGap = 8;
    // The highest a notice goes: just under the status strip and title bar.
    static constexpr int kTopY = 72;
    // The screen's height in points.
    static constexpr int kScreenHeight = 480;

    // frame moved so that it covers none of obstacles (all in window
    // coordinates); at kTopY when no place below that is clear.
    static QRect clearOf(const QRect &frame, const QList<QRect> &obstacles);
    // The shown primary buttons and keyboard of window, in its coordinates.
    static QList<QRect> obstaclesIn(const QWidget *window);
};
