#pragma once

class QAbstractScrollArea;
class QScroller;

// Scrolling a scroll area by dragging it with the finger (or the mouse), with
// Qt's kinetic scroller, while taps reach the controls inside at once.
//
// The scroller's own press delay holds a press back and replays it when the
// finger lifts; Qt 6.4 replays it at the device-pixel position, so at a scale
// factor other than 1 the control under the finger sees the press elsewhere
// and ignores the tap. Presses therefore go straight through; a drag that
// starts on a control still cancels its press (the scroller sends it a
// release outside).
class FlickScroll
{
public:
    // Grabs the drag gesture on the area's viewport; the area's scroller.
    static QScroller *enable(QAbstractScrollArea *area);
};
