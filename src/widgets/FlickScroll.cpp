/*
 * Routes mouse and wheel events through one application-wide filter to the scroller of the
 * innermost registered surface, which turns them into drags, flicks and wheel steps on its Target.
 * The Dispatcher holds the state all scrollers share: the surface-to-scroller map, the scroller
 * tracking the current press, and that press's timestamp and position. The press goes to press(),
 * moves to move() and the release to release(), which settles the content with an animation; wheel
 * events go straight to wheel(). A scroller runs at most one QVariantAnimation in m_motion, and
 * animateTo() stops the previous one first.
 */
#include "widgets/FlickScroll.h"

#include "platform/Durations.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHash>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

namespace {

// The surfaces and the one filter that hands them their gestures.
class Dispatcher : public QObject
{
public:
    // Created on first use and installed once as a filter on qApp, so the application object must
    // exist before the first scroller is made or looked up.
    static Dispatcher *instance()
    {
        static Dispatcher *dispatcher = nullptr;
        if (!dispatcher) {
            dispatcher = new Dispatcher;
            qApp->installEventFilter(dispatcher);
        }
        return dispatcher;
    }

    QHash<const QWidget *, FlickScroll *> surfaces;
    // A QPointer, so a scroller destroyed mid-gesture reads as null here.
    QPointer<FlickScroll> active;
    // Set while sendCancel delivers its synthetic release, so that release reaches its widget
    // without being taken as a gesture.
    bool sendingCancel = false;
    // Identifies the last press, so the same press delivered again to each parent widget is not
    // treated as new.
    ulong pressTime = 0;
    QPointF pressGlobal;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel: break;
        // Everything but mouse and wheel events returns at once.
        default: return false;
        }
        if (sendingCancel || surfaces.isEmpty() || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *e = static_cast<QMouseEvent *>(event);
            // Only the left button drives gestures; other buttons pass through.
            if (e->button() != Qt::LeftButton)
                return false;
            if (active && active->isTracking()) {
                // The same press again on its way up the widget tree (or as
                // the double click that follows it)...
                if (e->timestamp() == pressTime && e->globalPosition() == pressGlobal)
                    return false;
                // ...or a new one whose previous release never came.
                active->release(nullptr, event);
            }
            pressTime = e->timestamp();
            pressGlobal = e->globalPosition();
            // Each new press picks the innermost surface's scroller; the press is eaten only when
            // press() reports that it stopped a motion.
            active = innermost(widget);
            return active && active->press(widget, event);
        }
        // Moves go to the active scroller whichever widget receives them.
        case QEvent::MouseMove: return active && active->move(event);
        case QEvent::MouseButtonRelease: {
            if (!active || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                return false;
            FlickScroll *scroller = active;
            // Cleared before release() runs, so any event delivered during its signals and cancel
            // finds no active scroller.
            active = nullptr;
            return scroller->release(widget, event);
        }
        case QEvent::Wheel: {
            // A wheel event needs no press state and goes to the innermost surface around its
            // receiver.
            FlickScroll *scroller = innermost(widget);
            return scroller && scroller->wheel(static_cast<QWheelEvent *>(event));
        }
        default: return false;
        }
    }

private:
    // Walks up from the receiver and stops at its window, so nested surfaces resolve to the
    // nearest one and a surface in another window never takes the event.
    FlickScroll *innermost(QWidget *widget) const
    {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (FlickScroll *scroller = surfaces.value(w))
                return scroller;
            if (w->isWindow())
                break;
        }
        return nullptr;
    }
};

} // namespace

// The scroller is the surface's child and dies with it; m_clock supplies times for events whose
// timestamp is zero.
FlickScroll::FlickScroll(QWidget *surface, Target target)
    : QObject(surface),
      m_surface(surface),
      m_target(std::move(target))
{
    m_clock.start();
    Dispatcher::instance()->surfaces.insert(surface, this);
}

