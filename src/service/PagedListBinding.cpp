/*
 * Ties one paged list model to its table, pull controller and empty view. A pull gesture calls
 * startPull, which marks the load as pull-started and asks the model for the first or next page.
 * The model's loadEnded then springs the gesture back, runs the screen's beforeReload work,
 * redraws the table and updates the empty view. "Has more" reaches the controller after every
 * entries change and on every hasMore change.
 */
#include "service/PagedListBinding.h"

#include "service/PagedListModel.h"
#include "util/RequestFailure.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

PagedListBinding::PagedListBinding(PagedListModel *model, ScrollTableView *table, PullRefreshController *pull,
                                   QWidget *emptyView, QObject *parent)
    : QObject(parent),
      m_model(model),
      m_table(table),
      m_pull(pull),
      m_emptyView(emptyView)
{
    // startPull treats -1 as a refresh and any other value as the next page.
    connect(m_pull, &PullRefreshController::refreshRequested, this, [this] { startPull(-1); });
    connect(m_pull, &PullRefreshController::loadMoreRequested, this, [this] { startPull(1); });
    connect(m_model, &PagedListModel::loadFailed, this, [] { RequestFailure::report(); });
    connect(m_model, &PagedListModel::loadEnded, this, &PagedListBinding::loadEnded);
    connect(m_model, &PagedListModel::entriesChanged, this, [this] { m_pull->setHasMore(m_model->hasMore()); });
    connect(m_model, &PagedListModel::hasMoreChanged, m_pull, &PullRefreshController::setHasMore);
    connect(m_model, &PagedListModel::rowChanged, this, [this](int row) { m_table->reloadRow(row, true); });
}

void PagedListBinding::startPull(int pullType)
{
    // m_model is a QPointer, so a destroyed model reads as null and the gesture asks for nothing.
    if (!m_model)
        return;
    m_isPull = true;
    if (pullType == -1)
        m_model->refresh();
    else
        m_model->loadMore();
}

void PagedListBinding::endPull()
{
    // Loads started outside a gesture (fetchMore, a screen's own refresh) leave the controller's
    // loading state alone.
    if (!m_isPull)
        return;
    m_pull->stopLoading();
    m_isPull = false;
}

void PagedListBinding::loadEnded()
{
    endPull();
    // Runs before the redraw so the table reads the screen's updated state.
    if (m_beforeReload)
        m_beforeReload();
    m_table->reloadData();
    updateEmptyView();
}

void PagedListBinding::updateEmptyView()
{
    if (!m_model || !m_emptyView)
        return;
    const bool empty = m_model->count() == 0;
    // For example, a failed first page has zero rows and lastLoadFailed set, so the empty view
    // keeps its previous visibility.
    if (m_emptyOnlyAfterAnswer && empty && (!m_model->hasAnswered() || m_model->lastLoadFailed()))
        return;
    m_emptyView->setVisible(empty);
    // Keeps the empty view above the table, which may share its area.
    if (empty)
        m_emptyView->raise();
}
