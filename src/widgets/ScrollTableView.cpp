/*
 * Implements a recycling list that the kinetic scroller moves. Row heights from the data source
 * become running tops in m_heights and m_tops, and every offset change goes through applyOffset.
 * applyOffset lets layoutCells hide the rows that left the window [offset, offset + height), pool
 * their widgets in m_reusable, and ask cellForRow for the rows that entered it. Insets widen the
 * rest range, and clampWhenResting snaps into it unless the scroller is busy. Taps and keys pick
 * rows, and the focus ring marks the current row. recomputeHeights must run before any layout,
 * because layout reads m_tops.
 */
#include "widgets/ScrollTableView.h"

#include "platform/Durations.h"
#include "widgets/Palette.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QPainter>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QtMath>

namespace {

// The ring around the current row, over the cells; it never takes a tap.
class RowFocusRing : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(Palette::kBrand, 2));
        // The 1-pixel inset keeps the 2-pixel pen fully inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

ScrollTableView::ScrollTableView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScrollTableView"));
    setAttribute(Qt::WA_StyledBackground);
    // Tab reaches the list; a tap selects a row without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    // placeFocusRing positions the ring; being transparent to the mouse, it lets presses reach
    // event() below.
    m_focusRing = new RowFocusRing(this);
    m_focusRing->setObjectName(QStringLiteral("RowFocusRing"));
    m_focusRing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusRing->hide();
    // The scroller reads and writes the offset only through these callbacks. Its moves therefore
    // pass through applyOffset, and the limits are read live, so inset changes take effect during
    // a motion.
    FlickScroll::Target target;
    target.offset = [this] { return m_offset; };
    target.setOffset = [this](qreal y) { applyOffset(y); };
    target.minOffset = [this] { return minOffsetY(); };
    target.maxOffset = [this] { return maxOffsetY(); };
    m_scroller = new FlickScroll(this, std::move(target));
    connect(m_scroller, &FlickScroll::willBeginDragging, this, &ScrollTableView::willBeginDragging);
    connect(m_scroller, &FlickScroll::didEndDragging, this, &ScrollTableView::didEndDragging);
}

ScrollTableView::~ScrollTableView()
{
    // The scroller goes first: no motion may reach a half-destroyed list.
    delete m_scroller;
    // Disconnecting first keeps the animation's handlers from calling setContentInsets on a list
    // being destroyed; m_insetDone is not run here.
    if (m_insetAnimation) {
        m_insetAnimation->disconnect(this);
        m_insetAnimation->stop();
    }
}

void ScrollTableView::setDataSource(DataSource dataSource)
{
    m_source = std::move(dataSource);
    reloadData();
}

void ScrollTableView::reloadData()
{
    // Old cells are pooled first so they can't stay matched to row numbers that now mean other
    // rows.
    recycleAll();
    recomputeHeights();
    // With zero rows this makes the current row -1.
    if (m_currentRow >= numberOfRows())
        m_currentRow = numberOfRows() - 1;
    clampWhenResting();
}

void ScrollTableView::reloadRow(int row, bool fade)
{
    if (row < 0 || row >= numberOfRows())
        return;
    // The old height decides below whether the rest range may have moved.
    const int before = m_contentHeight;
    recomputeHeights();
    // Only an on-screen row's cell is asked again; an off-screen row just gets its new height.
    if (QPointer<QWidget> cell = m_visible.value(row)) {
        QWidget *fresh = m_source.cellForRow ? m_source.cellForRow(row, cell) : nullptr;
        if (fresh)
            nameCell(row, fresh);
        // A different widget replaces the old one, which joins the pool. With null, the row is
        // left out until the next layout asks again.
        if (fresh != cell.data()) {
            cell->hide();
            m_reusable.append(cell);
            m_visible.remove(row);
            if (fresh) {
                fresh->setParent(this);
                fresh->setAttribute(Qt::WA_TransparentForMouseEvents);
                m_visible.insert(row, fresh);
            }
        }
        if (fade && fresh) {
            // The effect belongs to the fresh cell and the animation to the effect; removing the
            // effect at the end restores plain painting.
            auto *effect = new QGraphicsOpacityEffect(fresh);
            effect->setOpacity(0);
            fresh->setGraphicsEffect(effect);
            auto *animation = new QPropertyAnimation(effect, "opacity", effect);
            animation->setDuration(Durations::animation(kFadeMs));
            animation->setStartValue(0.0);
            animation->setEndValue(1.0);
            connect(animation, &QPropertyAnimation::finished, fresh, [fresh] { fresh->setGraphicsEffect(nullptr); });
            animation->start();
        }
    }
    // A changed content height can move maxOffsetY, so the offset is re-clamped; otherwise cells
    // are only re-placed.
    if (before != m_contentHeight)
        clampWhenResting();
    else
        layoutCells();
}

