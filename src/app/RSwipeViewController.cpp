/*
 * Holds a centre view controller over two optional side panes and shifts the centre sideways by up
 * to kPaneOffset to uncover one of them. Three things move the centre: the slide of a new centre,
 * the pane buttons, and drags. An application-wide event filter reads the drags from pointer
 * events aimed at the centre and feeds them to pan. Each button press or drag end goes through
 * finishedAnimation, which picks a target from direction, position and PanType; completeSettle
 * then records the new position. The panes lie beneath a shadow widget that sits just under the
 * centre.
 */
#include "app/RSwipeViewController.h"

#include "app/RSwipeViewControllerDelegate.h"

#include "platform/Durations.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTouchEvent>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A button of the centre's title bar (menu, back, right), which keeps its
// own meaning while a pane is open.
bool isTitleBarButton(QWidget *widget, const QWidget *root)
{
    // Set once the walk from the receiver upward passes a button; a later ancestor named TitleBar
    // then confirms it. Reaching the root, or a TitleBar before any button, gives false.
    bool button = false;
    for (; widget && widget != root; widget = widget->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(widget))
            button = true;
        else if (button && widget->objectName() == QLatin1String("TitleBar"))
            return true;
    }
    return false;
}

constexpr qreal kShadowOpacity = 0.8;
constexpr int kShadowRadius = 4;

// The centre's shadow: a soft dark edge on both sides of the centre, drawn by
// a sibling just beneath it so the centre itself is painted untouched.
class CentreShadow : public QWidget
{
public:
    explicit CentreShadow(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("SwipeCentreShadow"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int m = RSwipeViewController::kShadowWidth;
        // 255 × 0.8 × 0.45 truncates to an alpha of 91.
        const QColor dark(0, 0, 0, int(255 * kShadowOpacity * 0.45));
        const QColor clear(0, 0, 0, 0);
        // A blur of radius r fades over about twice r from the edge.
        const qreal fade = qMin<qreal>(m, 2 * kShadowRadius);
        // The shadow widget spans the centre plus kShadowWidth on each side, so this strip fades
        // outward from the centre's left edge over at most 8 pixels.
        QLinearGradient left(m, 0, m - fade, 0);
        left.setColorAt(0, dark);
        left.setColorAt(1, clear);
        p.fillRect(QRect(0, 0, m, height()), left);
        QLinearGradient right(width() - m, 0, width() - m + fade, 0);
        right.setColorAt(0, dark);
        right.setColorAt(1, clear);
        p.fillRect(QRect(width() - m, 0, m, height()), right);
    }
};

bool isPointerEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: return true;
    default: return false;
    }
}

} // namespace

RSwipeViewController::RSwipeViewController(ViewController *rootViewController, QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("SwipeContainer"));
    resize(320, 460);
    m_shadow = new CentreShadow(this);
    m_shadow->hide();
    m_firstWait.setSingleShot(true);
    m_firstWait.setTimerType(Qt::PreciseTimer);
    // The wait set up for a first centre ends by sliding from the offset saved in m_slideFrom.
    connect(&m_firstWait, &QTimer::timeout, this, [this] { startSlide(m_slideFrom); });
    // Application-wide, so presses on any widget inside the centre are seen before that widget
    // handles them.
    qApp->installEventFilter(this);
    if (rootViewController) {
        installRoot(rootViewController);
        // installRoot only begins the appearance; the constructor shows the first centre at once,
        // so it ends it here.
        rootViewController->endAppearanceTransition();
    }
    _panType = PanType::LeftOnly;
}

RSwipeViewController::~RSwipeViewController()
{
    qApp->removeEventFilter(this);
    if (m_settle) {
        // Disconnected first, so stopping cannot call completeSettle or completeSlide on a
        // container that is being destroyed.
        m_settle->disconnect(this);
        m_settle->stop();
    }
    if (m_slide) {
        m_slide->disconnect(this);
        m_slide->stop();
    }
    // The panes outlive the container.
    detach(m_left);
    detach(m_right);
}

