/*
 * Shows sections of rows in a scroll area, with every row's content taken from the DataSource
 * callbacks. Each section has a body widget holding its ExpandableRow widgets, and an openable
 * section's first row is its heading. The body's height follows a progress value from 0 closed to
 * 1 open, which also turns the heading's marker. Rows are made lazily: a closed section has only
 * its heading until it opens or a row is asked for. A tap comes back through tapRow, which either
 * toggles the section or selects the row and reports it.
 */
#include "widgets/ExpandableTableView.h"

#include "platform/Durations.h"
#include "widgets/FlickScroll.h"
#include "widgets/Icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QVariantAnimation>
#include <utility>

namespace {

constexpr int kTextInset = 15;
constexpr int kChildIndent = 16;
constexpr int kMarkerBox = 12;
constexpr int kMarkerRightInset = 14;
constexpr qreal kMarkerOpenAngle = 90;

// Style sheet rules on the row's properties are re-matched only after unpolish and polish, so a
// changed property needs this to change the look.
void repolish(QWidget *w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

// One row: its background and hairline come from the style sheet
// (#ExpandableRow with the properties heading, child and selected); the text
// is elided rather than cut, and a heading carries the marker on the right.
class ExpandableRow : public QWidget
{
public:
    ExpandableRow(ExpandableTableView *table, int section, int row, QWidget *parent)
        : QWidget(parent),
          m_table(table),
          m_section(section),
          m_row(row)
    {
        setObjectName(QStringLiteral("ExpandableRow"));
        // A plain QWidget subclass gets its background from the style sheet only with this
        // attribute.
        setAttribute(Qt::WA_StyledBackground);
        setAttribute(Qt::WA_Hover);
    }

    void setText(const QString &text)
    {
        m_text = text;
        update();
    }
    QString text() const { return m_text; }
    void setHeading(bool heading) { m_heading = heading; }
    // The cell fills the row and follows it on resize. m_cell is a QPointer, so once the cell is
    // deleted paintEvent goes back to drawing text.
    void setCell(QWidget *cell)
    {
        m_cell = cell;
        m_cell->setParent(this);
        m_cell->setGeometry(rect());
        m_cell->show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOption opt;
        opt.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
        // A row with a cell draws only its background.
        if (m_cell)
            return;
        const QColor fg = palette().color(QPalette::WindowText);
        const bool child = property("child").toBool();
        int left = kTextInset + (child ? kChildIndent : 0);
        int right = width() - kTextInset;
        // A heading keeps 32 px on the right free for the marker (14 inset, 12 box, 6 gap); a
        // child row's text starts 31 px in.
        if (m_heading)
            right = width() - kMarkerRightInset - kMarkerBox - 6;
        p.setPen(fg);
        p.setFont(font());
        const QRect textRect(left, 0, qMax(0, right - left), height());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width()));
        if (m_heading) {
            const QRectF box(width() - kMarkerRightInset - kMarkerBox, (height() - kMarkerBox) / 2.0, kMarkerBox,
                             kMarkerBox);
            p.translate(box.center());
            // Rotated about the box centre by the section's progress: 0° closed, 90° open, in
            // between while animating.
            p.rotate(m_table->markerAngle(m_section));
            p.translate(-box.center());
            QColor marker = fg;
            marker.setAlphaF(0.7);
            Icons::paint(&p, Icons::Kind::Chevron, box, marker);
        }
    }

    void resizeEvent(QResizeEvent *) override
    {
        if (m_cell)
            m_cell->setGeometry(rect());
    }

    // Drags are the list's scroller's: it cancels the press of a row it
    // takes the finger from, so a release here is a tap.
    void mousePressEvent(QMouseEvent *e) override
    {
        // Other buttons go on to the parent.
        if (e->button() != Qt::LeftButton) {
            e->ignore();
            return;
        }
        m_pressed = true;
        e->accept();
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release outside the row, or without a press here, is not a tap.
        const bool tap = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        m_pressed = false;
        if (tap)
            m_table->tapRow(m_section, m_row); // may rebuild the list: nothing after this
    }

private:
    ExpandableTableView *m_table;
    int m_section;
    int m_row;
    QString m_text;
    bool m_heading = false;
    QPointer<QWidget> m_cell;
    bool m_pressed = false;
};

} // namespace

