#include "service/PagedListView.h"

#include "service/PagedListModel.h"
#include "util/RequestFailure.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QRect>
#include <algorithm>

PagedListView::PagedListView(QWidget *area)
    : m_table(new ScrollTableView(area))
{
    m_pull = new PullRefreshController(m_table, this);
    connect(m_pull, &PullRefreshController::refreshRequested, this, [this] { startPull(-1); });
    connect(m_pull, &PullRefreshController::loadMoreRequested, this, [this] { startPull(1); });
    connect(m_table, &ScrollTableView::didScroll, this, &PagedListView::keepNearPictures);
    // Ctrl+R loads the first page again, as pulling down does.
    connect(m_table, &ScrollTableView::refreshRequested, m_pull, [this] { m_pull->startLoading(-1); });
}

PagedListView::~PagedListView()
{
    // The table stops asking for rows, the model goes with its load and the
    // downloads of its records, then the widgets that show them.
    if (m_table)
        m_table->setDataSource({});
    if (m_model) {
        m_model->disconnect();
        delete m_model;
    }
    delete m_pull;
    delete m_emptyView;
    delete m_table;
}

void PagedListView::setModel(PagedListModel *model)
{
    m_model = model;
    model->setParent(this);
    connect(model, &PagedListModel::loadFailed, this, [this](PagedListModel::Load, HttpRequest *request) {
        if (m_failureReport)
            m_failureReport(request);
        else
            RequestFailure::report();
    });
    connect(model, &PagedListModel::loadEnded, this, &PagedListView::loadEnded);
    connect(model, &PagedListModel::entriesChanged, this, [this] { m_pull->setHasMore(m_model->hasMore()); });
    connect(model, &PagedListModel::hasMoreChanged, m_pull, &PullRefreshController::setHasMore);
    connect(model, &PagedListModel::rowChanged, this, [this](int row) {
        m_table->reloadRow(row, true);
        // A picture that arrived for a row far off is not held.
        keepNearPictures();
    });
    // A row reads as its record's sentence, when the table shows the model's
    // rows one for one.
    m_table->setAccessibleText([this](int row) {
        if (!m_model || m_table->numberOfRows() != m_model->rowCount())
            return QString();
        return m_model->data(m_model->index(row), Qt::AccessibleTextRole).toString();
    });
}

void PagedListView::setEmptyView(QWidget *emptyView)
{
    m_emptyView = emptyView;
}

void PagedListView::setGeometry(const QRect &area)
{
    m_table->setGeometry(area);
    if (m_emptyView)
        m_emptyView->setGeometry(area);
}

void PagedListView::startPull(int pullType)
{
    if (!m_model)
        return;
    m_isPull = true;
    if (m_beforePull)
        m_beforePull();
    if (pullType == -1)
        m_model->refresh();
    else
        m_model->loadMore();
}

void PagedListView::endPull()
{
    if (!m_isPull)
        return;
    m_pull->stopLoading();
    m_isPull = false;
}

void PagedListView::loadEnded()
{
    endPull();
    if (m_beforeReload)
        m_beforeReload();
    m_table->reloadData();
    updateEmptyView();
    keepNearPictures();
    if (m_afterReload)
        m_afterReload();
}

void PagedListView::updateEmptyView()
{
    if (!m_model || !m_emptyView)
        return;
    const bool empty = m_model->count() == 0;
    if (m_emptyOnlyAfterAnswer && empty && (!m_model->hasAnswered() || m_model->lastLoadFailed()))
        return;
    m_emptyView->setVisible(empty);
    if (empty)
        m_emptyView->raise();
}

void PagedListView::keepNearPictures()
{
    if (!m_model)
        return;
    const QList<int> shown = m_table->visibleRows();
    // A table not laid out yet shows no rows: nothing is judged far then.
    if (shown.isEmpty())
        return;
    const auto [first, last] = std::minmax_element(shown.cbegin(), shown.cend());
    m_model->keepPicturesOf(*first - kPictureRowsKept, *last + kPictureRowsKept);
}
