/*
 * Manages a stack of screens in m_stack as guarded pointers, with the root first and the top last.
 * Push and pop both go through slide(). While the controller is on screen, slide() brackets the
 * appearance callbacks of the outgoing and incoming screens. It animates their x positions and
 * ends with a completion that hides the old screen, shows the new one and deletes screens being
 * discarded. Only one slide runs at a time, because every push or pop first calls
 * finishTransition(), which jumps a running slide to its end and runs its completion. The
 * container's own appearance callbacks go to the top screen.
 */
#include "app/NavigationController.h"

#include "platform/Durations.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <functional>
#include <utility>

NavigationController::NavigationController(ViewController *rootViewController, QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("NavigationController"));
    // A default size until a parent sizes it. resizeEvent keeps every screen at the controller's
    // size.
    resize(320, 460);
    if (rootViewController) {
        rootViewController->setParent(this);
        rootViewController->setGeometry(rect());
        rootViewController->show();
        m_stack.append(rootViewController);
    }
}

NavigationController::~NavigationController()
{
    // Disconnected first so no signal from the animation reaches this object while it is being
    // destroyed. The stored completion is not run.
    if (m_transition) {
        m_transition->disconnect(this);
        m_transition->stop();
    }
}

ViewController *NavigationController::rootViewController() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.first().data();
}

ViewController *NavigationController::topViewController() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().data();
}

QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> list;
    // Screens deleted elsewhere leave null guarded pointers. They are skipped here, but count()
    // still includes them.
    for (const auto &vc : m_stack) {
        if (vc)
            list.append(vc);
    }
    return list;
}

bool NavigationController::onScreen() const
{
    return isAppearing();
}

void NavigationController::pushViewController(ViewController *viewController, bool animated)
{
    // Null screens and screens already on the stack are ignored, so no screen appears twice.
    if (!viewController || m_stack.contains(viewController))
        return;
    // A running slide is ended first so that from is the settled top.
    finishTransition();
    ViewController *from = topViewController();
    // Reparenting makes the stack the owner. The screen is appended before slide() so
    // topViewController() already returns it.
    viewController->setParent(this);
    viewController->setGeometry(rect());
    m_stack.append(viewController);
    slide(from, viewController, true, animated, {});
}

bool NavigationController::popViewControllerAnimated(bool animated)
{
    finishTransition();
    // The root is never popped.
    if (m_stack.size() < 2)
        return false;
    // Taken off the stack now and passed as discard, so it is deleted only after it has slid away.
    QPointer<ViewController> from = m_stack.takeLast();
    slide(from, topViewController(), false, animated, {from});
    return true;
}

void NavigationController::popToRootViewControllerAnimated(bool animated)
{
    finishTransition();
    if (m_stack.size() < 2)
        return;
    // Every screen above the root is discarded. Only the old top slides out; the middle screens
    // were already hidden and are deleted in the completion.
    QList<QPointer<ViewController>> discard = m_stack.mid(1);
    m_stack = m_stack.mid(0, 1);
    slide(discard.last(), topViewController(), false, animated, discard);
}

void NavigationController::slide(ViewController *from, ViewController *to, bool forward, bool animated,
                                 QList<QPointer<ViewController>> discard)
{
    // Decided once at the start so the begin and end appearance calls always pair up, even if
    // visibility changes during the slide.
    const bool visible = onScreen();
    if (visible) {
        if (from)
            from->beginAppearanceTransition(false);
        if (to)
            to->beginAppearanceTransition(true);
    }
    QPointer<ViewController> fromPtr(from);
    QPointer<ViewController> toPtr(to);
    // Works through guarded pointers, so a screen deleted during the slide is skipped. It
    // re-enables input, settles both screens at x 0, ends the appearance transitions and deletes
    // the discarded screens.
    auto done = [this, fromPtr, toPtr, visible, discard] {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        if (fromPtr) {
            fromPtr->hide();
            fromPtr->move(0, 0);
        }
        if (toPtr) {
            toPtr->move(0, 0);
            toPtr->show();
        }
        if (visible) {
            if (fromPtr)
                fromPtr->endAppearanceTransition();
            if (toPtr)
                toPtr->endAppearanceTransition();
        }
        for (const auto &vc : discard) {
            if (vc) {
                vc->hide();
                vc->deleteLater();
            }
        }
        Q_EMIT transitionFinished();
    };

    if (to) {
        to->resize(size());
        to->show();
        to->raise();
        // On a pop, the outgoing screen is raised above the incoming one so it slides off on top.
        if (!forward && from)
            from->raise();
    }
    // Without animation, while the controller is hidden, or with one side missing, the completion
    // runs at once and no animation is made.
    if (!animated || !isVisible() || !from || !to) {
        done();
        return;
    }

    const int w = width();
    // t runs from 0 to 1. With w 320 and t 0.25, a push puts the new screen at x 240 and the old
    // one at -80. A pop puts the incoming screen at -240 and the outgoing one at 80.
    auto apply = [fromPtr, toPtr, forward, w](qreal t) {
        if (forward) {
            if (toPtr)
                toPtr->move(qRound(w * (1 - t)), 0);
            if (fromPtr)
                fromPtr->move(-qRound(w * t), 0);
        } else {
            if (toPtr)
                toPtr->move(-qRound(w * (1 - t)), 0);
            if (fromPtr)
                fromPtr->move(qRound(w * t), 0);
        }
    };
    // Places both screens at their starting offsets before the first frame.
    apply(0);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_transition = new QVariantAnimation(this);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    m_transition->setDuration(Durations::animation(kTransitionMs));
    m_transition->setEasingCurve(QEasingCurve::InOutQuad);
    // Kept so finishTransition can end a slide early with the final positions and the same
    // completion.
    m_transitionDone = [apply, done] {
        apply(1);
        done();
    };
    connect(m_transition, &QVariantAnimation::valueChanged, this, [apply](const QVariant &v) { apply(v.toReal()); });
    // A normal end also goes through finishTransition, so the completion runs exactly once either
    // way.
    connect(m_transition, &QVariantAnimation::finished, this, &NavigationController::finishTransition);
    m_transition->start();
}

void NavigationController::finishTransition()
{
    if (!m_transition)
        return;
    // Both members are cleared before done() runs. A push or pop started from the completion or
    // from transitionFinished then finds no running slide and does not rerun this one.
    QVariantAnimation *anim = std::exchange(m_transition, nullptr);
    anim->disconnect(this);
    anim->stop();
    // Deleted later because this may be running inside the animation's own finished signal.
    anim->deleteLater();
    if (auto done = std::exchange(m_transitionDone, {}))
        done();
}

void NavigationController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // Hidden screens are resized too, so a popped-to screen already has the right size.
    for (const auto &vc : m_stack) {
        if (vc)
            vc->resize(size());
    }
}

void NavigationController::viewWillAppear()
{
    // The container's appearance is passed only to the top screen.
    if (ViewController *top = topViewController())
        top->beginAppearanceTransition(true);
}

void NavigationController::viewDidAppear()
{
    if (ViewController *top = topViewController())
        top->endAppearanceTransition();
}

void NavigationController::viewWillDisappear()
{
    if (ViewController *top = topViewController())
        top->beginAppearanceTransition(false);
}

void NavigationController::viewDidDisappear()
{
    if (ViewController *top = topViewController())
        top->endAppearanceTransition();
}
