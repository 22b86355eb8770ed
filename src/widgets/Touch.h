#pragma once

#include <QEvent>
#include <QPointF>

class QString;
class QWidget;
class ScrollTableView;

// A finger on a widget, as mouse events sent straight to it: taps, drags and
// the pulls of the paged lists; and typing on a focused field. The tests and
// the visual tour drive screens with it. The events carry times of their own,
// kFrameMs apart, so that the scroller reads the finger's speed the same way
// on any machine.
class Touch
{
public:
    static constexpr int kFrameMs = 16;

    static void send(QWidget *target, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons);
    static void tap(QWidget *target, const QPoint &pos);
    // A drag of dy points after the drag-start distance, from (160, startY), released.
    static void drag(QWidget *target, qreal dy, qreal startY = 150);
    // The list pulled past its top (pulled > 0) or past its end (pulled < 0) by that many points.
    static void pull(ScrollTableView *table, int pulled, qreal startY = 150);
    // A finger moving up from the foot of a list scrolled to its end.
    static void pullUpFromEnd(ScrollTableView *table);
    // Key presses and releases for each character.
    static void type(QWidget *target, const QString &text);
};
