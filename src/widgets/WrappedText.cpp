/*
 * Lays out text into lines with LineBreakRules and either measures or draws them. The same
 * layout() call is used by lines(), height(), width() and draw(), so their line breaks agree.
 * Height limits are turned into a maximum line count with linesWithin(), and draw() ends its last
 * line with an ellipsis when layout() reports that text was left over.
 */
#include "widgets/WrappedText.h"

#include "platform/LineBreakRules.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

struct Lines
{
    QList<WrappedText::Line> lines;
    qreal lineHeight = 0;
    bool truncated = false; // text remains after the last line
};

Lines layout(const QString &text, const QFont &font, qreal width, WrappedText::Breaks breaks, int maxLines)
{
    Lines out;
    // Empty text or a non-positive width gives no lines and a line height of 0, so every measure
    // based on it is 0.
    if (text.isEmpty() || width <= 0)
        return out;
    out.lineHeight = QFontMetricsF(font).lineSpacing();
    const QList<LineBreakRules::Line> lines =
        LineBreakRules::lines(text, font, width, breaks == WrappedText::Breaks::Anywhere, maxLines, &out.truncated);
    out.lines.reserve(lines.size());
    for (const LineBreakRules::Line &line : lines)
        out.lines.append({line.start, line.length});
    return out;
}

int linesWithin(qreal lineHeight, qreal maxHeight)
{
    if (maxHeight <= 0 || lineHeight <= 0)
        return 0;
    // A half-point allowance keeps a box a fraction short from losing its last line: line height
    // 20 with 59.6 gives floor(60.1 / 20) = 3, while 59.4 gives 2.
    return std::max(0, int(std::floor((maxHeight + 0.5) / lineHeight)));
}

QString shown(const QString &text, const WrappedText::Line &line)
{
    QString piece = text.mid(line.start, line.length);
    piece.remove(QChar::LineSeparator);
    piece.remove(QLatin1Char('\n'));
    // The piece is drawn or measured without its line breaks and without the surrounding white
    // space.
    return piece.trimmed();
}

} // namespace

bool WrappedText::isClosingMark(QChar c)
{
    return LineBreakRules::isClosingMark(c);
}

bool WrappedText::isOpeningMark(QChar c)
{
    return LineBreakRules::isOpeningMark(c);
}

QList<WrappedText::Line> WrappedText::lines(const QString &text, const QFont &font, qreal width, Breaks breaks)
{
    // A line limit of 0 is passed, the same value height() passes when maxHeight <= 0.
    return layout(text, font, width, breaks, 0).lines;
}

qreal WrappedText::height(const QString &text, const QFont &font, qreal width, qreal maxHeight, Breaks breaks)
{
    const qreal lineHeight = QFontMetricsF(font).lineSpacing();
    const int limit = linesWithin(lineHeight, maxHeight);
    // A maximum that cannot hold even one line gives 0 rather than the height of the full layout.
    if (maxHeight > 0 && limit == 0)
        return 0;
    const Lines lines = layout(text, font, width, breaks, limit);
    // Three lines at a spacing of 17.5 give ceil(52.5) = 53.
    return std::ceil(lines.lines.size() * lines.lineHeight);
}

qreal WrappedText::width(const QString &text, const QFont &font, qreal width, Breaks breaks)
{
    const QFontMetricsF fm(font);
    qreal widest = 0;
    for (const Line &line : lines(text, font, width, breaks))
        widest = std::max(widest, fm.horizontalAdvance(shown(text, line)));
    return widest;
}

void WrappedText::draw(QPainter *painter, const QRectF &box, const QString &text, const QFont &font,
                       const QColor &color, Qt::Alignment alignment, Breaks breaks)
{
    const qreal lineHeight = QFontMetricsF(font).lineSpacing();
    const int limit = linesWithin(lineHeight, box.height());
    // A box shorter than one line draws nothing.
    if (limit == 0)
        return;
    const Lines lines = layout(text, font, box.width(), breaks, limit);
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    const QFontMetricsF fm(font);
    // The vertical placement comes from stepping y down line by line from the box's top, so only
    // the horizontal part of the alignment is kept, and each line is centred in its own band.
    const Qt::Alignment flags = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    qreal y = box.top();
    for (int i = 0; i < lines.lines.size(); ++i) {
        QString piece = shown(text, lines.lines[i]);
        if (lines.truncated && i == lines.lines.size() - 1)
            piece = fm.elidedText(piece + QChar(0x2026), Qt::ElideRight, box.width());
        painter->drawText(QRectF(box.left(), y, box.width(), lines.lineHeight), int(flags), piece);
        y += lines.lineHeight;
    }
    // restore() undoes the font and pen set above, leaving the caller's painter unchanged.
    painter->restore();
}