RSwipeViewControllerDelegate *RSwipeViewController::delegate() const
{
    // A delegate that is also a QObject is watched, and once it is destroyed this returns null. A
    // plain interface pointer is returned as given.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void RSwipeViewController::setDelegate(RSwipeViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast reaches the QObject side of a delegate that inherits both; for any other
    // delegate it yields null and nothing is watched.
    auto *object = dynamic_cast<QObject *>(delegate);
    m_delegateObject = object;
    m_delegateIsObject = object != nullptr;
}

int RSwipeViewController::centreX() const
{
    return m_root ? m_root->x() : 0;
}

// ---- centre ---------------------------------------------------------------

void RSwipeViewController::installRoot(ViewController *root)
{
    // Any settle, slide or drag is ended first, so no animation goes on to move the new centre.
    stopMotion();
    _currentPotion = PositionCentre;
    m_showLeft = false;
    m_showRight = false;

    ViewController *old = m_root;
    if (old && old != root) {
        old->beginAppearanceTransition(false);
        old->hide();
        old->setParent(nullptr);
        old->endAppearanceTransition();
        // Later, not now: the old centre may be the one asking for the change.
        old->deleteLater();
    }
    m_root = root;
    if (!root) {
        m_shadow->hide();
        return;
    }
    if (root->parentWidget() != this)
        root->setParent(this);
    root->setGeometry(rect());
    root->show();
    root->raise();
    m_shadow->stackUnder(root);
    updateShadowGeometry();
    // The appearance is begun but not ended here. setRootViewController ends it at once, while the
    // sliding overloads end it only after the slide, in completeSlide.
    root->beginAppearanceTransition(true);
}

void RSwipeViewController::setRootViewController(ViewController *rootViewController)
{
    installRoot(rootViewController);
    if (m_root)
        m_root->endAppearanceTransition();
}

void RSwipeViewController::setRootViewController(ViewController *rootViewController, int mode)
{
    setRootViewController(rootViewController, mode, false);
}

// Mode 2 starts the centre at -kPaneOffset over the right pane, mode 1 at +kPaneOffset over the
// left, and any other mode at 0; all then slide to 0.
void RSwipeViewController::setRootViewController(ViewController *rootViewController, int mode, bool first)
{
    installRoot(rootViewController);
    int x = 0;
    if (mode == 2) {
        takeOut(m_left);
        putBeneath(m_right, false);
        x = -kPaneOffset;
    } else if (mode == 1) {
        takeOut(m_right);
        putBeneath(m_left, false);
        x = kPaneOffset;
    }
    setCentreX(x);
    // Touches are ignored application-wide from here until completeSlide, so nothing can interrupt
    // the slide.
    setIgnoringTouches(true);
    m_slideFrom = x;
    if (first)
        m_firstWait.start(Durations::hold(kFirstWaitMs));
    else
        startSlide(x);
}

void RSwipeViewController::startSlide(int fromX)
{
    // With no centre there is nothing to move, so the slide ends at once and slideFinished still
    // fires.
    if (!m_root) {
        completeSlide();
        return;
    }
    m_slide = new QVariantAnimation(this);
    m_slide->setStartValue(fromX);
    m_slide->setEndValue(0);
    m_slide->setDuration(Durations::animation(kSlideMs));
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setCentreX(v.toInt()); });
    connect(m_slide, &QVariantAnimation::finished, this, &RSwipeViewController::completeSlide);
    m_slide->start();
}

void RSwipeViewController::completeSlide()
{
    // std::exchange clears m_slide first, so a reentrant call finds no animation. Disconnecting
    // before stop keeps the animation from calling back.
    if (QVariantAnimation *anim = std::exchange(m_slide, nullptr)) {
        anim->disconnect(this);
        anim->stop();
        anim->deleteLater();
    }
    setCentreX(0);
    setIgnoringTouches(false);
    if (m_root)
        m_root->endAppearanceTransition();
    Q_EMIT slideFinished();
}

