#include "contact/CharWrapLabel.h"

#include <QFontMetrics>
#include <QPainter>

QSize CharWrapLabel::measure(const QString &text, const QFont &font, int width, int maxHeight)
{
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, width, maxHeight), Qt::AlignLeft | Qt::AlignTop | kFlags, text)
        .size();
}

void CharWrapLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), int(alignment()) | kFlags, text());
}
