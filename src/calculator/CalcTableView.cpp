/*
 * Scrolling list of fixed-height rows stacked in one content widget, with an optional pinned row
 * that stays at the top of the viewport. addRow, setRowHidden, setPinnedRow, setBottomInset and
 * resizes all run relayout, which stacks the visible rows and resizes the content. The event
 * filter swallows mouse presses on rows, the content and the viewport. A release with no drag
 * since the press becomes rowTapped or backgroundTapped. The FlickScroll scroller does the
 * dragging and reports it through startScrollGesture. scrollBegan marks user scrolling, and
 * scrollRowToVisible's own scrolling does not emit it.
 */
#include "calculator/CalcTableView.h"

#include "widgets/FlickScroll.h"

#include <QMouseEvent>
#include <QScrollBar>

CalcTableView::CalcTableView(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("CalcTableView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content's size comes from relayout, not from the scroll area.
    setWidgetResizable(false);
    // A tap on a row must not take the focus from a field being edited:
    // the screen decides what the tap does.
    setFocusPolicy(Qt::NoFocus);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("CalcTableContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    setWidget(m_content);
    // Filtering the content and the viewport lets a tap on empty space become backgroundTapped.
    m_content->installEventFilter(this);
    viewport()->installEventFilter(this);

    FlickScroll *scroller = FlickScroll::enable(this);
    connect(scroller, &FlickScroll::willBeginDragging, this, &CalcTableView::startScrollGesture);
    connect(scroller, &FlickScroll::wheelScrolled, this, &CalcTableView::scrollBegan);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CalcTableView::placePinnedRow);
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, &CalcTableView::scrollBegan);
    // m_programmaticScroll, set around scrollRowToVisible's setValue, keeps that scroll from being
    // reported as the user's.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        if (!m_programmaticScroll)
            Q_EMIT scrollBegan();
    });
}

CalcTableView::~CalcTableView() = default;

QWidget *CalcTableView::addRow(int height, const QString &objectName)
{
    auto *row = new QWidget(m_content);
    row->setObjectName(objectName);
    row->setAttribute(Qt::WA_StyledBackground);
    // A provisional width; relayout gives every row the viewport's width.
    row->resize(m_content->width(), height);
    row->installEventFilter(this);
    // New rows are appended visible, below every row before them.
    m_rows.append({row, height, false});
    row->show();
    relayout();
    return row;
}

void CalcTableView::setRowHidden(QWidget *row, bool hidden)
{
    for (Row &r : m_rows) {
        // Only a real change relayouts; a widget not in the list is left alone.
        if (r.widget == row && r.hidden != hidden) {
            r.hidden = hidden;
            row->setVisible(!hidden);
            relayout();
        }
    }
}

bool CalcTableView::isRowHidden(QWidget *row) const
{
    for (const Row &r : m_rows) {
        if (r.widget == row)
            return r.hidden;
    }
    // A widget not in the list counts as hidden, so tapRow, placePinnedRow and scrollRowToVisible
    // ignore it.
    return true;
}

QList<QWidget *> CalcTableView::rows() const
{
    QList<QWidget *> out;
    for (const Row &r : m_rows)
        out.append(r.widget);
    return out;
}

QList<QWidget *> CalcTableView::visibleRows() const
{
    QList<QWidget *> out;
    for (const Row &r : m_rows) {
        if (!r.hidden && r.widget)
            out.append(r.widget);
    }
    return out;
}

int CalcTableView::rowsHeight() const
{
    int h = 0;
    for (const Row &r : m_rows) {
        if (!r.hidden && r.widget)
            h += r.height;
    }
    return h;
}

void CalcTableView::setPinnedRow(QWidget *row)
{
    m_pinned = row;
    relayout();
}

void CalcTableView::placePinnedRow()
{
    if (!m_pinned || isRowHidden(m_pinned))
        return;
    // Moved to the scroll offset in content coordinates, so it shows at the viewport's top; raise
    // keeps it above the rows scrolling beneath it.
    m_pinned->move(0, scrollOffset());
    m_pinned->raise();
}

void CalcTableView::setBottomInset(int inset)
{
    m_bottomInset = qMax(0, inset);
    relayout();
}

void CalcTableView::scrollRowToVisible(QWidget *row, int visibleHeight)
{
    if (!row || isRowHidden(row))
        return;
    const int top = row->y();
    const int bottom = top + row->height();
    // The pinned row covers the top of the view, so its height is kept clear when the target row
    // is another one.
    const int pinned = m_pinned && row != m_pinned && !isRowHidden(m_pinned) ? m_pinned->height() : 0;
    int offset = scrollOffset();
    // Example: offset 100, visibleHeight 400, row at 520..580 and a 44-high pinned row. 580 > 500
    // sets the offset to 180; 520 is not below 224, so 180 stays. The top check runs last, so a
    // row taller than the space shows its top.
    if (bottom > offset + visibleHeight)
        offset = bottom - visibleHeight;
    if (top < offset + pinned)
        offset = top - pinned;
    m_programmaticScroll = true;
    verticalScrollBar()->setValue(offset);
    m_programmaticScroll = false;
}

int CalcTableView::scrollOffset() const
{
    return verticalScrollBar()->value();
}

void CalcTableView::tapRow(QWidget *row)
{
    if (row && !isRowHidden(row))
        Q_EMIT rowTapped(row);
}

void CalcTableView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void CalcTableView::relayout()
{
    const int w = viewport()->width();
    int y = 0;
    for (const Row &r : m_rows) {
        if (r.hidden || !r.widget)
            continue;
        r.widget->setGeometry(0, y, w, r.height);
        y += r.height;
    }
    // The content always fills the view, so a tap below the rows lands on it.
    m_content->resize(w, qMax(y + m_bottomInset, viewport()->height()));
    placePinnedRow();
}

void CalcTableView::startScrollGesture()
{
    m_dragging = true;
    Q_EMIT scrollBegan();
}

bool CalcTableView::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // Any other filtered widget counts as a row, since rows are the only other widgets the view
    // filters.
    const bool isRow = widget && widget != m_content && widget != viewport();
    const bool isBackground = widget == m_content || widget == viewport();
    if (!isRow && !isBackground)
        return QScrollArea::eventFilter(watched, event);

    // Drags, flicks and the wheel are the scroller's; a press it turns into
    // a drag gets its cancel (a release far away) after scrollBegan.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            break;
        m_pressed = widget;
        m_dragging = false;
        // The press is consumed, and m_dragging is reset so only a drag begun after this press
        // cancels the tap.
        return true;
    }
    case QEvent::MouseMove:
        if (!m_pressed)
            break;
        return true;
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !m_pressed)
            break;
        // A pointer copy taken before m_pressed is cleared; it is null if the pressed row was
        // deleted, and the tap is then dropped.
        QPointer<QWidget> pressed = m_pressed;
        const bool tap = !m_dragging;
        m_pressed = nullptr;
        m_dragging = false;
        if (tap) {
            if (pressed == m_content || pressed == viewport())
                Q_EMIT backgroundTapped();
            else if (pressed)
                tapRow(pressed);
        }
        return true;
    }
    case QEvent::Wheel:
        // Here when the scroller had nothing to scroll.
        if (widget == viewport())
            Q_EMIT scrollBegan();
        // The wheel event still goes on to QScrollArea.
        break;
    default: break;
    }
    return QScrollArea::eventFilter(watched, event);
}
