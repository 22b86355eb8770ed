/*
 * Paints a fixed 64 by 64 status mark. It draws a pale filled circle, a 3-wide ring inset 6
 * further, and a kind-specific stroke inside the ring: a tick, clock hands or a cross. Red, green
 * and the brand colour tell the three kinds apart. The badge ignores mouse events.
 */
#include "membership/VIPStatusBadge.h"

#include "widgets/Palette.h"

#include <QPainter>
#include <QPainterPath>

VIPStatusBadge::VIPStatusBadge(Kind kind, QWidget *parent)
    : QWidget(parent),
      m_kind(kind)
{
    setObjectName(QStringLiteral("VIPStatusBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(kSide, kSide);
}

void VIPStatusBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_kind == Kind::Rejected ? QColor(0xC8, 0x4B, 0x3C)
        : m_kind == Kind::Submitted                ? QColor(0x2E, 0x8B, 0x57)
                                                   : Palette::kBrand;
    // Inset by 2, so the antialiased edge is not clipped at the widget's border.
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    QColor ground = colour;
    // The colour at alpha 28 of 255 gives a faint fill behind the ring.
    ground.setAlpha(28);
    p.setBrush(ground);
    p.drawEllipse(circle);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle.adjusted(6, 6, -6, -6));
    const QPointF c = circle.center();
    QPainterPath mark;
    switch (m_kind) {
    case Kind::Submitted:
        mark.moveTo(c + QPointF(-11, 1));
        mark.lineTo(c + QPointF(-3, 9));
        mark.lineTo(c + QPointF(12, -8));
        break;
    case Kind::UnderReview:
        // The clock hands run from 13 above the centre down to the centre, then out to (9, 6).
        mark.moveTo(c + QPointF(0, -13));
        mark.lineTo(c);
        mark.lineTo(c + QPointF(9, 6));
        break;
    case Kind::Rejected:
        mark.moveTo(c + QPointF(-9, -9));
        mark.lineTo(c + QPointF(9, 9));
        // moveTo starts a second, separate stroke, so the two diagonals are not joined.
        mark.moveTo(c + QPointF(9, -9));
        mark.lineTo(c + QPointF(-9, 9));
        break;
    }
    p.drawPath(mark);
}