// Unregisters the surface and drops the dispatcher's hold on it; the animation is disconnected
// before it stops, so no signal reaches this object any more.
FlickScroll::~FlickScroll()
{
    Dispatcher *dispatcher = Dispatcher::instance();
    dispatcher->surfaces.remove(m_surface);
    if (dispatcher->active == this)
        dispatcher->active = nullptr;
    if (m_motion) {
        m_motion->disconnect(this);
        m_motion->stop();
    }
}

// Returns the existing scroller instead of making a second. The scroll bar clamps its value, so
// the part of the offset past the range is kept in the shared overshoot value.
FlickScroll *FlickScroll::enable(QAbstractScrollArea *area)
{
    if (FlickScroll *existing = of(area))
        return existing;
    QScrollBar *bar = area->verticalScrollBar();
    // The overshoot past either end, which the scroll bar cannot hold.
    auto overshoot = std::make_shared<qreal>(0);
    Target target;
    target.offset = [bar, overshoot] { return bar->value() + *overshoot; };
    target.minOffset = [bar] { return qreal(bar->minimum()); };
    target.maxOffset = [bar] { return qreal(bar->maximum()); };
    target.setOffset = [area, bar, overshoot](qreal y) {
        // Example: range 0..500, y = -30.4 rounds to -30, clamps to 0 and leaves an overshoot of
        // -30.4; the widget then moves to y 30.
        const int value = qBound(bar->minimum(), int(std::lround(y)), bar->maximum());
        const qreal was = *overshoot;
        *overshoot = y < bar->minimum() || y > bar->maximum() ? y - value : 0;
        bar->setValue(value);
        // A scroll area's widget shows the overshoot; item views stop at their ends.
        auto *scrollArea = qobject_cast<QScrollArea *>(area);
        QWidget *content = scrollArea ? scrollArea->widget() : nullptr;
        // The widget moves only while there is an overshoot or one has just ended, so the last
        // step of a bounce puts it back at -value.
        if (content && (was != 0 || *overshoot != 0))
            content->move(content->x(), -value - int(std::lround(*overshoot)));
    };
    return new FlickScroll(area, std::move(target));
}

FlickScroll *FlickScroll::of(const QWidget *surface)
{
    return Dispatcher::instance()->surfaces.value(surface);
}

QWidget *FlickScroll::surface() const
{
    return m_surface;
}

qreal FlickScroll::offset() const
{
    return m_target.offset();
}

qreal FlickScroll::minOffset() const
{
    return m_target.minOffset();
}

qreal FlickScroll::maxOffset() const
{
    // Never below minOffset: content shorter than the view gets an empty range.
    return qMax(minOffset(), m_target.maxOffset());
}

void FlickScroll::stop()
{
    if (!m_motion)
        return;
    // Disconnected first, so no last value reaches apply() and the finished handler never runs.
    m_motion->disconnect(this);
    m_motion->stop();
    m_motion->deleteLater();
    m_motion = nullptr;
}

void FlickScroll::setOffset(qreal offset)
{
    stop();
    apply(offset);
}

void FlickScroll::scrollTo(qreal offset)
{
    // Unlike a settle, the target is not snapped; when the animation ends, settleWith(0) brings it
    // into range.
    animateTo(offset, kBounceMs, QEasingCurve(QEasingCurve::OutCubic));
}

void FlickScroll::settle()
{
    if (!m_dragging && !m_motion)
        settleWith(0);
}

void FlickScroll::apply(qreal offset)
{
    m_target.setOffset(offset);
}

// Picks the first case that applies: out of range it springs to the nearest resting offset in
// range; a flick glides on; a snapping target eases to its resting offset; otherwise the content
// stays. Example: range 0..1000, offset 400, velocity 1200 exceeds kFlickSpeed, so it glides to
// 400 + 1200 × 0.3 = 760.
void FlickScroll::settleWith(qreal velocity)
{
    const qreal lo = minOffset();
    const qreal hi = maxOffset();
    const qreal now = offset();
    if (now < lo || now > hi) {
        animateTo(resting(qBound(lo, now, hi)), kBounceMs, QEasingCurve(QEasingCurve::OutCubic));
    } else if (std::abs(velocity) >= kFlickSpeed) {
        animateTo(resting(qBound(lo, now + velocity * kGlideSeconds, hi)), kGlideMs,
                  QEasingCurve(QEasingCurve::OutQuad));
    } else if (m_target.snap) {
        animateTo(resting(now), kBounceMs, QEasingCurve(QEasingCurve::OutCubic));
    }
}

