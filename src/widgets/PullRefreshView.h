#pragma once

#include <QWidget>

class ActivityIndicatorView;
class QLabel;
class QVariantAnimation;

// The header a paged list shows while it is pulled past one of its ends: an
// arrow, a status line, a spinner and the time of the last update. It only
// shows states; PullRefreshController decides them.
class PullRefreshView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static constexpr int kArrowTurnMs = 180;

    enum class Direction {
        Down,
        Up
    }; // pulled down past the top / up past the end
    enum class State {
        Normal,
        Pulling,
        Loading
    };

    explicit PullRefreshView(QWidget *parent = nullptr);
    ~PullRefreshView() override;

    // Status text and arrow for a state. Normal: "向下拖拽刷新" / "上拉显示更多",
    // arrow plain; Pulling: "松开即可刷新" / "松开显示更多", arrow turned;
    // Loading: "载入中...", arrow hidden, spinner running.
    void setState(Direction direction, State state);
    Direction direction() const { return m_direction; }
    State state() const { return m_state; }

    // "上次更新: yyyy-MM-dd HH:mm:ss" with the given local time.
    void setLastUpdated(const QDateTime &when);

    // Pieces, for the look and for tests.
    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *lastUpdatedLabel() const { return m_lastUpdatedLabel; }
    ActivityIndicatorView *activityView() const { return m_spinner; }
    bool isArrowVisible() const;
    bool isArrowTurned() const { return m_arrowTurned; }

    static QString statusText(Direction direction, State state);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Arrow;
    void turnArrow(bool turned);

    Direction m_direction = Direction::Down;
    State m_state = State::Normal;
    bool m_arrowTurned = false;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_lastUpdatedLabel = nullptr;
    Arrow *m_arrow = nullptr;
    ActivityIndicatorView *m_spinner = nullptr;
    QVariantAnimation *m_turn = nullptr;
};
