/*
 * Drives widgets as a finger and a keyboard would, by building mouse and key events and delivering
 * each one straight to its widget with QCoreApplication::sendEvent, so every event is handled
 * before the call returns. send() is the single path for mouse events, and tap(), drag(), pull()
 * and pullUpFromEnd() are fixed sequences of press, moves and release built on it. All of them
 * share one file-wide clock that advances kFrameMs per event.
 */
#include "widgets/Touch.h"

#include "widgets/ScrollTableView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
// The finger's own clock: each event comes a frame after the last one.
ulong g_clock = 1;
}

void Touch::send(QWidget *target, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    // The clock advances before stamping, so the first event carries 1 + 16 = 17 and each later
    // one is exactly one frame after the one before.
    g_clock += kFrameMs;
    e.setTimestamp(g_clock);
    QCoreApplication::sendEvent(target, &e);
}

void Touch::tap(QWidget *target, const QPoint &pos)
{
    send(target, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    // The release carries no buttons held, as a real finger lifting would.
    send(target, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

void Touch::drag(QWidget *target, qreal dy, qreal startY)
{
    const QPointF start(160, startY);
    send(target, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The first move goes 8 points in dy's direction, past the drag-start distance, so the
    // following moves scroll by dy itself.
    const QPointF at = start + QPointF(0, dy >= 0 ? 8 : -8);
    send(target, QEvent::MouseMove, at, Qt::LeftButton);
    // Four equal steps, each a frame apart: dy = 100 from 150 moves to 158, then 183, 208, 233 and
    // 258, and the finger is released at 258.
    for (int i = 1; i <= 4; ++i)
        send(target, QEvent::MouseMove, at + QPointF(0, dy * i / 4), Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, at + QPointF(0, dy), Qt::NoButton);
}

void Touch::pull(ScrollTableView *table, int pulled, qreal startY)
{
    // The list starts at the edge being pulled past: its end for a negative pull, its top
    // otherwise.
    table->setContentOffsetY(pulled < 0 ? table->maxOffsetY() : table->minOffsetY());
    // The finger's distance is pulled scaled by ScrollTableView::kRubberBand, not pulled itself.
    drag(table, pulled / ScrollTableView::kRubberBand, startY);
}

void Touch::pullUpFromEnd(ScrollTableView *table)
{
    table->setContentOffsetY(table->maxOffsetY());
    const QPointF start(160, 300);
    send(table, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // dy runs 8, 28, …, 148, which is eight upward moves; the release lands at y = 300 - 148 =
    // 152.
    for (int dy = 8; dy <= 8 + 2 * 70; dy += 20)
        send(table, QEvent::MouseMove, start - QPointF(0, dy), Qt::LeftButton);
    send(table, QEvent::MouseButtonRelease, start - QPointF(0, 8 + 2 * 70), Qt::NoButton);
}

void Touch::type(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        // A digit maps to its Qt key code (for example '7' becomes Qt::Key_0 + 7); any other
        // character uses its UTF-16 value as the key code.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &release);
    }
}
