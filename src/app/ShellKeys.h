#pragma once

#include <QObject>

class PhoneWindow;
class QKeyEvent;
class QWidget;
class RSwipeViewController;

// The window's keyboard: the keys no screen took reach the window, and these
// act on the shell as the taps would.
//   Escape    closes the topmost alert or action sheet (its cancel button),
//             else the open side pane, else goes back one screen;
//   Alt+Left  goes back one screen;
//   Enter     presses the focused button, or from a field the screen's one
//             primary button (the form's submit);
//   F6        moves the focus on to the next of menu, centre and right pane,
//             opening that pane (Shift+F6 goes the other way).
// Focus that arrives by keyboard carries the property keyFocus, which the
// style sheet draws as the focus ring; focus set by a tap does not, so a
// tapped button shows no ring.
class ShellKeys : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kKeyFocusProperty = "keyFocus";

    explicit ShellKeys(PhoneWindow *window);

    // The regions F6 moves between, in order.
    enum class Region {
        Menu,
        Centre,
        Right
    };
    Region focusRegion() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    bool closeTopLayer();
    bool closePane();
    bool back();
    bool submit();
    void moveFocus(bool forward);
    void focusRegion(Region region);
    RSwipeViewController *container() const;
    void markKeyFocus(QWidget *widget, bool on);

    PhoneWindow *m_window;
};