qreal FlickScroll::resting(qreal offset) const
{
    return m_target.snap ? qBound(minOffset(), m_target.snap(offset), maxOffset()) : offset;
}

void FlickScroll::animateTo(qreal target, int nominalMs, const QEasingCurve &curve)
{
    stop();
    const qreal from = offset();
    // qFuzzyCompare cannot compare against zero, hence the +1 on both sides; no animation starts
    // when the content is already there.
    if (qFuzzyCompare(target + 1, from + 1))
        return;
    m_motion = new QVariantAnimation(this);
    m_motion->setDuration(Durations::animation(nominalMs));
    m_motion->setEasingCurve(curve);
    m_motion->setStartValue(from);
    m_motion->setEndValue(target);
    // Values go through apply() and not setOffset(), which would stop this animation.
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { apply(v.toReal()); });
    connect(m_motion, &QVariantAnimation::finished, this, [this] {
        // m_motion is cleared before settleWith, so the follow-up animation starts without
        // stopping this finished one.
        m_motion->deleteLater();
        m_motion = nullptr;
        // The range may have changed on the way (insets, reloads).
        settleWith(0);
    });
    m_motion->start();
}

qreal FlickScroll::rubberBanded(qreal u) const
{
    const qreal lo = minOffset();
    const qreal hi = maxOffset();
    // Example: range 0..500, an unresisted -40 shows as -20; unresisted() maps -20 back to -40.
    if (u < lo)
        return lo - (lo - u) * kRubberBand;
    if (u > hi)
        return hi + (u - hi) * kRubberBand;
    return u;
}

qreal FlickScroll::unresisted(qreal offset) const
{
    const qreal lo = minOffset();
    const qreal hi = maxOffset();
    if (offset < lo)
        return lo - (lo - offset) / kRubberBand;
    if (offset > hi)
        return hi + (offset - hi) / kRubberBand;
    return offset;
}

qint64 FlickScroll::stamp(const QEvent *event) const
{
    // Events made by hand carry no time: the clock stands in.
    const ulong t = static_cast<const QInputEvent *>(event)->timestamp();
    return t ? qint64(t) : m_clock.elapsed();
}

bool FlickScroll::press(QWidget *receiver, QEvent *event)
{
    auto *e = static_cast<QMouseEvent *>(event);
    // A press that stops a running glide or spring is caught: it is eaten, and m_pressed stays
    // null, so no cancel is sent for it.
    m_caught = m_motion != nullptr;
    stop();
    m_tracking = true;
    m_dragging = false;
    m_sideways = false;
    m_pressed = receiver;
    m_pressGlobal = e->globalPosition();
    m_lastGlobal = m_pressGlobal;
    m_lastTime = stamp(event);
    m_velocity = 0;
    // A press that stops the content only stops it.
    if (m_caught)
        m_pressed = nullptr;
    return m_caught;
}

