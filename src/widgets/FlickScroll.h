#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QEasingCurve;
class QEvent;
class QAbstractScrollArea;
class QVariantAnimation;
class QWheelEvent;
class QWidget;

// The client's one kinetic scroller: the lists (ScrollTableView), the
// expandable lists and the scroll areas of forms and texts all move with it,
// and the pull headers read their gestures from it.
//
// A drag moves the content 1:1 under the finger from the point where it
// started (kDragStartDistance of vertical travel); past either end the
// content follows at half the finger's speed (kRubberBand). On release the
// content springs back into range (kBounceMs) or, after a flick, glides on
// and slows down (kGlideMs, velocity x kGlideSeconds). The wheel scrolls
// kWheelStep points a notch. A target with resting offsets (snap) always
// comes to rest on one. Lengths come from Durations.
//
// Presses go straight through to the control under the finger (Qt 6.4's
// QScroller held them back and replayed them at the device-pixel position,
// so at a scale factor other than 1 taps missed their control). Once a press
// turns into a drag, the control that took it gets a release far outside
// itself, and hears no more moves; the release that ends the drag reaches it
// far outside too, so nothing treats a drag as a tap. A press that stops a glide is not a tap: it reaches nobody. A
// sideways drag belongs to the container around the surface.
//
// One application event filter finds, for each press, the innermost surface
// under the finger; offsets are those of the phone's scroll views: the
// content y shown at the top edge.
class FlickScroll : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDragStartDistance = 8; // finger travel before a press becomes a drag
    static constexpr qreal kRubberBand = 0.5;    // content movement per finger point past an end
    static constexpr int kBounceMs = 300;        // back to the rest range after a release
    static constexpr int kGlideMs = 500;         // the glide after a flick
    static constexpr qreal kGlideSeconds = 0.3;  // glide distance = release speed x this
    static constexpr qreal kFlickSpeed = 300;    // points per second that count as a flick
    static constexpr qreal kMaxSpeed = 6000;     // faster finger readings are taken as this
    static constexpr int kRestMs = 100;          // a finger resting this long before lifting throws nothing
    static constexpr int kWheelStep = 40;        // points per wheel notch

    // How the scroller reads and moves the surface's content.
    struct Target
    {
        std::function<qreal()> offset;
        std::function<void(qreal)> setOffset;
        std::function<qreal()> minOffset;
        std::function<qreal()> maxOffset;
        // Optional: the resting offset nearest to an offset (rows of a
        // wheel). Glides and springs end there, the wheel moves from one to
        // the next.
        std::function<qreal(qreal)> snap;
    };

    // Scrolls the target by gestures on the surface and on anything inside
    // it; the scroller is the surface's child.
    FlickScroll(QWidget *surface, Target target);
    ~FlickScroll() override;

    // The scroll area's scroller, made on the first call: the offset is the
    // vertical scroll bar's value (in pixels: item views scroll per pixel);
    // past either end a QScrollArea's widget is moved by the overshoot.
    static FlickScroll *enable(QAbstractScrollArea *area);
    // The scroller of that surface, or null.
    static FlickScroll *of(const QWidget *surface);

    QWidget *surface() const;
    qreal offset() const;
    qreal minOffset() const;
    qreal maxOffset() const;
    bool isDragging() const { return m_dragging; }
    // Gliding, springing back or animating to an offset.
    bool isMoving() const { return m_motion != nullptr; }

    // Ends a glide or spring where the content is.
    void stop();
    // Moves there at once, stopping any motion.
    void setOffset(qreal offset);
    // Animates to the offset (kBounceMs).
    void scrollTo(qreal offset);
    // Springs back when the content rests outside the range (after the range
    // changed); does nothing while dragging or moving.
    void settle();

    // The gesture, as the event filter hands it over; true eats the event.
    bool press(QWidget *receiver, QEvent *event);
    bool move(QEvent *event);
    bool release(QWidget *receiver, QEvent *event);
    bool wheel(QWheelEvent *event);
    bool isTracking() const { return m_tracking; }

Q_SIGNALS:
    void willBeginDragging();
    // The finger left; the glide or spring starts after this signal, so a
    // handler may still change the range.
    void didEndDragging();
    // The wheel moved the content.
    void wheelScrolled();

private:
    void apply(qreal offset);
    void settleWith(qreal velocity);
    void animateTo(qreal offset, int nominalMs, const QEasingCurve &curve);
    // The resting offset for an offset within the range (itself without snap).
    qreal resting(qreal offset) const;
    qreal rubberBanded(qreal unresisted) const;
    qreal unresisted(qreal offset) const;
    qint64 stamp(const QEvent *event) const;
    void cancelPress();
    // A release far outside the widget.
    static void sendCancel(QWidget *target);

    QWidget *m_surface = nullptr;
    Target m_target;
    QVariantAnimation *m_motion = nullptr;

    bool m_tracking = false;
    bool m_dragging = false;
    bool m_sideways = false;
    bool m_caught = false; // the press stopped a motion
    QPointer<QWidget> m_pressed;
    QPointF m_pressGlobal;
    QPointF m_dragStartGlobal;
    qreal m_dragStartUnresisted = 0;
    QPointF m_lastGlobal;
    qint64 m_lastTime = 0;
    qreal m_velocity = 0;   // points per second, positive when the content moves up
    qreal m_wheelCarry = 0; // wheel travel not yet enough for the next resting offset
    QElapsedTimer m_clock;
};