// Ends whatever moves the centre now: a settling jumps to its end state, a
// slide (or the wait before it) is dropped, a drag is forgotten.
void RSwipeViewController::stopMotion()
{
    completeSettle();
    // Dropping a slide or a pending wait snaps the centre to 0 and lifts the touch block. It does
    // not end the appearance or emit slideFinished.
    if (m_firstWait.isActive() || m_slide) {
        m_firstWait.stop();
        if (QVariantAnimation *anim = std::exchange(m_slide, nullptr)) {
            anim->disconnect(this);
            anim->stop();
            anim->deleteLater();
        }
        setCentreX(0);
        setIgnoringTouches(false);
    }
    if (m_track.active)
        setPanesTouchable(true);
    resetTrack();
}

// ---- panes ----------------------------------------------------------------

void RSwipeViewController::setLeftViewController(ViewController *leftViewController)
{
    // Only a different pane is detached; setting the same one again leaves it in place.
    if (m_left != leftViewController)
        detach(m_left);
    m_left = leftViewController;
    m_showLeft = false;
    // Loaded when it first comes into view (putBeneath), not before.
}

void RSwipeViewController::setRightViewController(ViewController *rightViewController)
{
    if (m_right != rightViewController)
        detach(m_right);
    m_right = rightViewController;
    m_showRight = false;
    // Loaded when it first comes into view (putBeneath), not before.
}

void RSwipeViewController::putBeneath(ViewController *pane, bool fade)
{
    if (!pane)
        return;
    // A pane new to this container, or hidden by takeOut, is arriving and may fade in; one already
    // showing is only re-placed.
    const bool arriving = pane->parentWidget() != this || pane->isHidden();
    if (pane->parentWidget() != this)
        pane->setParent(this);
    pane->setGeometry(rect());
    pane->loadViewIfNeeded();
    pane->stackUnder(m_shadow);
    pane->show();
    // A pane with an effect of its own keeps it; it just shows at once.
    if (!arriving || !fade || pane->graphicsEffect())
        return;
    auto *effect = new QGraphicsOpacityEffect(pane);
    effect->setOpacity(0);
    pane->setGraphicsEffect(effect);
    // The animation is a child of the effect, so it is deleted along with the effect when takeOut
    // or a new effect replaces it.
    auto *anim = new QPropertyAnimation(effect, "opacity", effect);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(Durations::animation(kPanePrepareMs));
    QPointer<ViewController> guard(pane);
    // Removes the effect only if it is still the one this fade installed, so a later effect on the
    // pane is left alone.
    connect(anim, &QPropertyAnimation::finished, pane, [guard, effect] {
        if (guard && guard->graphicsEffect() == effect)
            guard->setGraphicsEffect(nullptr);
    });
    anim->start();
}

void RSwipeViewController::takeOut(ViewController *pane)
{
    if (!pane || pane->parentWidget() != this)
        return;
    pane->hide();
    // Dropping an opacity effect ends any fade in progress and leaves the pane opaque when it next
    // shows; effects of other types stay.
    if (qobject_cast<QGraphicsOpacityEffect *>(pane->graphicsEffect()))
        pane->setGraphicsEffect(nullptr);
}

void RSwipeViewController::detach(ViewController *pane)
{
    if (!pane || pane->parentWidget() != this)
        return;
    takeOut(pane);
    // Clears the mouse transparency a drag may have set, so the pane works normally wherever it
    // goes next.
    pane->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    pane->setParent(nullptr);
}

void RSwipeViewController::setPanesTouchable(bool touchable)
{
    for (ViewController *pane : {m_left.data(), m_right.data()}) {
        if (pane && pane->parentWidget() == this)
            pane->setAttribute(Qt::WA_TransparentForMouseEvents, !touchable);
    }
}

