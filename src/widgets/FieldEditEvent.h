#pragma once

class QEvent;

// What an event of a text field means for its editing: editing begins with
// focus and ends when the focus goes elsewhere (not when the window or a
// popup takes it away for a while); Return, Enter and Escape ask to end it.
class FieldEditEvent
{
public:
    enum Kind {
        None,
        Began,
        Ended,
        EndRequested
    };

    static Kind classify(const QEvent *event);
};
