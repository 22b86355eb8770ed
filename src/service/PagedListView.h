#pragma once

#include "service/PagedListModel.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class HttpRequest;
class QRect;

// The list part every paged list screen shares: the table in the screen's
// content area, its pull gestures, the placeholder while the list is empty,
// and the paged model whose rows the table shows. Pulling down asks for the
// first page, pulling up for the next; a failed load is reported; when a load
// ends the gesture that started it springs back, the table redraws and the
// placeholder shows exactly when there are no rows. Pull-more follows the
// model's "has more". Rows far off screen give up their decoded pictures and
// take them back when they come near again.
//
// It owns all of these and takes them down in one order: the table lets go
// of its rows, the model goes with its load and its records' downloads (no
// answer can reach a screen being destroyed), then the gestures, the
// placeholder and the table. A screen holds it in a std::unique_ptr and lets
// it go first in its destructor.
class PagedListView : public QObject
{
    Q_OBJECT
public:
    // Rows this many rows above or below those on screen keep their pictures.
    static constexpr int kPictureRowsKept = 20;

    // The table is made in area (the screen's content view).
    explicit PagedListView(QWidget *area);
    ~PagedListView() override;

    // The model the table shows, taken over; set once.
    void setModel(PagedListModel *model);
    // The placeholder over the table's area, taken over.
    void setEmptyView(QWidget *emptyView);

    PagedListModel *model() const { return m_model; }
    ScrollTableView *table() const { return m_table; }
    PullRefreshController *pull() const { return m_pull; }
    QWidget *emptyView() const { return m_emptyView; }

    // The table and the placeholder fill the rectangle.
    void setGeometry(const QRect &area);

    // A load started by a pull gesture is running.
    bool isPull() const { return m_isPull; }
    // -1: pull down (the first page), 1: pull up (the next page).
    void startPull(int pullType);
    // Ends a pull-started load: the header springs back.
    void endPull();
    // The placeholder waits for an answer that came: a failed first page
    // leaves the list blank.
    void setEmptyOnlyAfterAnswer(bool afterAnswer) { m_emptyOnlyAfterAnswer = afterAnswer; }
    // Work of the screen before a pull asks the model for a page.
    void setBeforePull(std::function<void()> work) { m_beforePull = std::move(work); }
    // Work of the screen after each load, before the table redraws.
    void setBeforeReload(std::function<void()> work) { m_beforeReload = std::move(work); }
    // Work of the screen after each load, after the table redrew.
    void setAfterReload(std::function<void()> work) { m_afterReload = std::move(work); }
    // How a failed load is reported (by default the one failure helper).
    void setFailureReport(std::function<void(HttpRequest *)> report) { m_failureReport = std::move(report); }
    void updateEmptyView();

private:
    void loadEnded();
    // Keeps the pictures of the rows near those on screen, releases the rest.
    void keepNearPictures();

    QPointer<ScrollTableView> m_table;
    QPointer<PullRefreshController> m_pull;
    QPointer<QWidget> m_emptyView;
    QPointer<PagedListModel> m_model;
    std::function<void()> m_beforePull;
    std::function<void()> m_beforeReload;
    std::function<void()> m_afterReload;
    std::function<void(HttpRequest *)> m_failureReport;
    bool m_isPull = false;
    bool m_emptyOnlyAfterAnswer = false;
};