// ---- geometry and shadow --------------------------------------------------

void RSwipeViewController::setCentreX(int x)
{
    if (m_root)
        m_root->move(x, 0);
    updateShadowGeometry();
}

void RSwipeViewController::updateShadowGeometry()
{
    if (m_root)
        m_shadow->setGeometry(m_root->geometry().adjusted(-kShadowWidth, 0, kShadowWidth, 0));
}

void RSwipeViewController::showShadow(bool show)
{
    m_shadow->setVisible(show && m_root);
}

bool RSwipeViewController::isShadowShown() const
{
    return !m_shadow->isHidden();
}

void RSwipeViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // Resized, not re-placed, so an open pane stays uncovered at the same x offset.
    if (m_root)
        m_root->resize(size());
    for (ViewController *pane : {m_left.data(), m_right.data()}) {
        if (pane && pane->parentWidget() == this)
            pane->setGeometry(rect());
    }
    updateShadowGeometry();
}

// ---- buttons --------------------------------------------------------------

void RSwipeViewController::showLeftViewController()
{
    // A settle still running jumps to its end first, so m_showLeft reflects where the centre
    // actually is.
    completeSettle();
    takeOut(m_right);
    putBeneath(m_left, false);
    showShadow(true);
    // Under Both or LeftOnly, an open left pane (m_showLeft true) settles back to 0 and a closed
    // one settles to +kPaneOffset.
    if (m_showLeft) {
        _currentPotion = PositionLeftOpen;
        _panDirection = DirectionLeft;
    } else {
        _currentPotion = PositionCentre;
        _panDirection = DirectionRight;
    }
    // This toggle is provisional: completeSettle sets both flags again from where the settle ends.
    m_showLeft = !m_showLeft;
    finishedAnimation();
}

void RSwipeViewController::showRightViewController()
{
    completeSettle();
    takeOut(m_left);
    putBeneath(m_right, false);
    showShadow(true);
    // This mirrors the left button. Under the default LeftOnly pan type, the closed case settles
    // to 0, so the centre does not move.
    if (m_showRight) {
        _currentPotion = PositionRightOpen;
        _panDirection = DirectionRight;
    } else {
        _currentPotion = PositionCentre;
        _panDirection = DirectionLeft;
    }
    m_showRight = !m_showRight;
    finishedAnimation();
}

// ---- dragging -------------------------------------------------------------

