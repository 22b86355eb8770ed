#pragma once

#include <QWidget>

class QTimer;

// The launch picture with a spinner, shown over the content area while the
// application starts. The spinner turns from creation until stop().
class WaitingView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 37;
    static constexpr int kSpinnerSteps = 12;
    static constexpr int kSpinnerStepMs = 83; // one turn per second
    static constexpr QPoint kSpinnerCenter{160, 230};

    explicit WaitingView(QWidget *parent = nullptr);
    explicit WaitingView(const QRect &frame, QWidget *parent = nullptr);
    ~WaitingView() override;

    // Stops the spinner and hides it.
    void stop();
    bool isSpinning() const;
    QWidget *refreshSpinner() const { return _refreshSpinner; }

    static QRect defaultFrame() { return QRect(0, 20, 320, 460); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_refreshSpinner = nullptr;
    QTimer *m_spinTimer = nullptr;
};