ExpandableTableView::ExpandableTableView(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ExpandableTableView"));
    setFrameShape(QFrame::NoFrame);
    // The content is sized by relayout, not by the scroll area.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Phone-like: no bar taking room, the rows scroll under the finger.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("ExpandableTableContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    setWidget(m_content);
    FlickScroll::enable(this);
}

ExpandableTableView::~ExpandableTableView()
{
    for (auto &s : m_sections) {
        if (s.animation)
            s.animation->stop();
    }
}

void ExpandableTableView::setDataSource(DataSource dataSource)
{
    m_source = std::move(dataSource);
    reloadData();
}

void ExpandableTableView::setHeaderView(QWidget *header)
{
    // Setting the same header again keeps it. A replaced header is deleted later, and null removes
    // the header.
    if (m_header && m_header != header)
        m_header->deleteLater();
    m_header = header;
    if (header) {
        header->setParent(m_content);
        header->show();
    }
    relayout();
}

void ExpandableTableView::setRowHeight(int height)
{
    // Never below 1 px; a full reload rebuilds every row at the new height.
    m_rowHeight = qMax(1, height);
    reloadData();
}

int ExpandableTableView::rowHeightFor(int section, int row) const
{
    // A positive height from the source wins, and 0 or less means the default; the city pane
    // returns 0 for its province rows.
    if (m_source.rowHeight) {
        const int h = m_source.rowHeight(section, row);
        if (h > 0)
            return h;
    }
    return m_rowHeight;
}

void ExpandableTableView::reloadData()
{
    // Open states are remembered by index, so after a reload a section reopens only if it is still
    // openable at the same place.
    QList<bool> wasOpen;
    for (auto &s : m_sections) {
        wasOpen << s.open;
        if (s.animation)
            s.animation->stop();
        // Later: the tap that led here may still be inside one of these rows.
        s.body->hide();
        s.body->deleteLater();
    }
    m_sections.clear();

    const int count = m_source.numberOfSections ? qMax(0, m_source.numberOfSections()) : 0;
    for (int si = 0; si < count; ++si) {
        Section s;
        const int rows = m_source.rowsInSection ? qMax(0, m_source.rowsInSection(si)) : 0;
        // A section opens only if it has rows and canOpen agrees; without a canOpen callback no
        // section opens.
        s.openable = rows > 0 && m_source.canOpen && m_source.canOpen(si);
        s.open = s.openable && wasOpen.value(si, false);
        // Sections that cannot open stay at full progress, so all their rows show.
        s.progress = (!s.openable || s.open) ? 1 : 0;
        s.body = new QWidget(m_content);
        s.body->setObjectName(QStringLiteral("ExpandableSection"));
        s.rowCount = rows;
        m_sections << s;
        // A closed section shows only its heading: the rest waits.
        const int made = s.openable && !s.open ? qMin(rows, 1) : rows;
        for (int r = 0; r < made; ++r)
            makeRow(si, r);
        m_sections[si].body->show();
    }
    // A selection pointing past the new sections or rows is dropped.
    if (m_selSection >= 0 && (m_selSection >= count || m_selRow >= m_sections[m_selSection].rowCount)) {
        m_selSection = -1;
        m_selRow = -1;
    }
    // Sets each section's row visibility from its progress before the first layout.
    for (int si = 0; si < count; ++si)
        applyProgress(si, m_sections[si].progress);
    updateRowStates();
    relayout();
}

void ExpandableTableView::makeRow(int section, int r) const
{
    // Rows are made on demand, from const lookups too.
    auto *self = const_cast<ExpandableTableView *>(this);
    Section &s = self->m_sections[section];
    auto *row = new ExpandableRow(self, section, r, s.body);
    // Only openable sections have a heading and child rows; in the others every row is plain.
    row->setHeading(s.openable && r == 0);
    row->setProperty("heading", s.openable && r == 0);
    row->setProperty("child", s.openable && r > 0);
    row->setProperty("selected", false);
    // A cell wins over text, so a row with a cell has no text and rowText gives an empty string
    // for it.
    QWidget *cell = m_source.cellFactory ? m_source.cellFactory(section, r) : nullptr;
    if (cell)
        row->setCell(cell);
    else if (m_source.cellText)
        row->setText(m_source.cellText(section, r));
    // Rows are made in order, so rows[r] is always row r.
    s.rows << row;
}

