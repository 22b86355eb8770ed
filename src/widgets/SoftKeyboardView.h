#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

// The phone's keyboard, drawn at the foot of a screen while a field is being
// edited. Every key is labelled and a tap types into the target field (the
// field being edited), as the phone's keyboard would; the computer's keyboard
// types too. Touches on the panel never count as touches outside the field.
//
// Letters: shift (the next letter upper case), delete, "123" to the digits
// and signs, space and return. The number pad: digits, delete and "完成",
// which sends Return (the field then ends its editing).
class SoftKeyboardView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 216;

    enum class Mode {
        Letters,
        Signs,
        NumberPad
    };
    enum class Action {
        Type,
        Shift,
        Delete,
        SwitchMode,
        Space,
        Return
    };

    struct Key
    {
        QRectF rect;
        Action action = Action::Type;
        QString label; // what the key shows (shift and delete show it as a drawing)
    };

    explicit SoftKeyboardView(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool isShifted() const { return m_shifted; }

    // Where the keys type (not owned).
    QWidget *target() const { return m_target; }
    void setTarget(QWidget *target) { m_target = target; }

    const QList<Key> &keys() const { return m_keys; }
    // The key showing that label, or -1.
    int keyIndex(const QString &label) const;
    // What a tap on key i does.
    void pressKey(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutKeys();
    void layoutLetterRows(const QStringList &rows, const QString &switchLabel, bool withShift);
    void layoutNumberPad();
    void sendKey(int key, const QString &text);

    Mode m_mode;
    bool m_shifted = false;
    QPointer<QWidget> m_target;
    QList<Key> m_keys;
    int m_pressedKey = -1;
};
