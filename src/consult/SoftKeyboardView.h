#pragma once

#include <QWidget>

// What stands for the phone's keyboard while the input bar is being edited:
// a keyboard-sized panel at the foot of the screen. Typing goes through the
// computer's keyboard; the panel only takes the place the phone's keyboard
// would take, and touches on it do not count as touches outside the input.
class SoftKeyboardView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 216;

    explicit SoftKeyboardView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
