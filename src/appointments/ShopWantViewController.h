#pragma once

#include "appointments/AppointmentFormViewController.h"
#include "appointments/AppointmentShop.h"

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
    void initWithModel(const AppointmentShop &store);
    const AppointmentShop &currentModel() const { return m_currentModel; }

    void backBtnPressed() override;

protected:
    QString validationMessage() const override;
    QString bookingShopId() const override { return m_currentModel.shopid; }
    QString bookingShopName() const override { return m_currentModel.shopname; }
    QString bookingShopAddress() const override { return m_currentModel.address; }
    void showNotice(const QString &text) override;
    void bookingFailed() override;

private:
    AppointmentShop m_currentModel;
    bool m_built = false;
};
