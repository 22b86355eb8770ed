#include "widgets/WrappedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace {

// Full-width and ASCII forms, quotes and the marks that belong to the
// character before them (iteration marks, prolonged sound mark, ellipsis).
const QString &closingMarks()
{
    static const QString marks = QStringLiteral("，。、；：？！）」』》〉】〕〗〙〛｝］｠’”…‥・·ー々〻ゝゞヽヾ〜～％‰℃"
                                                "｡､｣,.;:?!)]}%");
    return marks;
}

const QString &openingMarks()
{
    static const QString marks = QStringLiteral("（「『《〈【〔〖〘〚｛［｟‘“｢([{");
    return marks;
}

struct Lines
{
    QList<WrappedText::Line> lines;
    qreal lineHeight = 0;
    bool truncated = false; // text remains after the last line
};

bool isHardBreak(QChar c)
{
    return c == QChar::LineSeparator || c == QLatin1Char('\n');
}

// Whether the text may not break before position at.
bool keepsTogether(const QString &text, int at)
{
    if (at <= 0 || at >= text.size() || isHardBreak(text.at(at - 1)))
        return false;
    return WrappedText::isClosingMark(text.at(at)) || WrappedText::isOpeningMark(text.at(at - 1)) ||
        text.at(at).isLowSurrogate();
}

// Where a line from start that Qt ends before end should end instead: the
// characters around a mark go down together; a line that would be left
// empty keeps its marks past the edge instead.
int ruledBreak(const QString &text, int start, int end)
{
    int at = end;
    while (at > start + 1 && keepsTogether(text, at))
        --at;
    if (!keepsTogether(text, at))
        return at;
    at = end;
    while (at < text.size() && keepsTogether(text, at))
        ++at;
    return at;
}

// maxLines <= 0: no limit.
Lines layout(const QString &text, const QFont &font, qreal width, WrappedText::Breaks breaks, int maxLines)
{
    Lines out;
    if (text.isEmpty() || width <= 0)
        return out;
    out.lineHeight = QFontMetricsF(font).lineSpacing();
    // A text layout ends a line at a line separator, not at "\n".
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option;
    option.setWrapMode(breaks == WrappedText::Breaks::Anywhere ? QTextOption::WrapAnywhere
                                                               : QTextOption::WrapAtWordBoundaryOrAnywhere);
    int pos = 0;
    // Each pass lays out the rest of the text; a break moved by the rules
    // starts a new pass from there (rare, so the whole stays linear).
    while (pos < laid.size()) {
        QTextLayout tl(laid.mid(pos), font);
        tl.setTextOption(option);
        tl.beginLayout();
        bool moved = false;
        for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
            if (maxLines > 0 && out.lines.size() == maxLines) {
                out.truncated = true;
                break;
            }
            line.setLineWidth(width);
            const int start = pos + line.textStart();
            const int end = start + std::max(1, line.textLength());
            const int ruled = ruledBreak(laid, start, std::min(end, int(laid.size())));
            out.lines.append({start, ruled - start});
            if (ruled != end) {
                pos = ruled;
                moved = true;
                break;
            }
        }
        tl.endLayout();
        if (out.truncated)
            break;
        if (!moved)
            pos = laid.size();
    }
    return out;
}

int linesWithin(qreal lineHeight, qreal maxHeight)
{
    if (maxHeight <= 0 || lineHeight <= 0)
        return 0;
    return std::max(0, int(std::floor((maxHeight + 0.5) / lineHeight)));
}

QString shown(const QString &text, const WrappedText::Line &line)
{
    QString piece = text.mid(line.start, line.length);
    piece.remove(QChar::LineSeparator);
    piece.remove(QLatin1Char('\n'));
    return piece.trimmed();
}

} // namespace

bool WrappedText::isClosingMark(QChar c)
{
    return closingMarks().contains(c);
}

bool WrappedText::isOpeningMark(QChar c)
{
    return openingMarks().contains(c);
}

QList<WrappedText::Line> WrappedText::lines(const QString &text, const QFont &font, qreal width, Breaks breaks)
{
    return layout(text, font, width, breaks, 0).lines;
}

qreal WrappedText::height(const QString &text, const QFont &font, qreal width, qreal maxHeight, Breaks breaks)
{
    const qreal lineHeight = QFontMetricsF(font).lineSpacing();
    const int limit = linesWithin(lineHeight, maxHeight);
    if (maxHeight > 0 && limit == 0)
        return 0;
    const Lines lines = layout(text, font, width, breaks, limit);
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
    if (limit == 0)
        return;
    const Lines lines = layout(text, font, box.width(), breaks, limit);
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    const QFontMetricsF fm(font);
    const Qt::Alignment flags = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    qreal y = box.top();
    for (int i = 0; i < lines.lines.size(); ++i) {
        QString piece = shown(text, lines.lines[i]);
        if (lines.truncated && i == lines.lines.size() - 1)
            piece = fm.elidedText(piece + QChar(0x2026), Qt::ElideRight, box.width());
        painter->drawText(QRectF(box.left(), y, box.width(), lines.lineHeight), int(flags), piece);
        y += lines.lineHeight;
    }
    painter->restore();
}