int ScrollTableView::rowHeight(int row) const
{
    return row >= 0 && row < m_heights.size() ? m_heights.at(row) : 0;
}

QRect ScrollTableView::rectForRow(int row) const
{
    if (row < 0 || row >= m_heights.size())
        return QRect();
    return QRect(0, m_tops.at(row), width(), m_heights.at(row));
}

int ScrollTableView::rowAt(const QPoint &viewPoint) const
{
    // View y plus offset gives content y: offset 100 and view y 20 give 120.
    const qreal y = viewPoint.y() + m_offset;
    if (viewPoint.x() < 0 || viewPoint.x() >= width() || y < 0)
        return -1;
    // upper_bound finds the first top above y, so the row before it starts at or above y. Tops
    // [0,44,88] with y 50 give row 1.
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), int(std::floor(y)));
    const int row = int(it - m_tops.cbegin()) - 1;
    // This rejects y beyond the last row and zero-height rows that share a top.
    if (row < 0 || row >= m_heights.size() || y >= m_tops.at(row) + m_heights.at(row))
        return -1;
    return row;
}

QWidget *ScrollTableView::cellForRow(int row) const
{
    return m_visible.value(row);
}

QList<int> ScrollTableView::visibleRows() const
{
    // QMap keys come out in ascending row order.
    return m_visible.keys();
}

void ScrollTableView::setContentOffsetY(qreal y)
{
    // The scroller applies the value through its Target, so applyOffset runs.
    m_scroller->setOffset(y);
}

void ScrollTableView::scrollToOffsetY(qreal y)
{
    m_scroller->scrollTo(y);
}

void ScrollTableView::setContentInsets(int top, int bottom)
{
    m_insetTop = top;
    m_insetBottom = bottom;
    clampWhenResting();
}

void ScrollTableView::animateContentInsets(int top, int bottom, int durationMs, std::function<void()> done)
{
    // The replaced animation stops at its current value, which the new one starts from. Its done
    // runs now, as the header promises.
    if (m_insetAnimation) {
        m_insetAnimation->disconnect(this);
        m_insetAnimation->stop();
        m_insetAnimation->deleteLater();
        m_insetAnimation = nullptr;
        if (auto previous = std::exchange(m_insetDone, {}))
            previous();
    }
    m_insetDone = std::move(done);
    const int fromTop = m_insetTop;
    const int fromBottom = m_insetBottom;
    m_insetAnimation = new QVariantAnimation(this);
    m_insetAnimation->setDuration(Durations::animation(durationMs));
    m_insetAnimation->setStartValue(0.0);
    m_insetAnimation->setEndValue(1.0);
    // t runs from 0 to 1; top 0 to 60 gives 30 at t = 0.5.
    connect(m_insetAnimation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant &v) {
        const qreal t = v.toReal();
        setContentInsets(qRound(fromTop + (top - fromTop) * t), qRound(fromBottom + (bottom - fromBottom) * t));
    });
    // The exact targets are set to undo rounding. The pointer is cleared before done runs, so done
    // may start another animation.
    connect(m_insetAnimation, &QVariantAnimation::finished, this, [=, this] {
        setContentInsets(top, bottom);
        m_insetAnimation->deleteLater();
        m_insetAnimation = nullptr;
        if (auto finished = std::exchange(m_insetDone, {}))
            finished();
    });
    m_insetAnimation->start();
}

void ScrollTableView::finishInsetAnimation()
{
    // Jumping to the end finishes the animation, whose finished handler applies the targets and
    // runs done.
    if (m_insetAnimation)
        m_insetAnimation->setCurrentTime(m_insetAnimation->duration());
}

qreal ScrollTableView::minOffsetY() const
{
    // insetTop 60 gives -60: a 60-pixel gap above the first row.
    return -m_insetTop;
}

