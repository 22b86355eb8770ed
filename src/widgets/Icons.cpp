/*
 * Draws the four line icons with QPainter on a 24-unit grid scaled into a centred square, then
 * renders them. paint does all the drawing, pixmap sizes a transparent pixmap in device pixels and
 * paints into it, and icon collects pixmaps for ratios 1, 2 and 3 into one QIcon.
 */
#include "widgets/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

void Icons::paint(QPainter *painter, Kind kind, const QRectF &rect, const QColor &color)
{
    const qreal side = qMin(rect.width(), rect.height());
    // The square is centred in rect, so a 40x20 rect gets a 20x20 box whose left edge is at x 10.
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // All shapes are laid out on a 24-unit grid.
    const qreal u = side / 24.0;
    // Maps grid units to painter coordinates: in a 22-pixel box u is about 0.92, and grid point
    // (12, 12) is the box centre.
    auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * u, box.top() + y * u); };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The stroke is two grid units wide but at least one pixel: at size 12 (u = 0.5) it is exactly
    // 1, and at size 8 it would be 0.67, so it is raised to 1.
    QPen pen(color, qMax<qreal>(1.0, 2.0 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);

    switch (kind) {
    case Kind::Menu:
        for (qreal y : {6.0, 12.0, 18.0})
            painter->drawLine(at(4, y), at(20, y));
        break;
    case Kind::RightPane:
        for (qreal y : {6.0, 12.0, 18.0}) {
            painter->drawLine(at(9, y), at(20, y));
            // The bullet is filled with no pen; save and restore keep that from reaching the next
            // bar's stroke.
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
            painter->drawEllipse(at(5, y), 1.6 * u, 1.6 * u);
            painter->restore();
        }
        break;
    case Kind::BackArrow: {
        QPainterPath path;
        path.moveTo(at(15, 4));
        path.lineTo(at(7, 12));
        path.lineTo(at(15, 20));
        // pen is a local copy, so the wider arrow stroke takes effect only once it is set on the
        // painter again.
        pen.setWidthF(qMax<qreal>(1.0, 2.4 * u));
        painter->setPen(pen);
        painter->drawPath(path);
        break;
    }
    case Kind::Chevron: {
        QPainterPath path;
        path.moveTo(at(9, 5));
        path.lineTo(at(16, 12));
        path.lineTo(at(9, 19));
        pen.setWidthF(qMax<qreal>(1.2, 2.6 * u));
        painter->setPen(pen);
        painter->drawPath(path);
        break;
    }
    }
    painter->restore();
}

QPixmap Icons::pixmap(Kind kind, int size, const QColor &color, qreal devicePixelRatio)
{
    // Size 22 at ratio 2 gives 44 pixels; the minimum of 1 keeps a zero or negative size from
    // giving an empty pixmap.
    const int px = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        paint(&p, kind, QRectF(0, 0, px, px), color);
    }
    // paint drew in raw pixels; the ratio set afterwards makes the 44-pixel pixmap draw at 22
    // points.
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QIcon Icons::icon(Kind kind, const QColor &color, int size)
{
    QIcon result;
    for (qreal dpr : {1.0, 2.0, 3.0})
        result.addPixmap(pixmap(kind, size, color, dpr));
    return result;
}
