/*
 * Draws a fixed-size square picture with antialiased, round-capped strokes. First comes a
 * grey-outlined, light-filled rounded page with a header line, two upright tabs and six dots. Over
 * its lower right corner goes a white circle outlined in a lightened brand colour, with two lines
 * drawn from its centre.
 */
#include "appointments/EmptyHistoryPicture.h"

#include "widgets/Palette.h"

#include <QPainter>

EmptyHistoryPicture::EmptyHistoryPicture(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EmptyHistoryPicture"));
    // The size is fixed at kSide both ways, so no layout can stretch the picture away from the
    // hard-coded coordinates drawn below.
    setFixedSize(kSide, kSide);
}

void EmptyHistoryPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line(0xC4, 0xC9, 0xD1);
    p.setPen(QPen(line, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xF5, 0xF6, 0xF8));
    p.drawRoundedRect(QRectF(10, 16, 56, 54), 6, 6);
    p.drawLine(QPointF(10, 30), QPointF(66, 30));
    p.drawLine(QPointF(24, 9), QPointF(24, 21));
    p.drawLine(QPointF(52, 9), QPointF(52, 21));
    for (int y : {40, 52})
        for (int x : {20, 32, 44})
            p.drawPoint(QPointF(x, y));
    const QColor accent = Palette::kBrand.lighter(150);
    p.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(62, 62), 15, 15);
    p.drawLine(QPointF(62, 62), QPointF(62, 53));
    p.drawLine(QPointF(62, 62), QPointF(68, 66));
}