void ExpandableTableView::makeRows(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return;
    const Section &s = m_sections[section];
    const int made = int(s.rows.size());
    // A section whose rows are all made is left alone, so repeated calls cost nothing.
    if (made >= s.rowCount)
        return;
    for (int r = made; r < s.rowCount; ++r)
        makeRow(section, r);
    auto *self = const_cast<ExpandableTableView *>(this);
    const Section &now = m_sections[section];
    // Only the new rows get a visibility, since row 0 always shows; they stay hidden while the
    // section's progress is 0.
    for (int r = qMax(made, 1); r < now.rows.size(); ++r)
        now.rows[r]->setVisible(now.progress > 0);
    // A row made after it was selected needs its selected state applied.
    self->updateRowStates();
    self->relayout();
}

bool ExpandableTableView::hasRow(int section, int row) const
{
    // Checks against the source's row count, whether the row is made yet or not.
    return section >= 0 && section < m_sections.size() && row >= 0 && row < m_sections[section].rowCount;
}

int ExpandableTableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections[section].rowCount : 0;
}

bool ExpandableTableView::canOpenSection(int section) const
{
    return section >= 0 && section < m_sections.size() && m_sections[section].openable;
}

bool ExpandableTableView::isSectionOpen(int section) const
{
    return canOpenSection(section) && m_sections[section].open;
}

void ExpandableTableView::openSection(int section, bool animated)
{
    setSectionOpen(section, true, animated);
}

void ExpandableTableView::closeSection(int section, bool animated)
{
    setSectionOpen(section, false, animated);
}

void ExpandableTableView::toggleSection(int section, bool animated)
{
    if (canOpenSection(section))
        setSectionOpen(section, !m_sections[section].open, animated);
}

qreal ExpandableTableView::markerAngle(int section) const
{
    if (!canOpenSection(section))
        return 0;
    // Halfway through, progress 0.5 gives 45°.
    return m_sections[section].progress * kMarkerOpenAngle;
}

bool ExpandableTableView::isAnimating() const
{
    for (const auto &s : m_sections) {
        if (s.animation && s.animation->state() == QAbstractAnimation::Running)
            return true;
    }
    return false;
}

