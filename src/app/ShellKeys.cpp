/*
 * Filters the window's and the application's events to turn key presses the window itself receives
 * into shell actions, and to mark focus given by keyboard for the style sheet. Every action works
 * on the container at the window's root and on the navigation stack at its centre. Escape tries
 * closing a layer, then a pane, then going back, and stops at the first that acts.
 */
#include "app/ShellKeys.h"

#include "app/NavigationController.h"
#include "app/PhoneWindow.h"
#include "app/RSwipeViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

namespace {

bool takesTabFocus(const QWidget *w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The first control of the region the Tab key would reach.
QWidget *firstFocusable(QWidget *region)
{
    // Walks the focus chain from the region until it comes back round to it, skipping widgets
    // outside the region, so the chain's order decides which descendant is first.
    for (QWidget *w = region->nextInFocusChain(); w && w != region; w = w->nextInFocusChain())
        if (region->isAncestorOf(w) && takesTabFocus(w))
            return w;
    return nullptr;
}

} // namespace

ShellKeys::ShellKeys(PhoneWindow *window)
    : QObject(window),
      m_window(window)
{
    window->installEventFilter(this);
    // The application filter sees the focus events of widgets inside the window, which the
    // window's own filter does not.
    qApp->installEventFilter(this);
}

bool ShellKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Only what reached the window itself: a key the focused control
        // took never gets here.
        if (watched == m_window)
            return handleKey(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !m_window->isAncestorOf(w))
            break;
        // Only a FocusIn by Tab, Backtab or shortcut turns the mark on; every FocusOut, and focus
        // for any other reason such as a mouse press, turns it off.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool byKeys =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        markKeyFocus(w, event->type() == QEvent::FocusIn && byKeys);
        break;
    }
    default: break;
    }
    return false;
}

bool ShellKeys::handleKey(QKeyEvent *event)
{
    // The keypad flag is dropped so the keypad's Enter and arrows count as unmodified.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (mods == Qt::NoModifier)
            return closeTopLayer() || closePane() || back();
        break;
    case Qt::Key_Left:
        if (mods == Qt::AltModifier)
            return back();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::NoModifier)
            return submit();
        break;
    case Qt::Key_F6:
        // The key is consumed even when there is no container to move within.
        if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
            moveFocus(mods == Qt::NoModifier);
            return true;
        }
        break;
    default: break;
    }
    return false;
}

bool ShellKeys::closeTopLayer()
{
    // The layer opened last lies on top.
    const auto sheets = ActionSheet::visibleSheets();
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        // A sheet with no cancel button is passed over, so a lower sheet that has one is cancelled
        // instead.
        if (m_window->isAncestorOf(*it) && (*it)->cancelButtonIndex() >= 0) {
            (*it)->clickButton((*it)->cancelButtonIndex());
            return true;
        }
    }
    const auto alerts = AlertView::visibleAlerts();
    // Only the last visible alert is considered, and only when it belongs to this window.
    if (!alerts.isEmpty() && m_window->isAncestorOf(alerts.last())) {
        // An alert's first button is its cancel (or its only) button.
        alerts.last()->clickButton(0);
        return true;
    }
    return false;
}

bool ShellKeys::submit()
{
    // A focused button is pressed; from a field the screen's primary button
    // is, as a tap on it would.
    QWidget *focus = QApplication::focusWidget();
    if (auto *button = qobject_cast<QAbstractButton *>(focus); button && m_window->isAncestorOf(button)) {
        button->click();
        return true;
    }
    RSwipeViewController *c = container();
    auto *stack = c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    QWidget *screen = stack ? static_cast<QWidget *>(stack->topViewController()) : nullptr;
    // With focus outside the top screen, for example in the menu or a pane, Enter does nothing.
    if (!screen || (focus && !screen->isAncestorOf(focus)))
        return false;
    QAbstractButton *primary = nullptr;
    // Only visible, enabled buttons named PrimaryButton count, and exactly one must match.
    for (auto *button : screen->findChildren<QAbstractButton *>(QStringLiteral("PrimaryButton"))) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        if (primary)
            return false; // two candidates: no guess
        primary = button;
    }
    if (!primary)
        return false;
    primary->click();
    return true;
}

