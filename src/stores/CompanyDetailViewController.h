#pragma once

#include "stores/BaseShopModel.h"
#include "stores/StoreDetailScreen.h"

#include <memory>

// The store detail as the booking form opens it, for a store known by its
// short record: tables A and B only; the address always leads to the map.
class CompanyDetailViewController : public StoreDetailScreen
{
    Q_OBJECT
public:
    explicit CompanyDetailViewController(QWidget *parent = nullptr);
    ~CompanyDetailViewController() override;

    std::shared_ptr<BaseShopModel> baseModel() const { return m_baseModel; }
    void setBaseModel(const std::shared_ptr<BaseShopModel> &model) { m_baseModel = model; }

protected:
    QString storeName() const override;
    QString storeId() const override;
    bool addressLeadsToMap() const override { return true; }
    void addressPressed() override;

private:
    std::shared_ptr<BaseShopModel> m_baseModel;
};
