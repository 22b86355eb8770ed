#pragma once

#include "app/BaseViewController.h"
#include "service/RequestSlot.h"

#include <memory>
#include <vector>

class Company_Aryicle_Model;
class HttpRequest;
class PullRefreshController;
class ScrollTableView;

// What the two article lists share: ten entries a page by list offset, pull
// down to refresh, pull up past the end for the next page, the placeholder
// while the list is empty, and the reader opened on a row with the whole list
// as its group. The lists differ in their request and in the enterprise
// identifier they hand to the reader.
class ArticleListViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    ~ArticleListViewController() override;

    // modelArray: the entries shown, in server order.
    int count() const { return int(m_modelArray.size()); }
    Company_Aryicle_Model *modelAt(int row) const;
    int currentPage() const { return _currentPage; }
    int pullType() const;
    bool isHasMore() const;
    bool isPull() const { return _isPull; }
    bool isLoading() const;
    bool isDragging() const;
    ScrollTableView *tableView() const { return m_tableView; }
    HttpRequest *listRequest() const { return m_listRequest.get(); }
    PullRefreshController *pullController() const { return m_pull; }
    QWidget *emptyView() const { return m_emptyView; }

    // The reader's group: {"vantaId", "articleId"} for every entry, in order.
    QList<QVariantMap> readerGroup() const;
    // Pushes the reader on row's entry (style 0).
    void openReader(int row);

public Q_SLOTS:
    void btnIsPressend() override;

protected:
    explicit ArticleListViewController(QWidget *parent = nullptr);

    void resizeEvent(QResizeEvent *event) override;

    // Sends the request for the page at _currentPage.
    virtual void requestCurrentPage() = 0;
    // The enterprise identifier a group entry names.
    virtual QString groupVantaId(const Company_Aryicle_Model &entry) const = 0;

    // The shared handling of a page's arrival and of a failure.
    void pageArrived(HttpRequest *request);
    void pageFailed(HttpRequest *request);
    void updateEmptyView();

    int _currentPage = 0;
    bool _isPull = false;
    RequestSlot m_listRequest;

private:
    void startPull(int pullType);
    void endPull();

    std::vector<std::unique_ptr<Company_Aryicle_Model>> m_modelArray;
    ScrollTableView *m_tableView = nullptr;
    PullRefreshController *m_pull = nullptr;
    QWidget *m_emptyView = nullptr;
};
