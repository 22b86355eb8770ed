/*
 * Draws the map's pictures with QPainter. pin paints a round head with a pointed tip and a white
 * dot. Pins are cached for the life of the program, keyed by RGBA, so each colour is drawn once.
 * button draws line icons on a 24-unit grid scaled to the asked size; they are not cached.
 * mapButtonIcon is the white 44-pixel map button.
 */
#include "stores/MapIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

const QPixmap &MapIcons::pin(const QColor &colour)
{
    // Keyed by rgba(), so colours equal in RGBA share one pin.
    static QHash<QRgb, QPixmap> cache;
    auto it = cache.find(colour.rgba());
    if (it != cache.end())
        return *it;
    QPixmap pixmap(kPinWidth, kPinHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // With a 22-pixel width the head radius is 9.5 and its centre sits at (11, 11). The 1.5 keeps
    // the 1.2-pixel outline inside the picture.
    const qreal r = kPinWidth / 2.0 - 1.5;
    const QPointF centre(kPinWidth / 2.0, r + 1.5);
    QPainterPath body;
    body.addEllipse(centre, r, r);
    QPainterPath tip;
    // The tip is a triangle from points on the lower sides of the head down to the bottom centre
    // (11, 31). United with the head, it forms one outlined shape.
    tip.moveTo(centre.x() - r * 0.62, centre.y() + r * 0.72);
    tip.lineTo(centre.x(), kPinHeight - 1);
    tip.lineTo(centre.x() + r * 0.62, centre.y() + r * 0.72);
    tip.closeSubpath();
    p.setPen(QPen(colour.darker(140), 1.2));
    p.setBrush(colour);
    p.drawPath(body.united(tip));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white dot is 0.38 of the head radius, about 3.6 pixels for the default size.
    p.drawEllipse(centre, r * 0.38, r * 0.38);
    p.end();
    // The returned reference points at the pixmap kept in the cache.
    return *cache.insert(colour.rgba(), pixmap);
}

QIcon MapIcons::mapButtonIcon()
{
    return QIcon(button(Button::Map, 44, Qt::white));
}

QPixmap MapIcons::button(Button kind, int size, const QColor &colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every shape below is written on a 24 by 24 grid. At size 44 the scale is about 1.83, and the
    // 1.8 pen scales with it.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Button::Map: {
        QPolygonF fold{{3, 6}, {9, 4}, {15, 6}, {21, 4}, {21, 18}, {15, 20}, {9, 18}, {3, 20}};
        p.drawPolygon(fold);
        p.drawLine(QPointF(9, 4), QPointF(9, 18));
        p.drawLine(QPointF(15, 6), QPointF(15, 20));
        break;
    }
    case Button::List:
        // Three rows 5 units apart, at y 7, 12 and 17, each a dot with a line beside it.
        for (int i = 0; i < 3; ++i) {
            p.drawPoint(QPointF(5, 7 + i * 5));
            p.drawLine(QPointF(9, 7 + i * 5), QPointF(20, 7 + i * 5));
        }
        break;
    case Button::MyPosition: {
        // Only this icon is filled, with the pen colour.
        QPolygonF arrow{{20, 4}, {4, 11}, {11.5, 12.5}, {13, 20}};
        p.setBrush(colour);
        p.drawPolygon(arrow);
        break;
    }
    case Button::Store:
        p.drawRect(QRectF(5, 10, 14, 10));
        p.drawLine(QPointF(3, 10), QPointF(6, 5));
        p.drawLine(QPointF(6, 5), QPointF(18, 5));
        p.drawLine(QPointF(18, 5), QPointF(21, 10));
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawRect(QRectF(10, 14, 4, 6));
        break;
    case Button::Directions: {
        QPainterPath path;
        path.moveTo(7, 20);
        path.lineTo(7, 12);
        path.quadTo(7, 9, 10, 9);
        path.lineTo(18, 9);
        p.drawPath(path);
        p.drawLine(QPointF(15, 6), QPointF(18, 9));
        p.drawLine(QPointF(15, 12), QPointF(18, 9));
        break;
    }
    }
    p.end();
    return pixmap;
}
