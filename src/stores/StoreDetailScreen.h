#pragma once

#include "app/BaseViewController.h"
#include "service/RequestSlot.h"
#include "stores/ShopDetailModel.h"

#include <QList>
#include <memory>

class HttpRequest;
class QLabel;
class QScrollArea;
class StoreDetailRow;

// What both store details share: the header "商铺详情" with a back button,
// the store's name, the detail request, table A (address, telephone) and
// table B (opening hours, transit, characteristics) in a scrolling area, and
// the telephone flow. The screens differ in the store they show, the address
// row and an optional table C below.
class StoreDetailScreen : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "商铺详情";
    static constexpr const char *kEmptyDetail = "暂无该分店信息";
    static constexpr const char *kNoTelephone = "暂无电话信息";
    static constexpr const char *kNoContact = "该企业暂无联系方式";
    static constexpr int kMargin = 8;
    static constexpr int kTableGap = 12;
    static constexpr int kNameHeight = 36;

    ~StoreDetailScreen() override;

    // "%@（%@）\n" per number (number, label), or "暂无电话信息".
    static QString telephoneText(const QList<Base_0ne_Model> &numbers);
    // "%@（%@）" (number, label): a button of the call sheet.
    static QString telephoneButton(const Base_0ne_Model &number);

    const ShopDetailModel *shopDetail() const { return m_shopDetail.get(); }
    HttpRequest *storeInfoRequest() const { return m_storeInfoRequest.get(); }
    QLabel *nameLabel() const { return m_nameLabel; }
    // Table A: address, telephone; B: opening hours, transit, characteristics.
    QList<StoreDetailRow *> rows() const { return m_rows; }
    StoreDetailRow *row(int table, int index) const;
    QWidget *table(int index) const { return m_tables.value(index); }
    QScrollArea *scrollArea() const { return m_scroll; }

    void sendStoreInfoRequest();
    // The telephone row: call sheet, or why not.
    void callPressed();

    void viewDidLoad() override;

public Q_SLOTS:
    void storeInfoRequestDiFinish(HttpRequest *request);
    void storeInfoRequestDidFail(HttpRequest *request);

protected:
    explicit StoreDetailScreen(QWidget *parent = nullptr);

    virtual QString storeName() const = 0;
    virtual QString storeId() const = 0;
    virtual bool addressLeadsToMap() const = 0;
    virtual void addressPressed() = 0;
    // Extra tables under A and B (the booking row); none by default.
    virtual void addTables() { }

    // A table of rows under the others, in the scrolling area.
    QWidget *addTable(const QList<StoreDetailRow *> &rows);
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDetail();
    void layoutTables();

    QLabel *m_nameLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_tablesHolder = nullptr;
    QList<QWidget *> m_tables;
    QList<StoreDetailRow *> m_rows;
    std::unique_ptr<ShopDetailModel> m_shopDetail;
    RequestSlot m_storeInfoRequest;
};