qreal ScrollTableView::maxOffsetY() const
{
    // Content 500, insetBottom 0 and height 300 give 200. Content shorter than the view makes max
    // equal min.
    return qMax(minOffsetY(), qreal(m_contentHeight + m_insetBottom - height()));
}

bool ScrollTableView::event(QEvent *event)
{
    // Drags, flicks and the wheel are the scroller's; a tap selects a row.
    switch (event->type()) {
    // Every mouse event stops here and is not passed on; only a left press starts a possible tap.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressPos = e->position();
        }
        return true;
    }
    case QEvent::MouseMove: return true;
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        // exchange clears the press, so each press yields at most one tap.
        if (e->button() != Qt::LeftButton || !std::exchange(m_pressed, false))
            return true;
        const QPointF pos = e->position();
        const QPointF moved = pos - m_pressPos;
        // A move of kDragStartDistance on either axis, or a release outside the view, is not a
        // tap.
        if (std::abs(moved.x()) >= kDragStartDistance || std::abs(moved.y()) >= kDragStartDistance ||
            !rect().contains(pos.toPoint()))
            return true;
        const int row = rowAt(pos.toPoint());
        if (row >= 0)
            selectRow(row);
        return true;
    }
    default: return QWidget::event(event);
    }
}

void ScrollTableView::selectRow(int row)
{
    Q_EMIT didSelectRow(row);
    if (m_source.didSelectRow)
        m_source.didSelectRow(row);
}

void ScrollTableView::setCurrentRow(int row)
{
    // With 10 rows, 15 becomes 9 and -3 becomes 0.
    row = numberOfRows() == 0 ? -1 : qBound(0, row, numberOfRows() - 1);
    if (row >= 0) {
        // Into view: the row's top below the list's top, its foot above the foot.
        const qreal top = m_tops.at(row);
        const qreal foot = top + m_heights.at(row);
        qreal y = m_offset;
        // The list scrolls only as far as needed. At height 300 and offset 0, a row at 280 with
        // height 44 gives y = 24.
        if (top < y)
            y = top;
        else if (foot > y + height())
            y = foot - height();
        if (y != m_offset)
            setContentOffsetY(qBound(minOffsetY(), y, maxOffsetY()));
    }
    const bool changed = row != m_currentRow;
    m_currentRow = row;
    // The ring is placed even without a change, since the offset may have moved.
    placeFocusRing();
    if (!changed)
        return;
    Q_EMIT currentRowChanged(row);
    if (QWidget *cell = cellForRow(row); cell && hasFocus()) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void ScrollTableView::setAccessibleText(std::function<QString(int row)> text)
{
    m_accessibleText = std::move(text);
    // Only on-screen cells are renamed now; others get their names when layoutCells makes them.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value())
            nameCell(it.key(), it.value());
}

void ScrollTableView::nameCell(int row, QWidget *cell)
{
    if (m_accessibleText)
        cell->setAccessibleName(m_accessibleText(row));
}

void ScrollTableView::keyPressEvent(QKeyEvent *event)
{
    const int rows = numberOfRows();
    // Rows of a page: those that fit the list's height, at least one.
    const int page =
        qMax(1, m_currentRow >= 0 && m_heights.at(m_currentRow) > 0 ? height() / m_heights.at(m_currentRow) : 1);
    const int from = m_currentRow;
    // The refresh check comes before the modifier filter, which would pass Ctrl+R to the base
    // class.
    if (event->matches(QKeySequence::Refresh) ||
        (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier)) {
        Q_EMIT refreshRequested();
        return;
    }
    // Any modifier other than the keypad sends the key to the base class.
    if (rows == 0 || event->modifiers() & ~(Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    // With no current row every move lands on row 0; setCurrentRow clamps overshoot, so row 2
    // minus a page of 6 becomes 0.
    case Qt::Key_Down: setCurrentRow(from < 0 ? 0 : from + 1); break;
    case Qt::Key_Up: setCurrentRow(from < 0 ? 0 : from - 1); break;
    case Qt::Key_PageDown: setCurrentRow(from < 0 ? 0 : from + page); break;
    case Qt::Key_PageUp: setCurrentRow(from < 0 ? 0 : from - page); break;
    case Qt::Key_Home: setCurrentRow(0); break;
    case Qt::Key_End: setCurrentRow(rows - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (from >= 0)
            selectRow(from);
        break;
    default: QWidget::keyPressEvent(event); return;
    }
}

void ScrollTableView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_currentRow < 0 && numberOfRows() > 0) {
        // The first row on screen, or the first row.
        const QList<int> shown = visibleRows();
        // The first visible row is the lowest key in m_visible.
        setCurrentRow(shown.isEmpty() ? 0 : shown.first());
    }
    placeFocusRing();
}

void ScrollTableView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    placeFocusRing();
}

