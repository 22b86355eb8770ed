#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The one phone window: 320 x 480 points with a 20-point status strip showing
// the time of day; the content (the container or the waiting view) fills
// (0, 20, 320, 460).
class PhoneWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;
    static constexpr int kStatusHeight = 20;

    explicit PhoneWindow(QWidget *parent = nullptr);

    // Makes the widget the window's root, placed in the content area.
    void setRootViewController(QWidget *root);
    QWidget *rootViewController() const { return m_root; }
    QRect contentRect() const { return QRect(0, kStatusHeight, kWidth, kHeight - kStatusHeight); }

    // Touches (mouse and touch input) are ignored while this is false.
    void setUserInteractionEnabled(bool on);
    bool userInteractionEnabled() const { return m_interaction; }

Q_SIGNALS:
    // The window was minimised, or came back from it.
    void minimizedChanged(bool minimized);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateClock();

    QLabel *m_status = nullptr;
    QPointer<QWidget> m_root;
    QTimer m_clock;
    bool m_interaction = true;
    bool m_minimized = false;
};
