#pragma once

#include "widgets/PullRefreshView.h"

#include <QObject>
#include <QPointer>

class ScrollTableView;

// Pull-to-refresh and pull-to-load-more for a ScrollTableView, shared by the
// client's paged lists, read from the overscroll of the list's kinetic
// scroller (FlickScroll). The controller owns the header (a PullRefreshView it
// places in the list) and runs the gesture; the list's owner decides what a
// load means and tells the controller when the answer is in.
//
// Use:
//     auto *pull = new PullRefreshController(tableView, this);
//     pull->setLoadMoreEnabled(true);             // false: pull-down only
//     pull->setEndsWhenContentFits(true);         // short lists offer no "more"
//     connect(pull, &PullRefreshController::refreshRequested, this, [..] { page = first; send(); });
//     connect(pull, &PullRefreshController::loadMoreRequested, this, [..] { page = next; send(); });
//     // in the request's finish and fail handlers:
//     pull->stopLoading();
//     pull->setHasMore(false);                    // after an empty later page
//     pull->setHasMore(true);                     // after a first page or a refresh
//
// The gesture:
//  - While the list scrolls and nothing loads: with setEndsWhenContentFits, a
//    list taller than its content sets hasMore to false. Content pulled down
//    past the top makes pullType -1 and shows the header above the first row;
//    otherwise, when hasMore (and load-more is on), pullType is 1 and the
//    header sits below the last row; else pullType is 0 and it is hidden.
//  - While the user drags: "松开即可刷新" with the arrow turned once the top is
//    pulled down more than kThreshold points, else "向下拖拽刷新"; "松开显示更多"
//    once the bottom of the view passes the end of the content by more than
//    kThreshold, else "上拉显示更多".
//  - On release past the threshold: loading starts: isLoading, "载入中...",
//    the spinner, a kThreshold margin kept above the first row (-1) or below
//    the last (1), and refreshRequested() or loadMoreRequested().
//  - stopLoading(): the margin returns to zero over kReturnMs with the arrow
//    turned back, the time line shows "上次更新: %@" (now, yyyy-MM-dd HH:mm:ss);
//    when that ends the status returns to its plain text and the spinner stops.
class PullRefreshController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kThreshold = 60; // points past the end that arm the release
    static constexpr int kReturnMs = 300; // margins back to zero after loading

    explicit PullRefreshController(ScrollTableView *tableView, QObject *parent = nullptr);
    ~PullRefreshController() override;

    void setLoadMoreEnabled(bool enabled) { m_loadMoreEnabled = enabled; }
    bool isLoadMoreEnabled() const { return m_loadMoreEnabled; }
    void setEndsWhenContentFits(bool ends) { m_endsWhenContentFits = ends; }

    // -1 pulled down, 1 pulled up past the end, 0 neither (_pullType).
    int pullType() const { return m_pullType; }
    bool hasMore() const { return m_hasMore; }
    void setHasMore(bool hasMore);
    bool isLoading() const { return m_isLoading; }
    bool isDragging() const { return m_isDragging; }
    // True between stopLoading() and the end of the margins' return.
    bool isReturning() const { return m_returning; }

    // Starts loading as a release past the threshold would (pullType -1 or 1).
    void startLoading(int pullType);
    // Ends a load; does nothing when none runs.
    void stopLoading();

    PullRefreshView *headerView() const { return m_header; }
    ScrollTableView *tableView() const { return m_table; }

Q_SIGNALS:
    void refreshRequested();
    void loadMoreRequested();
    // The margins are back to zero after stopLoading().
    void loadingFinished();

private:
    void didScroll();
    void willBeginDragging();
    void didEndDragging();
    void placeHeader();
    qreal pulledDown() const;
    qreal pulledUp() const;

    QPointer<ScrollTableView> m_table;
    PullRefreshView *m_header = nullptr;
    int m_pullType = 0;
    bool m_hasMore = true;
    bool m_isLoading = false;
    bool m_isDragging = false;
    bool m_returning = false;
    bool m_loadMoreEnabled = true;
    bool m_endsWhenContentFits = false;
};
