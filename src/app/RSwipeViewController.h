#pragma once

#include "app/PanType.h"
#include "app/ViewController.h"

#include <QPointF>
#include <QPointer>
#include <QTimer>

class QVariantAnimation;
class RSwipeViewControllerDelegate;

// The window's root: the centre screen (usually a navigation stack) lies over
// a left and a right pane. Dragging the centre sideways, or the centre's menu
// and right buttons, uncover a pane by 220 points; the centre then settles at
// -220 (right pane open), 0 or +220 (left pane open). The pan type decides
// which panes may be uncovered.
//
// The container owns its centre. The panes are long-lived objects of their
// owner: the container shows and hides them but never deletes them (they are
// detached again when replaced or when the container goes away).
class RSwipeViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kPaneOffset = 220;      // how far the centre moves aside
    static constexpr int kSlideMs = 300;         // a new centre sliding into place
    static constexpr int kFirstWaitMs = 1500;    // menu shown at launch before the slide
    static constexpr int kSettleMs = 100;        // settling after a drag or a button
    static constexpr int kPanePrepareMs = 50;    // a pane fading in under a drag
    static constexpr int kPanStartDistance = 10; // movement before a press becomes a drag
    static constexpr int kShadowWidth = 8;

    // Values of _currentPotion.
    enum Position {
        PositionCentre = 0,
        PositionRightOpen = 1,
        PositionLeftOpen = 2
    };
    // Values of _panDirection.
    enum Direction {
        DirectionLeft = 0,
        DirectionRight = 1
    };

    explicit RSwipeViewController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);
    ~RSwipeViewController() override;

    ViewController *rootViewController() const { return m_root; }
    // Replaces the centre at once. The old centre is told it disappears and is
    // deleted; the position goes back to 0 with both panes closed.
    void setRootViewController(ViewController *rootViewController);
    // Replaces the centre and slides it to 0: mode 1 from +220 over the left
    // pane, mode 2 from -220 over the right pane, other modes from 0. With
    // first, the centre waits 1.5 s at its start before sliding. Touches are
    // ignored until the slide ends.
    void setRootViewController(ViewController *rootViewController, int mode);
    void setRootViewController(ViewController *rootViewController, int mode, bool first);

    ViewController *leftViewController() const { return m_left; }
    ViewController *rightViewController() const { return m_right; }
    void setLeftViewController(ViewController *leftViewController);
    void setRightViewController(ViewController *rightViewController);

    RSwipeViewControllerDelegate *delegate() const;
    void setDelegate(RSwipeViewControllerDelegate *delegate);

    PanType panType() const { return _panType; }
    void setPanType(PanType panType) { _panType = panType; }

    // The menu button: opens the left pane, or closes it when open.
    void showLeftViewController();
    // The right button: opens the right pane, or closes it when open.
    void showRightViewController();
    void showShadow(bool show);
    bool isShadowShown() const;

    int currentPosition() const { return _currentPotion; }
    int panDirection() const { return _panDirection; }
    bool showLeft() const { return m_showLeft; }
    bool showRight() const { return m_showRight; }
    int centreX() const;
    bool isIgnoringTouches() const { return m_ignoringTouches; }
    bool isSettling() const { return m_settle != nullptr; }
    bool isSliding() const { return m_slide != nullptr || m_firstWait.isActive(); }
    bool isPanning() const { return m_track.active && m_track.begun; }

Q_SIGNALS:
    // Emitted with the delegate call, as a settling starts. The widget is the
    // pane or centre that will be visible (null when that pane is absent).
    void willShowViewController(QWidget *viewController);
    // A settling has ended and the position and flags are updated.
    void settled();
    // A new centre has reached 0 and touches are accepted again.
    void slideFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class PanState {
        Began,
        Changed,
        Ended
    };

    void pan(PanState state, qreal translation, qreal velocity);
    void finishedAnimation();
    void completeSettle();
    void startSlide(int fromX);
    void completeSlide();
    void installRoot(ViewController *root);
    void stopMotion();

    void putBeneath(ViewController *pane, bool fade);
    void takeOut(ViewController *pane);
    void detach(ViewController *pane);
    void setPanesTouchable(bool touchable);
    void setCentreX(int x);
    void updateShadowGeometry();
    void tellDelegate(QWidget *willShow);
    void setIgnoringTouches(bool ignoring);

    // Drag recognition on the centre (mouse or one finger).
    bool handlePointer(QWidget *receiver, QEvent *event);
    void cancelPressIn(QWidget *target, bool touch);
    void closeOpenPane();
    void resetTrack();

    QPointer<ViewController> m_root;
    QPointer<ViewController> m_left;
    QPointer<ViewController> m_right;
    QPointer<QObject> m_delegateObject;
    RSwipeViewControllerDelegate *m_delegate = nullptr;
    bool m_delegateIsObject = false;

    PanType _panType = PanType::LeftOnly;
    int _currentPotion = PositionCentre;
    int _panDirection = DirectionLeft;
    bool m_showLeft = false;
    bool m_showRight = false;
    QPointF _startPoint;
    QPointF _middlePoint;
    QPointF _endPoint;
    float _transformTx = 0;
    bool _start = false;

    QWidget *m_shadow = nullptr;
    QVariantAnimation *m_settle = nullptr;
    int m_settleTarget = 0;
    int m_settleAfter = PositionCentre;
    QVariantAnimation *m_slide = nullptr;
    QTimer m_firstWait;
    int m_slideFrom = 0;
    bool m_ignoringTouches = false;

    struct Track
    {
        bool active = false;
        bool begun = false;
        bool rejected = false;
        bool touch = false;
        bool closesPane = false; // pressed on the centre while a pane was open
        QPointF pressGlobal;
        QPointF lastGlobal;
        QPointer<QWidget> target;
    };
    Track m_track;
    bool m_sendingCancel = false;
    // The same pointer event reaches the filter once per widget it passes on
    // its way up; remember the last one handled.
    int m_lastType = 0;
    quint64 m_lastTimestamp = 0;
    QPointF m_lastGlobal;
};