void RSwipeViewController::pan(PanState state, qreal translation, qreal velocity)
{
    showShadow(true);
    const qreal t = translation;
    switch (state) {
    case PanState::Began:
        // A settling still under way counts as arrived, as its end is where
        // the centre is meant to be.
        completeSettle();
        // Set rather than toggled: a drag that ended without a single move
        // must not leave the next drag measuring from a stale first point.
        _start = true;
        // Only the sign of the velocity is used here, to give the drag a first direction.
        _panDirection = velocity > 0 ? DirectionRight : DirectionLeft;
        // The start point is the offset at which the drag was recognised, so the centre does not
        // jump by the threshold already travelled.
        _startPoint = QPointF(t, 0);
        // The centre's x when the drag starts, so a drag that begins with a pane open moves from
        // kPaneOffset, not from 0.
        _transformTx = float(centreX());
        break;
    case PanState::Changed: {
        setPanesTouchable(false);
        // The first Changed event fixes the middle point that later moves are measured against to
        // find the direction.
        if (_start) {
            _middlePoint = QPointF(t, 0);
            _start = false;
        }
        // A move more than kPaneOffset from that middle point is dropped without moving the
        // centre.
        if (std::abs(int(t - _middlePoint.x())) > kPaneOffset)
            return;
        if (t > _middlePoint.x())
            _panDirection = DirectionRight;
        else if (t < _middlePoint.x())
            _panDirection = DirectionLeft;

        if (_panDirection == DirectionRight && _currentPotion == PositionCentre) {
            takeOut(m_right);
            putBeneath(m_left, true);
        } else if (_panDirection == DirectionRight && _currentPotion == PositionRightOpen) {
            putBeneath(m_right, true);
        } else if (_panDirection == DirectionLeft && _currentPotion == PositionCentre) {
            takeOut(m_left);
            putBeneath(m_right, true);
        } else if (_panDirection == DirectionLeft && _currentPotion == PositionLeftOpen) {
            putBeneath(m_left, true);
        }

        // Example: the left pane is open at +kPaneOffset and the finger is 50 left of where the
        // drag began, so d = kPaneOffset - 50. LeftOnly then keeps x between 0 and kPaneOffset.
        const qreal d = t - _startPoint.x() + _transformTx;
        qreal x = 0;
        switch (_panType) {
        case PanType::Both: x = std::clamp<qreal>(d, -kPaneOffset, kPaneOffset); break;
        case PanType::LeftOnly: x = std::min<qreal>(std::max<qreal>(d, 0), kPaneOffset); break;
        case PanType::RightOnly: x = std::max<qreal>(std::min<qreal>(d, 0), -kPaneOffset); break;
        case PanType::None: x = 0; break;
        default: return;
        }
        const int cx = int(std::lround(x));
        // Keep the pane that the centre actually uncovers beneath it, even
        // when the finger turns back past the middle.
        if (cx > 0 && (!m_left || m_left->isHidden())) {
            takeOut(m_right);
            putBeneath(m_left, true);
        } else if (cx < 0 && (!m_right || m_right->isHidden())) {
            takeOut(m_left);
            putBeneath(m_right, true);
        }
        setCentreX(cx);
        break;
    }
    case PanState::Ended:
        setPanesTouchable(true);
        _endPoint = QPointF(t, 0);
        // The release settles by the last direction the finger moved, not by how far it went.
        finishedAnimation();
        break;
    }
}

// ---- settling -------------------------------------------------------------

void RSwipeViewController::finishedAnimation()
{
    // pos is the position held before the drag or button press; the target depends on it, on the
    // final direction and on the pan type.
    const bool right = _panDirection == DirectionRight;
    const int pos = _currentPotion;
    int target = 0;
    int after = PositionCentre;
    QWidget *willShow = nullptr;
    bool known = true;
    switch (_panType) {
    case PanType::Both:
        if (right && pos == PositionCentre) {
            target = kPaneOffset, after = PositionLeftOpen, willShow = m_left;
        } else if (right && pos == PositionRightOpen) {
            willShow = m_root;
        } else if (!right && pos == PositionCentre) {
            target = -kPaneOffset, after = PositionRightOpen, willShow = m_right;
        } else if (!right && pos == PositionLeftOpen) {
            willShow = m_root;
        } else {
            // Under Both, right from LeftOpen or left from RightOpen matches no case: no settle
            // starts and the centre stays where the drag left it.
            known = false;
        }
        break;
    case PanType::LeftOnly:
        // LeftOnly: from the centre or LeftOpen, right opens the left pane and left returns to the
        // centre; from RightOpen nothing settles.
        if (pos == PositionCentre || pos == PositionLeftOpen) {
            if (right)
                target = kPaneOffset, after = PositionLeftOpen, willShow = m_left;
            else
                willShow = m_root;
        } else {
            known = false;
        }
        break;
    case PanType::RightOnly:
        // RightOnly ignores the position: right always returns to the centre, and left opens the
        // right pane.
        if (right)
            willShow = m_root;
        else
            target = -kPaneOffset, after = PositionRightOpen, willShow = m_right;
        break;
    case PanType::None: willShow = m_root; break;
    default: known = false;
    }
    if (!known)
        return;

    // The pane being uncovered lies beneath; the other one is out.
    if (target > 0) {
        takeOut(m_right);
        putBeneath(m_left, false);
    } else if (target < 0) {
        takeOut(m_left);
        putBeneath(m_right, false);
    }

    m_settleTarget = target;
    m_settleAfter = after;
    m_settle = new QVariantAnimation(this);
    // Starts from wherever the centre is now, so a button press from 0 travels the full
    // kPaneOffset while a drag release travels only the rest.
    m_settle->setStartValue(centreX());
    m_settle->setEndValue(target);
    m_settle->setDuration(Durations::animation(kSettleMs));
    m_settle->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_settle, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setCentreX(v.toInt()); });
    connect(m_settle, &QVariantAnimation::finished, this, &RSwipeViewController::completeSettle);
    m_settle->start();

    // The delegate and the signal hear of the view about to show as the settle starts, not when it
    // ends; for a return to the centre, that view is the centre.
    tellDelegate(willShow);
}

