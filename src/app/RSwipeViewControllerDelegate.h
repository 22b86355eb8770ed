#pragma once

class QWidget;
class RSwipeViewController;

// Told by the three-pane container which screen is about to be visible: the
// left pane, the right pane or the centre. Implement it on a QObject so that
// the container can tell when the delegate is gone.
class RSwipeViewControllerDelegate
{
public:
    virtual ~RSwipeViewControllerDelegate() = default;
    virtual void swipeController(RSwipeViewController *swipeController, QWidget *willShowViewController) = 0;
};
