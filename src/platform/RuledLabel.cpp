/*
 * Draws a word-wrapped label whose line breaks come from LineBreakRules instead of QLabel's own
 * wrapping. pieces turns the text into line strings. heightForWidth, shownLines and paintEvent all
 * call pieces with the same inner width, so the measured height is always the drawn line count
 * times the line spacing.
 */
#include "platform/RuledLabel.h"

#include "platform/LineBreakRules.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Each Line's start and length cut a slice of the text; newlines and edge spaces are stripped so
// the break characters are not drawn.
QStringList pieces(const QString &text, const QFont &font, int width)
{
    QStringList out;
    for (const LineBreakRules::Line &line : LineBreakRules::lines(text, font, width)) {
        QString piece = text.mid(line.start, line.length);
        piece.remove(QLatin1Char('\n'));
        out << piece.trimmed();
    }
    return out;
}

} // namespace

RuledLabel::RuledLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

int RuledLabel::innerWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Margins are subtracted on both sides; for very narrow widths the result can be zero or
    // negative.
    return width - m.left() - m.right() - 2 * margin();
}

int RuledLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int chrome = m.top() + m.bottom() + 2 * margin();
    const int inner = innerWidth(width);
    // With no text or no room, only the margins are counted.
    if (text().isEmpty() || inner <= 0)
        return chrome;
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    // For example, 3 lines at a spacing of 17.5 give 52.5, which is rounded up to 53 before the
    // margins are added.
    return int(std::ceil(pieces(text(), font(), inner).size() * lineHeight)) + chrome;
}

QSize RuledLabel::sizeHint() const
{
    const QSize base = QLabel::sizeHint();
    // Before the first layout the width is 0, so QLabel's own hint width is measured instead.
    const int width = this->width() > 0 ? this->width() : base.width();
    return QSize(base.width(), heightForWidth(width));
}

QSize RuledLabel::minimumSizeHint() const
{
    // Any width down to one character: the lines wrap to what they get.
    const QMargins m = contentsMargins();
    const int oneCharacter = QFontMetrics(font()).maxWidth() + m.left() + m.right() + 2 * margin();
    // The height is measured at the current width, so it grows as the label narrows.
    return QSize(std::min(QLabel::minimumSizeHint().width(), oneCharacter), sizeHint().height());
}

QStringList RuledLabel::shownLines() const
{
    return pieces(text(), font(), innerWidth(width()));
}

void RuledLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lines = pieces(text(), font(), box.width());
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    const qreal height = lines.size() * lineHeight;
    qreal y = box.top();
    // Centring never moves the first line above the box, but bottom alignment can when the lines
    // are taller than the box.
    if (alignment() & Qt::AlignVCenter)
        y += std::max<qreal>(0, (box.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        y = box.bottom() + 1 - height;
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    // Each line gets its own rectangle one line high, centred vertically in it and aligned
    // horizontally as the label is.
    const int flags = int((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    for (const QString &line : lines) {
        p.drawText(QRectF(box.left(), y, box.width(), lineHeight), flags, line);
        y += lineHeight;
    }
}