void ExpandableTableView::setSectionOpen(int section, bool open, bool animated)
{
    if (!canOpenSection(section))
        return;
    // With single-open on, the other sections close first; those calls pass false, so they never
    // loop back here.
    if (open && m_singleOpen) {
        for (int i = 0; i < m_sections.size(); ++i) {
            if (i != section && m_sections[i].open)
                setSectionOpen(i, false, animated);
        }
    }
    // Rows are made before any animation so there is something to reveal.
    if (open)
        makeRows(section);
    Section &s = m_sections[section];
    if (s.animation)
        s.animation->stop(); // deletes itself
    const bool changed = s.open != open;
    s.open = open;
    const qreal target = open ? 1 : 0;
    // A hidden table, or a call without animation, jumps straight to the end state.
    if (!animated || !isVisible()) {
        applyProgress(section, target);
    } else if (s.progress != target) {
        auto *anim = new QVariantAnimation(this);
        anim->setStartValue(s.progress);
        anim->setEndValue(target);
        // A partly turned marker finishes its turn in the time left.
        anim->setDuration(Durations::animation(qRound(kMarkerSpinMs * qAbs(target - s.progress))));
        anim->setEasingCurve(QEasingCurve::InOutQuad);
        connect(anim, &QVariantAnimation::valueChanged, this,
                [this, section](const QVariant &v) { applyProgress(section, v.toReal()); });
        // The end value is applied again on finish, so the state lands exactly on the target.
        connect(anim, &QVariantAnimation::finished, this, [this, section, target] { applyProgress(section, target); });
        s.animation = anim;
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Only a real change of open state is signalled; opening an open section is not.
    if (changed)
        Q_EMIT sectionToggled(section, open);
}

void ExpandableTableView::applyProgress(int section, qreal progress)
{
    if (section < 0 || section >= m_sections.size())
        return;
    Section &s = m_sections[section];
    // Non-openable sections ignore the value and stay at 1.
    s.progress = s.openable ? progress : 1;
    // Rows below the heading show as soon as progress leaves 0; the body height set in relayout
    // clips them while they slide in.
    for (int r = 1; r < s.rows.size(); ++r)
        s.rows[r]->setVisible(s.progress > 0);
    // The heading repaints so its marker follows the progress.
    if (!s.rows.isEmpty())
        s.rows[0]->update();
    relayout();
}

void ExpandableTableView::relayout()
{
    const int w = viewport()->width();
    int y = 0;
    if (m_header) {
        // A header with a fixed height gets that height; any other gets its size hint.
        const int hh = m_header->minimumHeight() == m_header->maximumHeight() ? m_header->minimumHeight()
                                                                              : m_header->sizeHint().height();
        m_header->setGeometry(0, 0, w, qMax(0, hh));
        y += m_header->height();
    }
    for (int si = 0; si < m_sections.size(); ++si) {
        Section &s = m_sections[si];
        int ry = 0;
        int first = 0;
        int rest = 0;
        for (int r = 0; r < s.rows.size(); ++r) {
            const int h = rowHeightFor(si, r);
            s.rows[r]->setGeometry(0, ry, w, h);
            ry += h;
            (r == 0 ? first : rest) += h;
        }
        // Only made rows count, so a closed section is just its heading. A 44 px heading and three
        // 44 px rows at progress 0.5 give a body of 44 + 66 = 110 px.
        const int visible = s.openable ? first + qRound(rest * s.progress) : first + rest;
        s.body->setGeometry(0, y, w, visible);
        y += visible;
    }
    // At least 1 px high, even with no sections.
    m_content->resize(w, qMax(y, 1));
}

void ExpandableTableView::updateRowStates()
{
    for (int si = 0; si < m_sections.size(); ++si) {
        for (int r = 0; r < m_sections[si].rows.size(); ++r) {
            QWidget *row = m_sections[si].rows[r];
            const bool selected = si == m_selSection && r == m_selRow;
            // Only rows whose state changed are repolished.
            if (row->property("selected").toBool() != selected) {
                row->setProperty("selected", selected);
                repolish(row);
            }
        }
    }
}

void ExpandableTableView::selectRow(int section, int row)
{
    // An invalid index clears the selection instead.
    if (!hasRow(section, row)) {
        m_selSection = -1;
        m_selRow = -1;
    } else {
        m_selSection = section;
        m_selRow = row;
    }
    updateRowStates();
}

void ExpandableTableView::clearSelection()
{
    selectRow(-1, -1);
}

QWidget *ExpandableTableView::rowWidget(int section, int row) const
{
    if (!hasRow(section, row))
        return nullptr;
    // Asking for a row not made yet makes the rest of its section, which also relayouts.
    if (row >= m_sections[section].rows.size())
        makeRows(section);
    return m_sections[section].rows[row];
}

bool ExpandableTableView::isRowVisible(int section, int row) const
{
    if (!hasRow(section, row))
        return false;
    const Section &s = m_sections[section];
    // Goes by the open state, not the progress, so the rows of a closing section count as hidden
    // at once.
    return !s.openable || row == 0 || s.open;
}

QString ExpandableTableView::rowText(int section, int row) const
{
    // Every row is an ExpandableRow, so the cast holds.
    auto *w = static_cast<ExpandableRow *>(rowWidget(section, row));
    return w ? w->text() : QString();
}

void ExpandableTableView::scrollToRow(int section, int row)
{
    QWidget *w = rowWidget(section, row);
    if (!w)
        return;
    const QPoint centre = w->mapTo(m_content, w->rect().center());
    // A margin of half the row plus one keeps the whole row in view around its centre.
    ensureVisible(centre.x(), centre.y(), 0, w->height() / 2 + 1);
}

void ExpandableTableView::tapRow(int section, int row)
{
    // Taps on rows of a closed or closing section are ignored.
    if (!isRowVisible(section, row))
        return;
    if (canOpenSection(section) && row == 0) {
        toggleSection(section, true);
        return;
    }
    selectRow(section, row);
    // The callback may delete the table, so the signal is sent only if it still exists.
    QPointer<ExpandableTableView> self(this);
    if (m_source.didSelect)
        m_source.didSelect(section, row);
    if (self)
        Q_EMIT didSelectRow(section, row);
}

void ExpandableTableView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Rows follow the viewport's new width.
    relayout();
}
