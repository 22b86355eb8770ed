/*
 * Paints its text across its whole rectangle with WrappedText::draw, in its own pixel size and
 * colour.
 */
#include "widgets/WrappedTextView.h"

#include "platform/AppFont.h"
#include "widgets/WrappedText.h"

#include <QPainter>

WrappedTextView::WrappedTextView(int fontPixelSize, const QColor &color, QWidget *parent)
    : QWidget(parent),
      m_fontPixelSize(fontPixelSize),
      m_color(color)
{
}

void WrappedTextView::setText(const QString &text)
{
    m_text = text;
    // No geometry update is requested; only a repaint is.
    update();
}

void WrappedTextView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    WrappedText::draw(&p, QRectF(rect()), m_text, AppFont::systemFont(m_fontPixelSize), m_color);
}
