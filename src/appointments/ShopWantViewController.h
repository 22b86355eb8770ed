#pragma once

#include "appointments/AppointmentFormViewController.h"
#include "stores/CompanyModel.h"

#include <memory>

// "我要预约" from a store's detail: the booking form with that store fixed.
// Its messages show in the shared notice.
class ShopWantViewController : public AppointmentFormViewController
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "我要预约";
    static constexpr const char *kStoreTitle = "分店名称:";
    static constexpr const char *kBadMobile = "请填写正确的手机号";

    explicit ShopWantViewController(QWidget *parent = nullptr);
    ~ShopWantViewController() override;

    // Sets the store, builds the form and asks for the item list. Called
    // once, before the screen is shown.
    void initWithModel(const std::shared_ptr<CompanyModel> &store);
    const std::shared_ptr<CompanyModel> &currentModel() const { return m_currentModel; }

    void backBtnPressed() override;

protected:
    QString validationMessage() const override;
    QString bookingShopId() const override { return m_currentModel->Id(); }
    QString bookingShopName() const override { return m_currentModel->name(); }
    QString bookingShopAddress() const override { return m_currentModel->address(); }
    void showNotice(const QString &text) override;
    void bookingFailed() override;

private:
    std::shared_ptr<CompanyModel> m_currentModel = std::make_shared<CompanyModel>();
    bool m_built = false;
};
