/*
 * Paints the membership card as one picture in a fixed 380 by 240 landscape frame, scaled to the
 * widget. A turned card is rotated a quarter turn clockwise. The rounded face carries a gradient,
 * a clipped arc and a gold stripe, a chip, a "VIP" emblem and up to four optional text lines.
 * Every setter stores its text and schedules a repaint; paintCard skips any line whose text is
 * empty. cardNameRect and shownCardName measure with the same bold font and cap that paintCard
 * uses, so both describe the name exactly as it is drawn.
 */
#include "membership/VIPCardView.h"

#include "platform/AppFont.h"
#include "widgets/Palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kMargin = 24;
constexpr qreal kRadius = 14;
constexpr int kVantaPx = 16;
constexpr int kNumberPx = 19;
constexpr int kValidPx = 13;
const QColor kGold(0xE2, 0xC2, 0x7A);
const QColor kGoldDark(0xB8, 0x93, 0x4A);
const QColor kCardText(0xFF, 0xFF, 0xFF);
const QColor kCardSoftText(0xD6, 0xE2, 0xF2);

QFont cardFont(int px, bool bold = false)
{
    QFont font = AppFont::systemFont(px);
    font.setBold(bold);
    return font;
}

} // namespace

VIPCardView::VIPCardView(bool turned, QWidget *parent)
    : QWidget(parent),
      m_turned(turned)
{
    setObjectName(QStringLiteral("VIPCardView"));
    // The card is only a picture: taps pass through to the screen beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The starting size follows the orientation, so a card that is never laid out still has the
    // right shape.
    resize(sizeHint());
}

QSize VIPCardView::sizeHint() const
{
    // Turned, the width and height swap: 240 wide, 380 tall.
    return m_turned ? QSize(kCardHeight, kCardWidth) : QSize(kCardWidth, kCardHeight);
}

void VIPCardView::setCardName(const QString &text)
{
    m_cardName = text;
    update();
}

void VIPCardView::setVantaName(const QString &text)
{
    m_vantaName = text;
    update();
}

void VIPCardView::setValidText(const QString &text)
{
    m_validText = text;
    update();
}

void VIPCardView::setNumberText(const QString &text)
{
    m_numberText = text;
    update();
}

QRectF VIPCardView::cardNameRect() const
{
    const QFontMetricsF metrics(cardFont(kCardNamePx, true));
    // A short name gets a rect only as wide as its text; a long one is capped at 230 and elided by
    // shownCardName.
    const qreal width = qMin<qreal>(metrics.horizontalAdvance(m_cardName), kCardNameMaxWidth);
    return QRectF(kMargin, kMargin, width, metrics.height());
}

QString VIPCardView::shownCardName() const
{
    const QFontMetricsF metrics(cardFont(kCardNamePx, true));
    return metrics.elidedText(m_cardName, Qt::ElideRight, kCardNameMaxWidth);
}

void VIPCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // After translate(width, 0) and rotate(90), a card point (x, y) lands at (width − y, x). The
    // card's x runs down the widget, so x scales by the height, and y scales by the width. At the
    // hinted 240 by 380 size, both factors are 1.
    if (m_turned) {
        // A quarter turn clockwise: the card's top edge lies on the right.
        p.translate(width(), 0);
        p.rotate(90);
        p.scale(height() / qreal(kCardWidth), width() / qreal(kCardHeight));
    } else {
        // Flat, each axis scales on its own, so a widget with a different shape from the hint
        // stretches the card.
        p.scale(width() / qreal(kCardWidth), height() / qreal(kCardHeight));
    }
    paintCard(p);
}

void VIPCardView::paintCard(QPainter &p) const
{
    // Inset by half a unit on each side, so the antialiased rounded edge stays inside the frame.
    const QRectF card(0.5, 0.5, kCardWidth - 1, kCardHeight - 1);
    QLinearGradient face(card.topLeft(), card.bottomRight());
    face.setColorAt(0, Palette::kBrand.lighter(125));
    face.setColorAt(1, Palette::kBrandDark.darker(120));
    QPainterPath outline;
    outline.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(outline, face);

    // A soft arc across the face and a gold stripe along the foot.
    p.save();
    // Both the arc and the stripe are clipped to the rounded outline, so they follow the corners.
    p.setClipPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    // The circle's centre is off the face, past the top-right corner, and its radius is 216; only
    // a faint sweep of it shows.
    p.drawEllipse(QPointF(kCardWidth * 0.95, -kCardHeight * 0.15), kCardHeight * 0.9, kCardHeight * 0.9);
    p.setBrush(kGold);
    // A 10-unit band along the bottom edge.
    p.drawRect(QRectF(0, kCardHeight - 10, kCardWidth, 10));
    p.restore();

    // The chip.
    const QRectF chip(kMargin, 72, 46, 34);
    QLinearGradient gold(chip.topLeft(), chip.bottomRight());
    gold.setColorAt(0, kGold);
    gold.setColorAt(1, kGoldDark);
    p.setPen(QPen(kGoldDark, 1));
    p.setBrush(gold);
    p.drawRoundedRect(chip, 6, 6);
    // The two lines cross at the chip's centre and split it into quarters.
    p.drawLine(QPointF(chip.left(), chip.center().y()), QPointF(chip.right(), chip.center().y()));
    p.drawLine(QPointF(chip.center().x(), chip.top()), QPointF(chip.center().x(), chip.bottom()));

    // The "VIP" emblem in the upper right corner.
    const QRectF emblem(kCardWidth - kMargin - 64, kMargin - 2, 64, 30);
    p.setPen(QPen(kGold, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(emblem, 15, 15);
    p.setFont(cardFont(15, true));
    p.setPen(kGold);
    p.drawText(emblem, Qt::AlignCenter, QStringLiteral("VIP"));

    if (!m_cardName.isEmpty()) {
        p.setFont(cardFont(kCardNamePx, true));
        p.setPen(kCardText);
        p.drawText(cardNameRect(), Qt::AlignLeft | Qt::AlignVCenter, shownCardName());
    }
    // 380 − 2 × 24 = 332 units for a text line.
    const qreal textWidth = kCardWidth - 2 * kMargin;
    if (!m_vantaName.isEmpty()) {
        const QFont font = cardFont(kVantaPx);
        p.setFont(font);
        p.setPen(kCardSoftText);
        // The name starts 14 units right of the chip, so it gets 332 − 46 − 14 = 272 units, and it
        // is elided to that same width.
        p.drawText(QRectF(chip.right() + 14, chip.top(), textWidth - chip.width() - 14, chip.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(m_vantaName, Qt::ElideRight, textWidth - chip.width() - 14));
    }
    if (!m_numberText.isEmpty()) {
        QFont font = cardFont(kNumberPx, true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        p.setFont(font);
        p.setPen(kCardText);
        // The number sits at y 136 and the validity at y 178. Both lines are fixed rows under the
        // chip, whatever other lines are shown.
        p.drawText(QRectF(kMargin, 136, textWidth, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(m_numberText, Qt::ElideRight, textWidth));
    }
    if (!m_validText.isEmpty()) {
        const QFont font = cardFont(kValidPx);
        p.setFont(font);
        p.setPen(kCardSoftText);
        p.drawText(QRectF(kMargin, 178, textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(m_validText, Qt::ElideRight, textWidth));
    }
}
