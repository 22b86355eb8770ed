/*
 * Maps a raw Qt event to what it means for editing a field, casting to a focus or key event only
 * once the event's type says it is one.
 */
#include "widgets/FieldEditEvent.h"

#include <QFocusEvent>
#include <QKeyEvent>

FieldEditEvent::Kind FieldEditEvent::classify(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn: return Began;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
        // Losing focus to window activation or a popup yields None, so editing carries on.
        return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ? None : Ended;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ? EndRequested : None;
    }
    default: return None;
    }
}