bool FlickScroll::move(QEvent *event)
{
    if (!m_tracking)
        return false;
    const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
    if (m_sideways)
        return false;
    // Seen again on its way up the widget tree.
    if (global == m_lastGlobal)
        return m_dragging || m_caught;
    const qint64 t = stamp(event);
    if (!m_dragging) {
        const QPointF d = global - m_pressGlobal;
        // Sideways wins once horizontal travel reaches kDragStartDistance and exceeds the
        // vertical; every later move of this press passes through.
        if (std::abs(d.x()) >= kDragStartDistance && std::abs(d.x()) > std::abs(d.y())) {
            m_sideways = true;
            return false;
        }
        if (std::abs(d.y()) < kDragStartDistance)
            return m_caught;
        // The drag starts where the finger is now, without a jump.
        m_dragging = true;
        m_dragStartGlobal = global;
        // Starting from the unresisted offset lets a drag that begins in an overshoot continue
        // without a jump.
        m_dragStartUnresisted = unresisted(offset());
        m_lastGlobal = global;
        m_lastTime = t;
        QPointer<FlickScroll> self(this);
        // A handler may delete the scroller, hence the QPointer check before cancelPress().
        Q_EMIT willBeginDragging();
        if (self)
            cancelPress();
        return true;
    }
    // dt is at least 1 ms, so equal timestamps cannot divide by zero. Example: finger up 12 points
    // in 20 ms gives 600 points/s.
    const qint64 dt = qMax<qint64>(1, t - m_lastTime);
    m_velocity = qBound(-kMaxSpeed, -(global.y() - m_lastGlobal.y()) * 1000.0 / dt, kMaxSpeed);
    m_lastGlobal = global;
    m_lastTime = t;
    // Example: unresisted start 100 with the finger 300 points down gives -200, shown at -100 in
    // range 0..500.
    apply(rubberBanded(m_dragStartUnresisted - (global.y() - m_dragStartGlobal.y())));
    return true;
}

bool FlickScroll::release(QWidget *receiver, QEvent *event)
{
    if (!m_tracking)
        return false;
    m_tracking = false;
    const bool caught = std::exchange(m_caught, false);
    // A press that never became a drag passes its release through unless it was caught.
    if (!m_dragging)
        return caught;
    m_dragging = false;
    // A finger resting longer than kRestMs before lifting throws nothing, so the content only
    // springs or snaps.
    const qreal velocity = stamp(event) - m_lastTime > kRestMs ? 0 : m_velocity;
    QPointer<FlickScroll> self(this);
    Q_EMIT didEndDragging();
    if (self)
        settleWith(velocity);
    // The widget under the finger hears the end far away, never as a tap;
    // a container watching the finger sees the gesture end.
    sendCancel(receiver);
    return true;
}

bool FlickScroll::wheel(QWheelEvent *event)
{
    // Pixel deltas are used as given; otherwise one 120-unit notch is kWheelStep points, so a
    // notch down (-120) adds 40 to the offset.
    const qreal delta =
        !event->pixelDelta().isNull() ? event->pixelDelta().y() : event->angleDelta().y() / 120.0 * kWheelStep;
    // With nothing to scroll, the event is not eaten and goes on as usual.
    if (delta == 0 || maxOffset() <= minOffset())
        return false;
    if (!m_dragging && m_target.snap) {
        // From one resting offset to the next once the wheel has travelled
        // past the middle between them.
        stop();
        // Small deltas add up in m_wheelCarry until they reach another resting offset; the carry
        // resets only when the content moves.
        m_wheelCarry += delta;
        const qreal to = resting(offset() - m_wheelCarry);
        if (!qFuzzyCompare(to + 1, offset() + 1)) {
            m_wheelCarry = 0;
            apply(to);
            Q_EMIT wheelScrolled();
        }
    } else if (!m_dragging) {
        stop();
        apply(qBound(minOffset(), offset() - delta, maxOffset()));
        Q_EMIT wheelScrolled();
    }
    // During a drag the wheel is eaten and ignored.
    event->accept();
    return true;
}

void FlickScroll::cancelPress()
{
    // Clears m_pressed, so the pressed control gets at most one cancel from this path.
    sendCancel(std::exchange(m_pressed, nullptr));
}

void FlickScroll::sendCancel(QWidget *target)
{
    if (!target)
        return;
    Dispatcher *dispatcher = Dispatcher::instance();
    dispatcher->sendingCancel = true;
    // The release lands far outside the widget so nothing counts it as a tap; it is sent
    // synchronously, so the flag is cleared right after delivery.
    const QPointF far(-100000, -100000);
    QMouseEvent cancel(QEvent::MouseButtonRelease, far, target->mapToGlobal(far), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(target, &cancel);
    dispatcher->sendingCancel = false;
}
