/*
 * A widget that draws its text wrapped across its whole rectangle, in CommUtils' system font at a
 * fixed pixel size and colour, and repaints each time the text is set.
 */
#include "consult/ConsultTextView.h"

#include "util/CommUtils.h"
#include "widgets/WrappedText.h"

#include <QPainter>

ConsultTextView::ConsultTextView(QWidget *parent, int pixelSize, const QColor &color)
    : QWidget(parent),
      m_pixelSize(pixelSize),
      m_color(color)
{
}

void ConsultTextView::setText(const QString &text)
{
    m_text = text;
    update();
}

void ConsultTextView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    WrappedText::draw(&p, QRectF(rect()), m_text, CommUtils::systemFont(m_pixelSize), m_color);
}
