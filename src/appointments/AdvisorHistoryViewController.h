#pragma once

#include "app/BaseViewController.h"

#include <memory>

#include <QStringList>

class AdvisorHistoryListModel;
class AdvisorHistoryModel;
class HttpRequest;
class PagedListView;
class PullRefreshController;
class ScrollTableView;

// "历史预约": the bookings of this user and device, ten a page, pulled down to
// refresh and up for the next page; an empty first page shows the empty
// view. The list is read only; the calendar mark of a row offers that
// booking as a calendar file.
class AdvisorHistoryViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "历史预约";
    static constexpr const char *kEmptyFirstLine = "您还没有预约过哦，";
    static constexpr const char *kEmptySecondLine = "赶紧去预约吧！";

    explicit AdvisorHistoryViewController(QWidget *parent = nullptr);
    ~AdvisorHistoryViewController() override;

    // modelArray: every row loaded so far.
    int count() const;
    const AdvisorHistoryModel *modelAt(int row) const;
    AdvisorHistoryListModel *model() const { return m_model; }
    // The page being loaded, else the page last shown.
    int currentPage() const;
    bool isHasMore() const;
    int pullType() const;
    bool isPull() const;
    QStringList fileObjects() const { return m_fileObjects; }
    HttpRequest *questionRequest() const;
    ScrollTableView *tableView() const { return m_tableView; }
    PullRefreshController *pullController() const { return m_pull; }
    QWidget *emptyView() const { return m_emptyView; }

    // Sends the request of the current page (the running one is cancelled).
    void sendRequest();
    // The calendar sheet for a row.
    void offerCalendar(int row);

    void viewDidLoad() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AdvisorHistoryListModel *m_model = nullptr;
    ScrollTableView *m_tableView = nullptr;
    PullRefreshController *m_pull = nullptr;
    QWidget *m_emptyView = nullptr;
    QStringList m_fileObjects;
    QPoint m_pressPoint;
    // The table, the gestures, the placeholder and the model, taken down first.
    std::unique_ptr<PagedListView> m_list;
};
