#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A spinning wheel of twelve spokes that shows work in progress. Hidden while
// stopped unless hidesWhenStopped is turned off.
class ActivityIndicatorView : public QWidget
{
    Q_OBJECT
public:
    enum class Style {
        Gray,
        White,
        WhiteLarge
    };

    static constexpr int kSpokes = 12;
    static constexpr int kStepMs = 80; // one spoke further
    static constexpr int kSmallSide = 20;
    static constexpr int kLargeSide = 37;

    explicit ActivityIndicatorView(Style style = Style::Gray, QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }
    void setHidesWhenStopped(bool hides);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    QColor m_color;
    int m_side;
    int m_step = 0;
    bool m_hidesWhenStopped = true;
};
