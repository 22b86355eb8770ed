/*
 * Draws a word-wrapped plain-text label through WrappedText and reports heights for widths that
 * match exactly what it draws. Both the measuring and the painting use the contents rectangle
 * inset by margin() on every side.
 */
#include "widgets/WrappedLabel.h"

#include "widgets/WrappedText.h"

#include <QPainter>

#include <cmath>

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

int WrappedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // The width is reduced the same way textRect() insets it, so the measured height matches what
    // paintEvent lays out.
    const int inner = width - m.left() - m.right() - 2 * margin();
    if (text().isEmpty() || inner <= 0)
        return m.top() + m.bottom() + 2 * margin();
    return int(std::ceil(WrappedText::height(text(), font(), inner))) + m.top() + m.bottom() + 2 * margin();
}

QSize WrappedLabel::sizeHint() const
{
    const QSize base = QLabel::sizeHint();
    const int width = this->width() > 0 ? this->width() : base.width();
    // Before the label has a width of its own, the height is measured at QLabel's preferred width.
    return QSize(base.width(), heightForWidth(width));
}

QSize WrappedLabel::minimumSizeHint() const
{
    // The minimum height is the wrapped height, so a layout cannot squeeze the label to fewer
    // lines than its text needs.
    return QSize(QLabel::minimumSizeHint().width(), sizeHint().height());
}

QRect WrappedLabel::textRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

void WrappedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect box = textRect();
    const QFont f = font();
    // Vertical alignment of the block as a whole, as the label does.
    const qreal height = WrappedText::height(text(), f, box.width());
    QRectF block(box);
    if (alignment() & Qt::AlignVCenter)
        block.setTop(box.top() + std::max<qreal>(0, (box.height() - height) / 2));
    else if (alignment() & Qt::AlignBottom)
        block.setTop(box.bottom() + 1 - height);
    // When alignment moves the block's top, the height is set again so the block keeps the text's
    // height.
    block.setHeight(std::max<qreal>(height, 0));
    // Let a label sized a little short still show its last line.
    if (block.bottom() > box.bottom() + 1)
        block.setBottom(box.bottom() + 1);
    // The block is exactly the text's height, so draw() fits every line unless the clip above made
    // the block shorter.
    WrappedText::draw(&p, block, text(), f, palette().color(foregroundRole()), alignment());
}
