/*
 * Shows a scrolling column of text rows and keeps exactly one row aligned with a fixed band across
 * the middle. The column holds a pixel offset, and a FlickScroll drives it through callbacks: it
 * reads the offset, sets it through setOffset(), takes its range from the row count and snaps to
 * whole rows. setOffset() then derives the current row and emits currentRowChanged whenever that
 * row changes. Painting and hit-testing both place rows relative to the band using the same
 * offset.
 */
#include "widgets/WheelColumn.h"

#include "platform/AppFont.h"
#include "widgets/FlickScroll.h"
#include "widgets/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

WheelColumn::WheelColumn(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WheelColumn"));
    setFocusPolicy(Qt::NoFocus);
    FlickScroll::Target target;
    target.offset = [this] { return m_offset; };
    target.setOffset = [this](qreal y) { setOffset(y); };
    target.minOffset = [] { return qreal(0); };
    // The offset runs from 0 for the first row to (rows - 1) * 36 for the last; with no rows it is
    // fixed at 0.
    target.maxOffset = [this] { return qreal(qMax(0, rowCount() - 1) * kRowHeight); };
    // Resting points are whole rows, so an offset of 50 snaps to round(50 / 36) * 36 = 36.
    target.snap = [](qreal y) { return std::round(y / kRowHeight) * kRowHeight; };
    m_scroller = new FlickScroll(this, std::move(target));
}

WheelColumn::~WheelColumn() = default;

void WheelColumn::setTexts(const QStringList &texts)
{
    m_texts = texts;
    // A row that no longer exists falls back to the last row: row 7 with 5 rows left becomes row 4
    // at offset 144. With no earlier row the column starts at row 0, and with no texts the row is
    // -1.
    const int row = texts.isEmpty() ? -1 : qBound(0, m_row < 0 ? 0 : m_row, rowCount() - 1);
    // The running flick is stopped first so it cannot move the offset away from the row set here.
    m_scroller->stop();
    m_offset = qMax(0, row) * kRowHeight;
    const bool changed = row != m_row;
    m_row = row;
    update();
    if (changed)
        emit currentRowChanged(m_row);
}

void WheelColumn::setCurrentRow(int row)
{
    if (m_texts.isEmpty())
        return;
    // The offset goes through the scroller rather than into m_offset directly, clamped to a real
    // row: row 9 of 5 rows becomes 4 * 36 = 144.
    m_scroller->setOffset(qBound(0, row, rowCount() - 1) * kRowHeight);
}

void WheelColumn::scrollToRow(int row)
{
    if (m_texts.isEmpty())
        return;
    m_scroller->scrollTo(qBound(0, row, rowCount() - 1) * kRowHeight);
}

void WheelColumn::setOffset(qreal offset)
{
    m_offset = offset;
    // The current row is the nearest one: offset 50 gives round(1.39) = 1, and an overscrolled
    // offset of -20 gives -1, which is clamped to 0.
    const int row = m_texts.isEmpty() ? -1 : qBound(0, int(std::lround(offset / kRowHeight)), rowCount() - 1);
    update();
    // The signal fires only on a change, so a turn emits once for each row it crosses.
    if (row != m_row) {
        m_row = row;
        emit currentRowChanged(m_row);
    }
}

qreal WheelColumn::bandTop() const
{
    // The band sits in the vertical centre: a column 180 high puts its top at (180 - 36) / 2 = 72.
    return (height() - kRowHeight) / 2.0;
}

QRect WheelColumn::rowRect(int row) const
{
    return QRect(0, int(std::lround(bandTop() + row * kRowHeight - m_offset)), width(), kRowHeight);
}

int WheelColumn::rowAt(const QPoint &point) const
{
    if (!rect().contains(point))
        return -1;
    // With the band top at 72 and offset 0, y = 100 gives floor(28 / 36) = 0, which is row 0.
    const int row = int(std::floor((point.y() - bandTop() + m_offset) / kRowHeight));
    return row >= 0 && row < rowCount() ? row : -1;
}

void WheelColumn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal top = bandTop();
    // The band: a hairline above and below the current row.
    p.setPen(QPen(Palette::kHairline, 1));
    p.drawLine(QPointF(0, top + 0.5), QPointF(width(), top + 0.5));
    p.drawLine(QPointF(0, top + kRowHeight - 0.5), QPointF(width(), top + kRowHeight - 0.5));

    const QFont rowFont = AppFont::systemFont(kFontPx);
    QFont currentFont = AppFont::systemFont(kCurrentFontPx);
    currentFont.setBold(true);
    // Only rows that overlap the widget are drawn; at offset 0 and height 180 that is rows 0 to 3.
    // With no rows, last is -1 and the loop is skipped.
    const int first = qMax(0, int(std::floor((m_offset - top) / kRowHeight)));
    const int last = qMin(rowCount() - 1, int(std::ceil((m_offset + height() - top) / kRowHeight)));
    for (int row = first; row <= last; ++row) {
        const QRectF r(0, top + row * kRowHeight - m_offset, width(), kRowHeight);
        // A row is drawn as current while its centre lies less than half a row from the band's
        // centre; at exactly half a row between two rows, neither is.
        const bool inBand = std::abs(r.center().y() - (top + kRowHeight / 2.0)) < kRowHeight / 2.0;
        p.setFont(inBand ? currentFont : rowFont);
        p.setPen(inBand ? Palette::kPrimaryText : Palette::kSecondaryText);
        p.drawText(r, Qt::AlignCenter, m_texts.at(row));
    }
}

void WheelColumn::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    // The press is accepted so that the matching release is delivered to this column.
    event->accept();
}

// A tap on a row turns it into the band. The release that ends a drag comes
// from far outside and is no tap.
void WheelColumn::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared whatever the outcome, so a release without a left press before it never
    // counts as a tap.
    const bool tap = std::exchange(m_pressed, false) && event->button() == Qt::LeftButton;
    const int row = rowAt(event->position().toPoint());
    if (tap && row >= 0 && !m_scroller->isDragging())
        scrollToRow(row);
    event->accept();
}
