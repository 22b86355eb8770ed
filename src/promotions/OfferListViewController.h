#pragma once

#include "app/BaseViewController.h"

#include <memory>
#include "promotions/OfferListModel.h"

class HttpRequest;
class PagedListView;
class PullRefreshController;
class ScrollTableView;

// What the current and the past offers share: five offers a page on an
// OfferListModel, pull down for page 1 again and pull up past the end for the
// next page, the empty view while the list is empty, the menu button, a text
// button on the right of the title bar, and choosing a row: a link offer
// (type 1) opens its url in the system, any other offer opens its article in
// the reader. The screens differ in their request, their row and the reader
// style they open.
class OfferListViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kRightButtonWidth = 76;
    static constexpr int kRightButtonFontPx = 14;

    ~OfferListViewController() override;

    // userModelArray: the offers shown, in server order.
    int count() const;
    PromotionRecord *recordAt(int row) const;
    OfferListModel *model() const { return m_model; }
    // The page being loaded, else the page of the offers shown (_currentPage).
    int currentPage() const;
    int pullType() const;
    bool isHasMore() const;
    bool isPull() const;
    bool isLoading() const;
    bool isDragging() const;
    ScrollTableView *tableView() const { return m_tableView; }
    PullRefreshController *pullController() const { return m_pull; }
    QWidget *emptyView() const { return m_emptyView; }
    HttpRequest *promotionRequest() const;

    // Page 1 (a running request is cancelled).
    void sendRequest();
    // What choosing the row does.
    void openOffer(int row);
    // Opens a link offer's address in the system (UrlOpener decides which
    // may go out and tells the user of a refusal). False when not opened.
    static bool openLink(const QString &url);

    void viewDidLoad() override;

public Q_SLOTS:
    void btnIsPressend() override;

protected:
    OfferListViewController(int readerStyle, OfferListModel::MakeRecord makeRecord, QWidget *parent = nullptr);

    virtual QUrl pageUrl(int page) const = 0;
    virtual QString screenTitle() const = 0;
    virtual int heightForRow(int row) const = 0;
    virtual QWidget *cellForRow(int row, QWidget *reusable) const = 0;

    void setRightText(const QString &text);
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRightButton();

    const int m_readerStyle;
    OfferListModel *m_model = nullptr;
    ScrollTableView *m_tableView = nullptr;
    PullRefreshController *m_pull = nullptr;
    QWidget *m_emptyView = nullptr;
    // The table, the gestures, the placeholder and the model, taken down first.
    std::unique_ptr<PagedListView> m_list;
};