void RSwipeViewController::completeSettle()
{
    QVariantAnimation *anim = std::exchange(m_settle, nullptr);
    if (!anim)
        return;
    anim->disconnect(this);
    anim->stop();
    anim->deleteLater();
    setCentreX(m_settleTarget);
    _currentPotion = m_settleAfter;
    // The flags say which pane is open, so settling on one side closes the other.
    m_showLeft = m_settleAfter == PositionLeftOpen;
    m_showRight = m_settleAfter == PositionRightOpen;
    if (m_settleAfter == PositionCentre) {
        takeOut(m_left);
        takeOut(m_right);
    }
    Q_EMIT settled();
}

void RSwipeViewController::tellDelegate(QWidget *willShow)
{
    // The delegate may delete this container; the guard stops the signal from being emitted by a
    // destroyed object.
    QPointer<RSwipeViewController> self(this);
    if (RSwipeViewControllerDelegate *d = delegate())
        d->swipeController(this, willShow);
    if (self)
        Q_EMIT willShowViewController(willShow);
}

// ---- touches --------------------------------------------------------------

void RSwipeViewController::setIgnoringTouches(bool ignoring)
{
    m_ignoringTouches = ignoring;
    if (ignoring)
        resetTrack();
}

bool RSwipeViewController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The shadow follows the centre whatever code moves or resizes it; these events are never
    // consumed.
    if (watched == m_root && (type == QEvent::Move || type == QEvent::Resize)) {
        updateShadowGeometry();
        return false;
    }
    if (!isPointerEvent(type) || m_sendingCancel)
        return false;
    // During the slide of a new centre the whole application ignores touches.
    if (m_ignoringTouches)
        return true;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only pointer events aimed at the centre or its descendants can start or continue a drag;
    // panes and other windows handle theirs as usual.
    if (!widget || !m_root || (widget != m_root && !m_root->isAncestorOf(widget)))
        return false;
    return handlePointer(widget, event);
}

