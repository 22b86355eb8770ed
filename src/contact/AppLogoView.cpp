/*
 * Paints the app icon on every paint event and loads no image. The fixed 72 by 72 widget gets a
 * rounded tile with a vertical brand gradient, then white strokes for a car outline with two
 * wheels, then a translucent arc above.
 */
#include "contact/AppLogoView.h"

#include "widgets/Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

AppLogoView::AppLogoView(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kSide, kSide);
}

void AppLogoView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The tile is inset by one pixel on each side so its antialiased edge is not cut off at the
    // widget's border.
    const QRectF tile(1, 1, kSide - 2, kSide - 2);
    QLinearGradient ground(tile.topLeft(), tile.bottomLeft());
    ground.setColorAt(0, Palette::kBrand.lighter(125));
    ground.setColorAt(1, Palette::kBrandDark);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(tile, 16, 16);

    // A car's side line under an arc of light.
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(14, 46);
    body.lineTo(14, 40);
    body.cubicTo(16, 36, 20, 35, 24, 34);
    body.lineTo(30, 27);
    body.cubicTo(33, 24, 40, 24, 44, 26);
    body.lineTo(52, 33);
    body.cubicTo(56, 34, 58, 36, 58, 40);
    body.lineTo(58, 46);
    p.drawPath(body);
    p.drawLine(QPointF(26, 46), QPointF(46, 46));
    p.drawEllipse(QPointF(21, 47), 4.5, 4.5);
    p.drawEllipse(QPointF(51, 47), 4.5, 4.5);
    QColor arc = Qt::white;
    arc.setAlphaF(0.55);
    p.setPen(QPen(arc, 2, Qt::SolidLine, Qt::RoundCap));
    // QPainter angles are in sixteenths of a degree. This arc starts at 30 degrees and spans 120,
    // so it ends at 150, curving over the car.
    p.drawArc(QRectF(16, 12, 40, 26), 30 * 16, 120 * 16);
}
