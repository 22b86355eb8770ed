#pragma once

#include "app/PanType.h"

#include <QWidget>

class NavigationController;
class RSwipeViewController;

// The base of every screen, pane and container. A screen builds its content
// in viewDidLoad (run once, the first time the screen is needed) and learns
// when it comes on and goes off screen through the appearance hooks; the
// navigation stack and the three-pane container call them.
class ViewController : public QWidget
{
    Q_OBJECT
public:
    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    // Runs viewDidLoad the first time; later calls do nothing. Showing the
    // widget loads it too.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_loaded; }

    // Containers bracket a screen's arrival or departure with these: begin
    // calls viewWillAppear / viewWillDisappear, end calls viewDidAppear /
    // viewDidDisappear. Repeated calls in the same direction are ignored, so a
    // screen never hears "will appear" twice in a row.
    void beginAppearanceTransition(bool appearing);
    void endAppearanceTransition();
    // Both halves at once (no animation).
    void appear();
    void disappear();
    bool isAppearing() const { return m_state == State::Appearing || m_state == State::Appeared; }

    // The nearest navigation stack / three-pane container holding this screen.
    NavigationController *navigationController() const;
    RSwipeViewController *swipeViewController() const;
    // Sets the pan type of the container holding this screen, when there is one.
    void setContainerPanType(PanType panType) const;
    // Opens the container's left menu (the title bar's menu button), when
    // the screen is in a container.
    void showLeftViewController() const;

    // The app runs in portrait only.
    virtual Qt::ScreenOrientations supportedInterfaceOrientations() const;

    virtual void viewDidLoad();
    virtual void viewWillAppear();
    virtual void viewDidAppear();
    virtual void viewWillDisappear();
    virtual void viewDidDisappear();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class State {
        Disappeared,
        Appearing,
        Appeared,
        Disappearing
    };
    bool m_loaded = false;
    State m_state = State::Disappeared;
};