RSwipeViewController *ShellKeys::container() const
{
    return qobject_cast<RSwipeViewController *>(m_window->rootViewController());
}

bool ShellKeys::closePane()
{
    RSwipeViewController *c = container();
    // With neither pane open or opening, nothing is consumed and Escape goes on to back.
    if (!c || (!c->showLeft() && !c->showRight()))
        return false;
    focusRegion(Region::Centre);
    return true;
}

bool ShellKeys::back()
{
    RSwipeViewController *c = container();
    auto *stack = c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    // During a push or pop the key is not consumed.
    if (!stack || stack->isTransitioning())
        return false;
    return stack->popViewControllerAnimated(true);
}

ShellKeys::Region ShellKeys::focusRegion() const
{
    RSwipeViewController *c = container();
    QWidget *focus = QApplication::focusWidget();
    // A focused widget inside a pane decides first; otherwise an open pane counts, the left one
    // before the right.
    if (c && focus) {
        if (c->leftViewController() && c->leftViewController()->isAncestorOf(focus))
            return Region::Menu;
        if (c->rightViewController() && c->rightViewController()->isAncestorOf(focus))
            return Region::Right;
    }
    if (c && c->showLeft())
        return Region::Menu;
    if (c && c->showRight())
        return Region::Right;
    return Region::Centre;
}

void ShellKeys::moveFocus(bool forward)
{
    RSwipeViewController *c = container();
    if (!c)
        return;
    QList<Region> regions;
    if (c->leftViewController())
        regions << Region::Menu;
    regions << Region::Centre;
    // The right pane joins the cycle only when the pan type lets it open.
    if (c->rightViewController() && c->panType() != PanType::LeftOnly && c->panType() != PanType::None)
        regions << Region::Right;
    // A region missing from the list counts as the first entry. Example: with Menu, Centre and
    // Right and focus in Right, forward gives (2 + 1) % 3 = 0, Menu; backward from Menu gives (0 +
    // 2) % 3 = 2, Right.
    const qsizetype at = std::max<qsizetype>(0, regions.indexOf(focusRegion()));
    const qsizetype n = regions.size();
    focusRegion(regions[(at + (forward ? 1 : n - 1)) % n]);
}

void ShellKeys::focusRegion(Region region)
{
    RSwipeViewController *c = container();
    // The pane buttons toggle (showLeft / showRight tell which pane is open
    // or opening): the open pane closes first, then the wanted one opens.
    if (c->showLeft() && region != Region::Menu)
        c->showLeftViewController();
    if (c->showRight() && region != Region::Right)
        c->showRightViewController();
    if (region == Region::Menu && !c->showLeft())
        c->showLeftViewController();
    if (region == Region::Right && !c->showRight())
        c->showRightViewController();
    QWidget *area = region == Region::Menu ? static_cast<QWidget *>(c->leftViewController())
        : region == Region::Right          ? static_cast<QWidget *>(c->rightViewController())
                                           : static_cast<QWidget *>(c->rootViewController());
    if (!area)
        return;
    // TabFocusReason makes the focus filter mark the control as keyboard focus, so it shows the
    // ring.
    if (QWidget *first = firstFocusable(area))
        first->setFocus(Qt::TabFocusReason);
    else
        area->setFocus(Qt::TabFocusReason);
}

void ShellKeys::markKeyFocus(QWidget *widget, bool on)
{
    // An unchanged value returns early, so there is no repolish on each focus event.
    if (widget->property(kKeyFocusProperty).toBool() == on)
        return;
    widget->setProperty(kKeyFocusProperty, on);
    // Unpolish, then polish, makes the style sheet apply its property selector again; otherwise
    // the ring would not follow the property.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