bool RSwipeViewController::handlePointer(QWidget *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool touch = type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
        type == QEvent::TouchCancel;
    auto *pointerEvent = static_cast<QPointerEvent *>(event);
    if (pointerEvent->pointCount() < 1)
        return false;
    const QPointF global = pointerEvent->point(0).globalPosition();

    // One event seen again on its way up the widget tree.
    if (int(type) == m_lastType && pointerEvent->timestamp() == m_lastTimestamp && global == m_lastGlobal)
        return m_track.active && (m_track.begun || m_track.closesPane);
    m_lastType = int(type);
    m_lastTimestamp = pointerEvent->timestamp();
    m_lastGlobal = global;

    if (!touch) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A finger already tracked also arrives as synthesized mouse events.
        if (m_track.active && m_track.touch && mouse->source() != Qt::MouseEventNotSynthesized)
            return m_track.begun || m_track.closesPane;
    } else if (pointerEvent->pointCount() > 1) {
        return false;
    }

    const bool press =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin;
    const bool move = type == QEvent::MouseMove || type == QEvent::TouchUpdate;
    const bool release = type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd || type == QEvent::TouchCancel;

    if (press) {
        // A right or middle button press starts nothing; it is swallowed only while a drag is
        // already under way.
        if (!touch && static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return m_track.begun;
        if (m_track.active)
            return m_track.begun || m_track.closesPane;
        m_track = Track();
        m_track.active = true;
        m_track.touch = touch;
        m_track.pressGlobal = global;
        m_track.lastGlobal = global;
        m_track.target = receiver;
        // With a pane open, the strip of the centre still showing is the
        // way back, not the screen beneath: nothing of it reaches the centre
        // but its title-bar buttons (whose menu button closes the menu).
        m_track.closesPane = _currentPotion != PositionCentre && !isSettling() && !isTitleBarButton(receiver, m_root);
        // A press that closes a pane is swallowed, so the centre never sees it.
        return m_track.closesPane;
    }
    // Moves and releases count only for an active track of the same kind, touch or mouse.
    if (!m_track.active || m_track.touch != touch)
        return false;
    const bool closesPane = m_track.closesPane;

    const qreal dx = global.x() - m_track.pressGlobal.x();
    const qreal dy = global.y() - m_track.pressGlobal.y();
    if (move) {
        if (!touch && !(static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton))
            return false;
        if (m_track.rejected)
            return closesPane;
        if (!m_track.begun) {
            // Example: dx 12 with dy 3 begins a drag once 12 reaches kPanStartDistance. dx 3 with
            // dy 12 instead rejects the track and leaves the gesture to vertical scrolling.
            if (std::abs(dx) >= kPanStartDistance && std::abs(dx) > std::abs(dy)) {
                // step is the movement since the previous event and serves as Began's velocity;
                // when it is 0, the whole dx gives the direction.
                const qreal step = global.x() - m_track.lastGlobal.x();
                m_track.begun = true;
                m_track.lastGlobal = global;
                if (!closesPane)
                    cancelPressIn(m_track.target, touch);
                pan(PanState::Began, dx, step != 0 ? step : dx);
                return true;
            }
            // Mostly vertical: the content below scrolls, this is no drag.
            if (std::abs(dy) >= kPanStartDistance && std::abs(dy) >= std::abs(dx))
                m_track.rejected = true;
            m_track.lastGlobal = global;
            return closesPane;
        }
        m_track.lastGlobal = global;
        pan(PanState::Changed, dx, 0);
        return true;
    }
    if (release) {
        const bool begun = m_track.begun;
        resetTrack();
        // A press and release on the strip of the centre next to an open pane, with no drag
        // between them, closes that pane as a tap on its button would.
        if (begun)
            pan(PanState::Ended, dx, 0);
        else if (closesPane)
            closeOpenPane();
        return begun || closesPane;
    }
    return closesPane;
}

// As the button of the open pane would.
void RSwipeViewController::closeOpenPane()
{
    if (_currentPotion == PositionLeftOpen)
        showLeftViewController();
    else if (_currentPotion == PositionRightOpen)
        showRightViewController();
}

// Once a press turns into a drag, the widget that took the press must not
// treat its end as a tap: it gets a release far outside itself (or a touch
// cancel) and hears nothing more of this drag.
void RSwipeViewController::cancelPressIn(QWidget *target, bool touch)
{
    if (!target)
        return;
    // Raised while sending, so eventFilter lets these synthetic events through instead of tracking
    // them.
    m_sendingCancel = true;
    if (touch) {
        QTouchEvent cancel(QEvent::TouchCancel);
        QCoreApplication::sendEvent(target, &cancel);
    } else {
        // A release far outside the target with no buttons still held ends its press, and a button
        // sees the release outside itself, so it does not click.
        const QPointF far(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, far, target->mapToGlobal(far), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }
    m_sendingCancel = false;
}

void RSwipeViewController::resetTrack()
{
    m_track = Track();
}
