#include "stores/StoreDetailRow.h"

#include "platform/AppFont.h"
#include "widgets/Icons.h"
#include "widgets/Palette.h"
#include "widgets/WrappedText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kInset = 10;

// A text layout breaks only at a line separator, not at "\n".
QString withLineBreaks(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// Lays the text out width wide, by characters but on the breaks of the
// shared wrapping, so that no line starts with a comma or ends with an
// opening bracket; returns the height of the lines.
qreal layOut(QTextLayout &layout, const QString &text, const QFont &font, qreal width)
{
    const QList<WrappedText::Line> ruled = WrappedText::lines(text, font, width, WrappedText::Breaks::Anywhere);
    // Cut by count alone: without a break opportunity a line would
    // otherwise run on past its count.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (const WrappedText::Line &piece : ruled) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setNumColumns(piece.length);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

StoreDetailRow::StoreDetailRow(const QString &label, QWidget *parent)
    : QWidget(parent),
      m_label(label)
{
    setObjectName(QStringLiteral("StoreDetailRow"));
    setFixedHeight(rowHeight(QString()));
}

StoreDetailRow::~StoreDetailRow() = default;

qreal StoreDetailRow::wrappedHeight(const QString &text, const QFont &font, qreal width)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(withLineBreaks(text), font);
    return layOut(layout, text, font, width);
}

int StoreDetailRow::lineCount(const QString &value)
{
    if (value.isEmpty())
        return 1;
    // A text shorter than a line still takes one (this font's lines are
    // lower than 18 points).
    return qMax(1, int(wrappedHeight(value, AppFont::systemFont(kFontPx), kValueWidth) / kLineHeight));
}

int StoreDetailRow::rowHeight(const QString &value)
{
    const int lines = lineCount(value);
    return lines == 1 ? kOneLineHeight : lines * kLineHeight + kExtraHeight;
}

void StoreDetailRow::setValue(const QString &value)
{
    m_value = value;
    setFixedHeight(rowHeight(value));
    update();
}

void StoreDetailRow::setDisclosure(bool on)
{
    m_disclosure = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void StoreDetailRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_pressed && m_disclosure ? QColor(0xE6, 0xED, 0xF7) : QColor(Qt::white));
    const QFont font = AppFont::systemFont(kFontPx);
    p.setFont(font);
    p.setPen(Palette::kSecondaryText);
    const QFontMetricsF metrics(font);
    const qreal firstLine = metrics.height();
    // The label stands level with the value's first line (centred in a one-line row).
    const qreal top = height() == kOneLineHeight ? (height() - firstLine) / 2 : kExtraHeight / 2.0;
    p.drawText(QRectF(kInset, top, kLabelWidth, firstLine), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    p.setPen(Palette::kPrimaryText);
    QTextLayout layout(withLineBreaks(m_value), font);
    layOut(layout, m_value, font, kValueWidth);
    p.save();
    p.setClipRect(QRectF(0, 0, width(), height()));
    layout.draw(&p, QPointF(kInset + kLabelWidth, top));
    p.restore();
    if (m_disclosure) {
        const int side = 12;
        Icons::paint(&p, Icons::Kind::Chevron, QRectF(width() - kInset - side, (height() - side) / 2.0, side, side),
                     QColor(0xB8, 0xBC, 0xC4));
    }
}

void StoreDetailRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    update();
    event->accept();
}

void StoreDetailRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    if (inside)
        Q_EMIT clicked();
}
