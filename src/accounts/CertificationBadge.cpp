/*
 * Paints the certification seal at a fixed kSize square: a filled shield with a white tick drawn
 * over it. Both shapes are placed at fractions of the widget's width and height.
 */
#include "accounts/CertificationBadge.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kSeal(0xF2, 0xB1, 0x34);
}

CertificationBadge::CertificationBadge(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CertificationBadge"));
    setFixedSize(kSize, kSize);
    // Clicks pass through the badge to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CertificationBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();
    QPainterPath shield;
    shield.moveTo(w * 0.5, h * 0.04);
    shield.lineTo(w * 0.9, h * 0.2);
    shield.cubicTo(w * 0.9, h * 0.6, w * 0.72, h * 0.82, w * 0.5, h * 0.96);
    shield.cubicTo(w * 0.28, h * 0.82, w * 0.1, h * 0.6, w * 0.1, h * 0.2);
    shield.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kSeal);
    p.drawPath(shield);
    // The tick's width scales with the widget: 0.11 of 20 points gives 2.2.
    QPen tick(Qt::white, w * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(w * 0.3, h * 0.5);
    mark.lineTo(w * 0.45, h * 0.64);
    mark.lineTo(w * 0.7, h * 0.36);
    p.drawPath(mark);
}
