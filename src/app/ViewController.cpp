/*
 * Implements the screen lifecycle: a load step guarded by a flag, and a four-state appearance
 * machine whose begin and end halves call the will and did hooks. Containers are found by walking
 * up the parent widgets, so the nearest enclosing stack or container is the one used.
 */
#include "app/ViewController.h"

#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"

ViewController::ViewController(QWidget *parent)
    : QWidget(parent)
{
}

ViewController::~ViewController() = default;

void ViewController::loadViewIfNeeded()
{
    if (m_loaded)
        return;
    // Set first: a viewDidLoad that shows children must not re-enter.
    m_loaded = true;
    viewDidLoad();
}

void ViewController::beginAppearanceTransition(bool appearing)
{
    if (appearing) {
        // Begin does nothing when the screen is already appearing or appeared; a disappearing
        // screen can still turn back to appearing.
        if (m_state == State::Appearing || m_state == State::Appeared)
            return;
        // Loading comes before the will-appear hook, so viewWillAppear sees built content.
        loadViewIfNeeded();
        m_state = State::Appearing;
        viewWillAppear();
    } else {
        if (m_state == State::Disappearing || m_state == State::Disappeared)
            return;
        m_state = State::Disappearing;
        viewWillDisappear();
    }
}

void ViewController::endAppearanceTransition()
{
    // An end with no begin before it, or a second end, does nothing, since only the two
    // transitional states move on.
    if (m_state == State::Appearing) {
        m_state = State::Appeared;
        viewDidAppear();
    } else if (m_state == State::Disappearing) {
        m_state = State::Disappeared;
        viewDidDisappear();
    }
}

void ViewController::appear()
{
    beginAppearanceTransition(true);
    endAppearanceTransition();
}

void ViewController::disappear()
{
    beginAppearanceTransition(false);
    endAppearanceTransition();
}

NavigationController *ViewController::navigationController() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<NavigationController *>(w))
            return nav;
    }
    return nullptr;
}

RSwipeViewController *ViewController::swipeViewController() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *swipe = qobject_cast<RSwipeViewController *>(w))
            return swipe;
    }
    return nullptr;
}

void ViewController::setContainerPanType(PanType panType) const
{
    // Outside a container these do nothing.
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->setPanType(panType);
}

void ViewController::showLeftViewController() const
{
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->showLeftViewController();
}

Qt::ScreenOrientations ViewController::supportedInterfaceOrientations() const
{
    return Qt::PortraitOrientation;
}

void ViewController::viewDidLoad() { }
void ViewController::viewWillAppear() { }
void ViewController::viewDidAppear() { }
void ViewController::viewWillDisappear() { }
void ViewController::viewDidDisappear() { }

void ViewController::showEvent(QShowEvent *event)
{
    // Loaded before QWidget's own show handling, so a screen shown outside any container still
    // builds its content.
    loadViewIfNeeded();
    QWidget::showEvent(event);
}
