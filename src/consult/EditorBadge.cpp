/*
 * Paints the editor badge on demand into a transparent pixmap: a rounded square in the brand
 * colour, then a white pen outline and a short white stroke below it.
 */
#include "consult/EditorBadge.h"

#include "widgets/Palette.h"

#include <QPainter>
#include <QPainterPath>

QPixmap EditorBadge::pixmap(qreal devicePixelRatio)
{
    // Pixels scale with the ratio while drawing stays in 16 logical units, so ratio 2 gives a
    // 32×32 pixmap.
    QPixmap pm(QSize(kSide, kSide) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::kBrand);
    p.drawRoundedRect(QRectF(0.5, 0.5, kSide - 1, kSide - 1), 3.5, 3.5);
    // A pen lying from the lower left to the upper right.
    QPainterPath pen;
    pen.moveTo(4.0, 12.0);
    pen.lineTo(4.6, 9.6);
    pen.lineTo(10.4, 3.8);
    pen.lineTo(12.2, 5.6);
    pen.lineTo(6.4, 11.4);
    pen.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(pen);
    p.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.0, 12.2), QPointF(12.2, 12.2));
    return pm;
}
