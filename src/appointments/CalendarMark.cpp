/*
 * Paints a calendar page with a plus in the brand colour, scaled to the widget's smaller side.
 * Mouse events pass through it to whatever lies beneath.
 */
#include "appointments/CalendarMark.h"

#include "widgets/Palette.h"

#include <QPainter>

CalendarMark::CalendarMark(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("预约日期"));
}

void CalendarMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(width(), height());
    // The shape is drawn on a 28-unit grid. On a 56×40 widget, s is 40 and one unit is about 1.43
    // pixels.
    p.scale(s / 28.0, s / 28.0);
    const QPen pen(Palette::kBrand, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 6, 20, 18), 3, 3);
    p.drawLine(QPointF(4, 11), QPointF(24, 11));
    p.drawLine(QPointF(9, 3.5), QPointF(9, 8));
    p.drawLine(QPointF(19, 3.5), QPointF(19, 8));
    p.drawLine(QPointF(14, 14), QPointF(14, 21));
    p.drawLine(QPointF(10.5, 17.5), QPointF(17.5, 17.5));
}
