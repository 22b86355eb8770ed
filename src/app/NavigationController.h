#pragma once

#include "app/ViewController.h"

#include <QList>
#include <QPointer>
#include <functional>

class QVariantAnimation;

// A stack of screens without a visible bar: push slides the new screen in
// from the right, pop slides the top one out, both over 0.3 s. The stack owns
// its screens; a popped screen is deleted once it has slid away. While a
// slide runs the stack ignores the mouse and touches.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 300;

    explicit NavigationController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController *viewController, bool animated = true);
    // False when only the root is left.
    bool popViewControllerAnimated(bool animated = true);
    void popToRootViewControllerAnimated(bool animated = true);

    ViewController *rootViewController() const;
    ViewController *topViewController() const;
    QList<ViewController *> viewControllers() const;
    int count() const { return int(m_stack.size()); }
    bool isTransitioning() const { return m_transition != nullptr; }

    // The app never shows a navigation bar; the flag is kept for callers
    // that state it.
    void setNavigationBarHidden(bool hidden) { m_barHidden = hidden; }
    bool isNavigationBarHidden() const { return m_barHidden; }

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void viewDidDisappear() override;

Q_SIGNALS:
    void transitionFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Ends a running slide at once, with its completion.
    void finishTransition();
    void slide(ViewController *from, ViewController *to, bool forward, bool animated,
               QList<QPointer<ViewController>> discard);
    bool onScreen() const;

    QList<QPointer<ViewController>> m_stack;
    QVariantAnimation *m_transition = nullptr;
    std::function<void()> m_transitionDone;
    bool m_barHidden = true;
};