void ScrollTableView::placeFocusRing()
{
    if (!hasFocus() || m_currentRow < 0 || m_currentRow >= numberOfRows()) {
        m_focusRing->hide();
        return;
    }
    // Content top minus offset gives the ring's y in the view.
    m_focusRing->setGeometry(0, qRound(m_tops.at(m_currentRow) - m_offset), width(), m_heights.at(m_currentRow));
    m_focusRing->show();
    // Raising keeps the ring above cells, which layoutCells lowers.
    m_focusRing->raise();
}

void ScrollTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clampWhenResting();
}

void ScrollTableView::clampWhenResting()
{
    // During a drag or motion the offset is left alone, so rubber band and bounce continue.
    if (!m_scroller->isDragging() && !m_scroller->isMoving())
        applyOffset(qBound(minOffsetY(), m_offset, maxOffsetY()));
    else
        layoutCells();
}

void ScrollTableView::recomputeHeights()
{
    // A missing count or a negative one means no rows; a missing heightForRow gives 44, and
    // negative heights become 0.
    const int rows = m_source.numberOfRows ? qMax(0, m_source.numberOfRows()) : 0;
    m_heights.resize(rows);
    m_tops.resize(rows);
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        // Heights [44,60,44] give tops [0,44,104] and a content height of 148.
        m_tops[r] = y;
        m_heights[r] = m_source.heightForRow ? qMax(0, m_source.heightForRow(r)) : 44;
        y += m_heights[r];
    }
    if (y != m_contentHeight) {
        m_contentHeight = y;
        Q_EMIT contentHeightChanged(y);
    }
}

void ScrollTableView::recycleAll()
{
    for (const QPointer<QWidget> &cell : std::as_const(m_visible)) {
        if (cell) {
            cell->hide();
            m_reusable.append(cell);
        }
    }
    m_visible.clear();
}

void ScrollTableView::layoutCells()
{
    const qreal top = m_offset;
    const qreal bottom = m_offset + height();
    // Rows that left the screen become reusable.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        const int row = it.key();
        // A row is gone when it lies past the row count, fully outside the window, or its widget
        // was destroyed.
        const bool gone = row >= m_heights.size() || m_tops.at(row) + m_heights.at(row) <= top ||
            m_tops.at(row) >= bottom || !it.value();
        if (gone) {
            if (it.value()) {
                it.value()->hide();
                m_reusable.append(it.value());
            }
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    // This drops pool entries whose widgets were deleted elsewhere.
    m_reusable.removeAll(QPointer<QWidget>());
    for (int row = 0; row < m_heights.size(); ++row) {
        const int y = m_tops.at(row);
        const int h = m_heights.at(row);
        if (y + h <= top)
            continue;
        // Tops ascend, so the first row starting at the bottom edge ends the scan.
        if (y >= bottom)
            break;
        QPointer<QWidget> cell = m_visible.value(row);
        if (!cell) {
            // A pooled widget the source did not return is deleted later. A null result leaves the
            // row empty until the next layout.
            QWidget *reusable = m_reusable.isEmpty() ? nullptr : m_reusable.takeLast().data();
            QWidget *made = m_source.cellForRow ? m_source.cellForRow(row, reusable) : nullptr;
            if (reusable && made != reusable)
                reusable->deleteLater();
            if (!made)
                continue;
            made->setParent(this);
            made->setAttribute(Qt::WA_TransparentForMouseEvents);
            cell = made;
            m_visible.insert(row, cell);
            nameCell(row, made);
        }
        cell->setGeometry(0, qRound(y - m_offset), width(), h);
        cell->show();
        // Lowering keeps cells under the owner's other children, such as a header or the ring.
        cell->lower();
    }
}

void ScrollTableView::applyOffset(qreal y)
{
    m_offset = y;
    layoutCells();
    placeFocusRing();
    Q_EMIT didScroll();
}
