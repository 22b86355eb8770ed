#pragma once

#include "app/BaseViewController.h"

#include <memory>

class CompanyArticleListModel;
class Company_Aryicle_Model;
class HttpRequest;
class PagedListView;
class PullRefreshController;
class ScrollTableView;

// What the two article lists share: ten entries a page by list offset, pull
// down to refresh, pull up past the end for the next page, the placeholder
// while the list is empty, and the reader opened on a row with the whole list
// as its group. The lists differ in their request and in the enterprise
// identifier they hand to the reader. The entries and their paging live in
// a CompanyArticleListModel; the screen shows them and runs the gestures.
class ArticleListViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    ~ArticleListViewController() override;

    // modelArray: the entries shown, in server order.
    int count() const;
    Company_Aryicle_Model *modelAt(int row) const;
    CompanyArticleListModel *model() const { return m_model; }
    // The offset of the page being loaded, else of the last page shown.
    int currentPage() const;
    int pullType() const;
    bool isHasMore() const;
    bool isPull() const;
    bool isLoading() const;
    bool isDragging() const;
    ScrollTableView *tableView() const { return m_tableView; }
    HttpRequest *listRequest() const;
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

    // The enterprise identifier a group entry names.
    virtual QString groupVantaId(const Company_Aryicle_Model &entry) const = 0;

private:
    CompanyArticleListModel *m_model = nullptr;
    ScrollTableView *m_tableView = nullptr;
    PullRefreshController *m_pull = nullptr;
    QWidget *m_emptyView = nullptr;
    // The table, the gestures, the placeholder and the model, taken down first.
    std::unique_ptr<PagedListView> m_list;
};
