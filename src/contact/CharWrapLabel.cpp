/*
 * Measures and paints label text with breaks allowed between any two characters. Both measuring
 * and drawing go through WrappedText with the same break mode, so measure predicts what paintEvent
 * draws.
 */
#include "contact/CharWrapLabel.h"

#include "widgets/WrappedText.h"

#include <QPainter>

#include <cmath>

QSize CharWrapLabel::measure(const QString &text, const QFont &font, int width, int maxHeight)
{
    const auto breaks = WrappedText::Breaks::Anywhere;
    // The width is rounded up so a fractional width does not clip the last glyph.
    return QSize(int(std::ceil(WrappedText::width(text, font, width, breaks))),
                 int(WrappedText::height(text, font, width, maxHeight, breaks)));
}

void CharWrapLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    WrappedText::draw(&p, contentsRect(), text(), font(), palette().color(foregroundRole()), alignment(),
                      WrappedText::Breaks::Anywhere);
}
