#pragma once

#include "stores/CompanyModel.h"
#include "stores/StoreDetailScreen.h"

#include <functional>
#include <memory>

class ViewController;

// The detail of a store of the store list, opened from the list (typeEntert
// 1) or from the store map (0). Below the detail, table C holds "我要预约",
// which opens the booking form registered with setBookingFactory.
class ShopDetailViewController : public StoreDetailScreen
{
    Q_OBJECT
public:
    static constexpr int kFromMap = 0;
    static constexpr int kFromList = 1;
    static constexpr const char *kBookingRow = "我要预约";

    // Makes the booking form of a store (the appointments module sets it).
    using BookingFactory = std::function<ViewController *(const std::shared_ptr<CompanyModel> &store)>;
    static void setBookingFactory(BookingFactory factory);
    static bool hasBookingFactory();

    explicit ShopDetailViewController(QWidget *parent = nullptr);
    ~ShopDetailViewController() override;

    std::shared_ptr<CompanyModel> companyModel() const { return m_companyModel; }
    void setCompanyModel(const std::shared_ptr<CompanyModel> &model) { m_companyModel = model; }
    int typeEntert() const { return m_typeEntert; }
    void setTypeEntert(int type) { m_typeEntert = type; }

    void bookingPressed();
    void viewDidLoad() override;

public Q_SLOTS:
    void backBtnPressed() override;

protected:
    QString storeName() const override;
    QString storeId() const override;
    bool addressLeadsToMap() const override { return m_typeEntert == kFromList; }
    void addressPressed() override;
    void addTables() override;

private:
    std::shared_ptr<CompanyModel> m_companyModel;
    int m_typeEntert = kFromList;
};
