/*
 * Paints a static keyboard picture in the widget's width: three letter rows centred on ten-key
 * widths, blank function keys beside the third row, and a bottom row with a wide key between two
 * function keys. Presses and releases are accepted and do nothing else, so they go no further than
 * this panel.
 */
#include "consult/SoftKeyboardView.h"

#include "util/CommUtils.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kKeyGap = 6;
constexpr int kRowTop = 10;
constexpr int kKeyHeight = 40;
constexpr int kRowGap = 12;
const QColor kBoard(0xD2, 0xD5, 0xDB);
const QColor kKey(0xFF, 0xFF, 0xFF);
const QColor kFunctionKey(0xAD, 0xB3, 0xBC);
const QColor kKeyText(0x22, 0x22, 0x22);
const QColor kKeyShadow(0x88, 0x8B, 0x90);
} // namespace

SoftKeyboardView::SoftKeyboardView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SoftKeyboardView"));
}

void SoftKeyboardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBoard);
    p.setFont(CommUtils::systemFont(18));

    // Draws one key: a shadow copy shifted 1 down, the key face over it, then the centred label if
    // there is one.
    auto key = [&p](const QRectF &r, const QColor &fill, const QString &label) {
        p.setPen(Qt::NoPen);
        p.setBrush(kKeyShadow);
        p.drawRoundedRect(r.translated(0, 1), 5, 5);
        p.setBrush(fill);
        p.drawRoundedRect(r, 5, 5);
        if (!label.isEmpty()) {
            p.setPen(kKeyText);
            p.drawText(r, Qt::AlignCenter, label);
        }
    };

    const qreal w = width();
    const QStringList rows{QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"), QStringLiteral("ZXCVBNM")};
    // Ten keys and eleven gaps fill the width; e.g. width 320 gives (320 − 66) / 10 = 25.4 per
    // key.
    const qreal keyWidth = (w - kKeyGap * 11) / 10.0;
    for (int r = 0; r < rows.size(); ++r) {
        const QString &letters = rows.at(r);
        const qreal rowWidth = letters.size() * keyWidth + (letters.size() - 1) * kKeyGap;
        // Shorter rows are centred: at width 320 the nine-key row spans 9 × 25.4 + 8 × 6 = 276.6,
        // so left = 21.7.
        const qreal left = (w - rowWidth) / 2;
        const qreal top = kRowTop + r * (kKeyHeight + kRowGap);
        for (int i = 0; i < letters.size(); ++i)
            key(QRectF(left + i * (keyWidth + kKeyGap), top, keyWidth, kKeyHeight), kKey, letters.mid(i, 1));
        if (r == 2) {
            // The two function keys fill the margins beside the seven-letter row, with one gap
            // between each and the letters.
            const qreal side = left - 2 * kKeyGap;
            key(QRectF(kKeyGap, top, side, kKeyHeight), kFunctionKey, QString());
            key(QRectF(w - kKeyGap - side, top, side, kKeyHeight), kFunctionKey, QString());
        }
    }
    const qreal top = kRowTop + 3 * (kKeyHeight + kRowGap);
    const qreal side = 2 * keyWidth + kKeyGap;
    key(QRectF(kKeyGap, top, side, kKeyHeight), kFunctionKey, QString());
    // The middle key spans the space between the two side keys, with one gap on either side.
    key(QRectF(2 * kKeyGap + side, top, w - 4 * kKeyGap - 2 * side, kKeyHeight), kKey, QString());
    key(QRectF(w - kKeyGap - side, top, side, kKeyHeight), kFunctionKey, QString());
}

void SoftKeyboardView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void SoftKeyboardView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
