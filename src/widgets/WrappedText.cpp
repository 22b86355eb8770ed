#include "widgets/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace {

struct Lines
{
    QList<QPair<int, int>> ranges; // start, length
    qreal lineHeight = 0;
    bool truncated = false;
};

Lines layout(const QString &text, const QFont &font, qreal width, qreal maxHeight)
{
    Lines out;
    if (text.isEmpty() || width <= 0)
        return out;
    QTextLayout tl(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(option);
    out.lineHeight = QFontMetricsF(font).lineSpacing();
    tl.beginLayout();
    qreal y = 0;
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
        line.setLineWidth(width);
        if (maxHeight > 0 && y + out.lineHeight > maxHeight + 0.5) {
            out.truncated = true;
            break;
        }
        out.ranges.append({line.textStart(), line.textLength()});
        y += out.lineHeight;
    }
    tl.endLayout();
    return out;
}

} // namespace

qreal WrappedText::height(const QString &text, const QFont &font, qreal width, qreal maxHeight)
{
    const Lines lines = layout(text, font, width, maxHeight);
    return std::ceil(lines.ranges.size() * lines.lineHeight);
}

void WrappedText::draw(QPainter *painter, const QRectF &box, const QString &text, const QFont &font,
                       const QColor &color)
{
    const Lines lines = layout(text, font, box.width(), box.height());
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    const QFontMetricsF fm(font);
    qreal y = box.top();
    for (int i = 0; i < lines.ranges.size(); ++i) {
        QString piece = text.mid(lines.ranges[i].first, lines.ranges[i].second);
        if (lines.truncated && i == lines.ranges.size() - 1)
            piece = fm.elidedText(piece.trimmed() + QChar(0x2026), Qt::ElideRight, box.width());
        painter->drawText(QRectF(box.left(), y, box.width(), lines.lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          piece.trimmed());
        y += lines.lineHeight;
    }
    painter->restore();
}
