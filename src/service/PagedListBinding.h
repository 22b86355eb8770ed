#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class PagedListModel;
class PullRefreshController;
class ScrollTableView;

// What every paged list screen does with its list: pulling down asks for the
// first page, pulling up for the next; a failed load reports through the one
// failure helper; when a load ends the gesture that started it springs back,
// the table redraws and the empty view shows exactly when there are no rows.
// Pull-more follows the model's "has more".
class PagedListBinding : public QObject
{
    Q_OBJECT
public:
    PagedListBinding(PagedListModel *model, ScrollTableView *table, PullRefreshController *pull, QWidget *emptyView,
                     QObject *parent);

    // A load started by a pull gesture is running.
    bool isPull() const { return m_isPull; }
    // -1: pull down (the first page), 1: pull up (the next page).
    void startPull(int pullType);
    // Ends a pull-started load: the header springs back.
    void endPull();
    // The empty view waits for an answer that came: a failed first page
    // leaves the list blank.
    void setEmptyOnlyAfterAnswer(bool afterAnswer) { m_emptyOnlyAfterAnswer = afterAnswer; }
    // Work of the screen after each load, before the table redraws.
    void setBeforeReload(std::function<void()> work) { m_beforeReload = std::move(work); }
    void updateEmptyView();

private:
    void loadEnded();

    QPointer<PagedListModel> m_model;
    ScrollTableView *m_table = nullptr;
    PullRefreshController *m_pull = nullptr;
    QWidget *m_emptyView = nullptr;
    std::function<void()> m_beforeReload;
    bool m_isPull = false;
    bool m_emptyOnlyAfterAnswer = false;
};
