/*
 * Draws an on-screen keyboard and turns taps on its keys into key events sent to m_target.
 * layoutKeys rebuilds m_keys (rect, action, label) from the mode, the shift state and the width,
 * and paintEvent draws that list. A press marks the key under the point, and a release on that
 * same key runs pressKey. pressKey sends a press and release pair, or it toggles shift or mode and
 * lays the keys out again. Each relayout resets the pressed key, since key indices change.
 */
#include "widgets/SoftKeyboardView.h"

#include "platform/AppFont.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Pixel metrics: letter rows of kKeyHeight spaced by kRowGap, and number pad keys of
// kPadKeyHeight.
constexpr qreal kKeyGap = 6;
constexpr qreal kRowTop = 10;
constexpr qreal kKeyHeight = 40;
constexpr qreal kRowGap = 12;
constexpr qreal kPadKeyHeight = 46;
constexpr qreal kPadGap = 6;
const QColor kBoard(0xD2, 0xD5, 0xDB);
const QColor kKey(0xFF, 0xFF, 0xFF);
const QColor kFunctionKey(0xAD, 0xB3, 0xBC);
const QColor kPressedKey(0x9A, 0xA0, 0xA8);
const QColor kKeyText(0x22, 0x22, 0x22);
const QColor kKeyShadow(0x88, 0x8B, 0x90);

const QString kShiftLabel = QStringLiteral("⇧");
const QString kDeleteLabel = QStringLiteral("⌫");
const QString kSpaceLabel = QStringLiteral("空格");
const QString kReturnLabel = QStringLiteral("换行");
const QString kDoneLabel = QStringLiteral("完成");
const QString kSignsLabel = QStringLiteral("123");
const QString kLettersLabel = QStringLiteral("ABC");

// Any key other than a typed character or space gets the darker function-key fill.
bool isFunctionKey(SoftKeyboardView::Action action)
{
    return action != SoftKeyboardView::Action::Type && action != SoftKeyboardView::Action::Space;
}

// Shift: an outlined arrow pointing up, filled while shift is on.
void paintShift(QPainter &p, const QRectF &r, bool on)
{
    // The tip is 9 pixels above centre, the 18-pixel-wide head sits at centre + 1, and an
    // 8-pixel-wide stem runs down to centre + 8.
    const QPointF c = r.center();
    QPainterPath arrow;
    arrow.moveTo(c.x(), c.y() - 9);
    arrow.lineTo(c.x() + 9, c.y() + 1);
    arrow.lineTo(c.x() + 4, c.y() + 1);
    arrow.lineTo(c.x() + 4, c.y() + 8);
    arrow.lineTo(c.x() - 4, c.y() + 8);
    arrow.lineTo(c.x() - 4, c.y() + 1);
    arrow.lineTo(c.x() - 9, c.y() + 1);
    arrow.closeSubpath();
    p.setPen(QPen(kKeyText, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(on ? kKeyText : Qt::transparent);
    p.drawPath(arrow);
}

// Delete: a key cap pointing left with a cross in it.
void paintDelete(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    QPainterPath cap;
    // The point sits at centre - 12 and the body is 14 pixels tall; the cross is centred at centre
    // + 2.5.
    cap.moveTo(c.x() - 12, c.y());
    cap.lineTo(c.x() - 5, c.y() - 7);
    cap.lineTo(c.x() + 11, c.y() - 7);
    cap.lineTo(c.x() + 11, c.y() + 7);
    cap.lineTo(c.x() - 5, c.y() + 7);
    cap.closeSubpath();
    p.setPen(QPen(kKeyText, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cap);
    p.drawLine(QPointF(c.x() - 1, c.y() - 3.5), QPointF(c.x() + 6, c.y() + 3.5));
    p.drawLine(QPointF(c.x() + 6, c.y() - 3.5), QPointF(c.x() - 1, c.y() + 3.5));
}
} // namespace

SoftKeyboardView::SoftKeyboardView(Mode mode, QWidget *parent)
    : QWidget(parent),
      m_mode(mode)
{
    setObjectName(QStringLiteral("SoftKeyboardView"));
    // A tap on a key must leave the focus where the typing goes.
    setFocusPolicy(Qt::NoFocus);
    // This first layout uses the current width; resizeEvent lays the keys out again.
    layoutKeys();
}

void SoftKeyboardView::setMode(Mode mode)
{
    // Setting the same mode keeps shift. A new mode clears shift, so letters come back lower-case.
    if (m_mode == mode)
        return;
    m_mode = mode;
    m_shifted = false;
    layoutKeys();
    update();
}

int SoftKeyboardView::keyIndex(const QString &label) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        // Labels compare case-sensitively, so "Q" is found only while shifted.
        if (m_keys.at(i).label == label)
            return i;
    }
    return -1;
}

void SoftKeyboardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutKeys();
}

void SoftKeyboardView::layoutKeys()
{
    m_keys.clear();
    // A relayout during a press cancels that press.
    m_pressedKey = -1;
    switch (m_mode) {
    case Mode::Letters: {
        QStringList rows{QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl"), QStringLiteral("zxcvbnm")};
        if (m_shifted) {
            for (QString &row : rows)
                row = row.toUpper();
        }
        layoutLetterRows(rows, kSignsLabel, true);
        break;
    }
    case Mode::Signs:
        layoutLetterRows({QStringLiteral("1234567890"), QStringLiteral("-/:;()¥&@\""), QStringLiteral(".,?!'")},
                         kLettersLabel, false);
        break;
    case Mode::NumberPad: layoutNumberPad(); break;
    }
}

void SoftKeyboardView::layoutLetterRows(const QStringList &rows, const QString &switchLabel, bool withShift)
{
    const qreal w = width();
    // Ten keys and eleven gaps fill the width: 375 gives (375 - 66) / 10 = 30.9.
    const qreal keyWidth = (w - kKeyGap * 11) / 10.0;
    for (int r = 0; r < rows.size(); ++r) {
        const QString &keys = rows.at(r);
        const qreal rowWidth = keys.size() * keyWidth + (keys.size() - 1) * kKeyGap;
        // Shorter rows are centred: 9 keys take 326.1, so left is 24.45.
        const qreal left = (w - rowWidth) / 2;
        const qreal top = kRowTop + r * (kKeyHeight + kRowGap);
        for (int i = 0; i < keys.size(); ++i)
            m_keys.append(
                {QRectF(left + i * (keyWidth + kKeyGap), top, keyWidth, kKeyHeight), Action::Type, keys.mid(i, 1)});
        if (r == rows.size() - 1) {
            // The side keys span from one gap to one gap before the row. Seven letters give left
            // 61.35 and side 49.35.
            const qreal side = left - 2 * kKeyGap;
            if (withShift)
                m_keys.append({QRectF(kKeyGap, top, side, kKeyHeight), Action::Shift, kShiftLabel});
            m_keys.append({QRectF(w - kKeyGap - side, top, side, kKeyHeight), Action::Delete, kDeleteLabel});
        }
    }
    // The fourth row has switch and return keys two keys wide; space fills the middle.
    const qreal top = kRowTop + 3 * (kKeyHeight + kRowGap);
    const qreal side = 2 * keyWidth + kKeyGap;
    m_keys.append({QRectF(kKeyGap, top, side, kKeyHeight), Action::SwitchMode, switchLabel});
    m_keys.append(
        {QRectF(2 * kKeyGap + side, top, w - 4 * kKeyGap - 2 * side, kKeyHeight), Action::Space, kSpaceLabel});
    m_keys.append({QRectF(w - kKeyGap - side, top, side, kKeyHeight), Action::Return, kReturnLabel});
}

void SoftKeyboardView::layoutNumberPad()
{
    // A 3 by 4 grid, with Done, 0 and delete on the bottom row.
    const QStringList labels{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                             QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                             QStringLiteral("9"), kDoneLabel,          QStringLiteral("0"), kDeleteLabel};
    const qreal keyWidth = (width() - 4 * kPadGap) / 3.0;
    for (int i = 0; i < labels.size(); ++i) {
        // i % 3 picks the column and i / 3 picks the row.
        const QRectF rect(kPadGap + (i % 3) * (keyWidth + kPadGap), kPadGap + (i / 3) * (kPadKeyHeight + kPadGap),
                          keyWidth, kPadKeyHeight);
        const QString &label = labels.at(i);
        const Action action = label == kDoneLabel ? Action::Return
            : label == kDeleteLabel               ? Action::Delete
                                                  : Action::Type;
        m_keys.append({rect, action, label});
    }
}

void SoftKeyboardView::pressKey(int index)
{
    if (index < 0 || index >= m_keys.size())
        return;
    // A copy, so the key stays intact even if handling the event lays out m_keys again.
    const Key key = m_keys.at(index);
    switch (key.action) {
    case Action::Type:
        // Key_unknown carries the character only in the event's text.
        sendKey(Qt::Key_unknown, key.label);
        if (m_shifted) {
            // Shift holds for one letter, as on the phone.
            m_shifted = false;
            layoutKeys();
        }
        break;
    case Action::Shift:
        m_shifted = !m_shifted;
        layoutKeys();
        break;
    case Action::Delete: sendKey(Qt::Key_Backspace, QString()); break;
    // Only the Letters and Signs layouts have a switch key, and it flips between them.
    case Action::SwitchMode: setMode(m_mode == Mode::Letters ? Mode::Signs : Mode::Letters); break;
    case Action::Space: sendKey(Qt::Key_Space, QStringLiteral(" ")); break;
    case Action::Return: sendKey(Qt::Key_Return, QStringLiteral("\r")); break;
    }
    update();
}

void SoftKeyboardView::sendKey(int key, const QString &text)
{
    // The QPointer becomes null if the target is destroyed while an event is handled.
    QPointer<QWidget> target = m_target;
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    // The key may have ended the editing and taken the field away.
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void SoftKeyboardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBoard);
    for (int i = 0; i < m_keys.size(); ++i) {
        const Key &key = m_keys.at(i);
        // The pressed colour wins over the function-key colour.
        const QColor fill = i == m_pressedKey ? kPressedKey : isFunctionKey(key.action) ? kFunctionKey : kKey;
        p.setPen(Qt::NoPen);
        p.setBrush(kKeyShadow);
        // The shadow is the key shape moved down by 1 pixel and painted first.
        p.drawRoundedRect(key.rect.translated(0, 1), 5, 5);
        p.setBrush(fill);
        p.drawRoundedRect(key.rect, 5, 5);
        if (key.action == Action::Shift) {
            paintShift(p, key.rect, m_shifted);
        } else if (key.action == Action::Delete) {
            paintDelete(p, key.rect);
        } else {
            // Multi-character labels such as 空格 get 15; single characters get 22 on the number pad
            // and 18 elsewhere.
            const bool word = key.label.size() > 1;
            p.setFont(AppFont::systemFont(word ? 15 : (m_mode == Mode::NumberPad ? 22 : 18)));
            p.setPen(kKeyText);
            p.drawText(key.rect, Qt::AlignCenter, key.label);
        }
    }
}

void SoftKeyboardView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressedKey = -1;
    for (int i = 0; i < m_keys.size(); ++i) {
        // The last key containing the point wins; a point in a gap leaves -1.
        if (m_keys.at(i).rect.contains(event->position()))
            m_pressedKey = i;
    }
    update();
}

void SoftKeyboardView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int pressed = m_pressedKey;
    m_pressedKey = -1;
    // The key acts only if the release lands inside the key that was pressed; sliding off cancels
    // it.
    if (pressed >= 0 && pressed < m_keys.size() && m_keys.at(pressed).rect.contains(event->position()))
        pressKey(pressed);
    update();
}
