/*
 * Runs pull-to-refresh and load-more on a ScrollTableView from its scroll and its scroller's
 * drags. didScroll sorts the overscroll into m_pullType and sets the header's text while a drag
 * lasts, didEndDragging starts a load when the release is past kThreshold, and stopLoading
 * animates the margins back to zero. placeHeader puts the header above the first row or below the
 * last. startLoading and stopLoading bracket each load, and m_returning covers the animation that
 * follows.
 */
#include "widgets/PullRefreshController.h"

#include "widgets/ScrollTableView.h"

#include <QDateTime>

PullRefreshController::PullRefreshController(ScrollTableView *tableView, QObject *parent)
    : QObject(parent ? parent : tableView),
      m_table(tableView)
{
    // The header is a child of the table, which owns it.
    m_header = new PullRefreshView(tableView);
    m_header->hide();
    // The gesture is the list's scroller's: its drags and the overscroll they leave.
    connect(tableView, &ScrollTableView::didScroll, this, &PullRefreshController::didScroll);
    connect(tableView->scroller(), &FlickScroll::willBeginDragging, this, &PullRefreshController::willBeginDragging);
    connect(tableView->scroller(), &FlickScroll::didEndDragging, this, &PullRefreshController::didEndDragging);
    // The bottom header's place follows the content's end, so it moves when rows are added.
    connect(tableView, &ScrollTableView::contentHeightChanged, this, &PullRefreshController::placeHeader);
}

PullRefreshController::~PullRefreshController() = default;

void PullRefreshController::setHasMore(bool hasMore)
{
    m_hasMore = hasMore;
}

qreal PullRefreshController::pulledDown() const
{
    // An offset of -80 means the content is pulled 80 points down.
    return -m_table->contentOffsetY();
}

qreal PullRefreshController::pulledUp() const
{
    // How far the view's bottom passes the content's end: offset 500, height 400 and content 850
    // give 50.
    return m_table->contentOffsetY() + m_table->height() - m_table->contentHeight();
}

void PullRefreshController::didScroll()
{
    if (!m_table)
        return;
    // While a load runs, the pull type and header text stay as they are; the header only follows
    // the scroll.
    if (m_isLoading) {
        placeHeader();
        return;
    }
    // Once cleared here, hasMore stays false until setHasMore(true).
    if (m_endsWhenContentFits && m_table->height() > m_table->contentHeight())
        m_hasMore = false;
    // A pull past the top wins over load-more.
    if (m_table->contentOffsetY() < 0)
        m_pullType = -1;
    else if (m_hasMore && m_loadMoreEnabled)
        m_pullType = 1;
    else
        m_pullType = 0;

    // Only a drag changes the text, so the scroll that follows a release leaves it as it was.
    if (m_isDragging && !m_returning) {
        if (m_pullType == -1)
            m_header->setState(PullRefreshView::Direction::Down,
                               pulledDown() > kThreshold ? PullRefreshView::State::Pulling
                                                         : PullRefreshView::State::Normal);
        else if (m_pullType == 1)
            m_header->setState(PullRefreshView::Direction::Up,
                               pulledUp() > kThreshold ? PullRefreshView::State::Pulling
                                                       : PullRefreshView::State::Normal);
    }
    placeHeader();
}

void PullRefreshController::placeHeader()
{
    if (!m_table)
        return;
    m_header->resize(m_table->width(), PullRefreshView::kHeight);
    const qreal offset = m_table->contentOffsetY();
    // While loading or returning, the side comes from the header's direction, since the offset no
    // longer reflects the pull that started the load.
    const bool above =
        m_isLoading || m_returning ? m_header->direction() == PullRefreshView::Direction::Down : m_pullType == -1;
    const bool below = m_isLoading || m_returning ? !above : m_pullType == 1;
    if (above)
        m_header->move(0, qRound(-PullRefreshView::kHeight - offset));
    else if (below)
        m_header->move(0, qRound(m_table->contentHeight() - offset));
    m_header->setVisible(above || below);
    m_header->raise();
}

void PullRefreshController::willBeginDragging()
{
    // A drag that begins during a load is not tracked, so its release cannot start another load.
    if (m_isLoading)
        return;
    m_isDragging = true;
}

void PullRefreshController::didEndDragging()
{
    const bool wasDragging = m_isDragging;
    m_isDragging = false;
    // A release with no tracked drag, or with nothing to load, is ignored.
    if (!wasDragging || m_isLoading || m_pullType == 0 || !m_table)
        return;
    if (m_pullType == -1 && pulledDown() > kThreshold)
        startLoading(-1);
    else if (m_pullType == 1 && pulledUp() > kThreshold)
        startLoading(1);
}

void PullRefreshController::startLoading(int pullType)
{
    // Any pullType other than -1 or 1 is ignored, as is a second start while a load runs.
    if (!m_table || m_isLoading || (pullType != -1 && pullType != 1))
        return;
    // A load that ends while the previous one's margin is still returning
    // finishes that return first, so its end cannot undo this load's state.
    m_table->finishInsetAnimation();
    m_isLoading = true;
    m_returning = false;
    m_pullType = pullType;
    const auto direction = pullType == -1 ? PullRefreshView::Direction::Down : PullRefreshView::Direction::Up;
    m_header->setState(direction, PullRefreshView::State::Loading);
    // The kThreshold inset keeps the header in view on its side while the load runs.
    if (pullType == -1)
        m_table->setContentInsets(kThreshold, 0);
    else
        m_table->setContentInsets(0, kThreshold);
    placeHeader();
    if (pullType == -1)
        Q_EMIT refreshRequested();
    else
        Q_EMIT loadMoreRequested();
}

void PullRefreshController::stopLoading()
{
    if (!m_isLoading || !m_table)
        return;
    m_isLoading = false;
    m_returning = true;
    // The side is read now and kept for the end of the animation, where the header returns to its
    // plain state on that side.
    const auto direction = m_header->direction();
    m_header->setLastUpdated(QDateTime::currentDateTime());
    // The callback comes after kReturnMs; the QPointer guard makes it do nothing if the controller
    // has been destroyed by then.
    m_table->animateContentInsets(0, 0, kReturnMs, [this, direction, guard = QPointer<PullRefreshController>(this)] {
        if (!guard)
            return;
        m_returning = false;
        m_header->setState(direction, PullRefreshView::State::Normal);
        placeHeader();
        Q_EMIT loadingFinished();
    });
}
