#pragma once

#include "appointments/AppointmentFormViewController.h"
#include "stores/BaseShopModel.h"
#include "stores/CitySelectSheet.h"
#include "stores/CitySelectSheetDelegate.h"
#include "stores/CityShopModel.h"

#include <QPointer>
#include <memory>

class MessageView;

// The booking module: the form with a store picker over the enterprise's
// cities. The store picked last is preselected when the module opens again.
// Its messages show in a notice view of its own.
class WantAdvisorViewController : public AppointmentFormViewController, public CitySelectSheetDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kStoreTitle = "选择分店:";
    static constexpr const char *kNoStores = "暂无分店信息";
    static constexpr const char *kMobileMissing = "请填写预约人联系方式";

    // An empty name takes the session's title for the module (Want_Ad_Name).
    // The city list and the item list are asked for at once.
    explicit WantAdvisorViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~WantAdvisorViewController() override;

    const QList<std::shared_ptr<CityShopModel>> &cityModelArray() const { return m_cityModelArray; }
    const std::shared_ptr<BaseShopModel> &currentModel() const { return m_currentModel; }
    HttpRequest *cityRequest() const { return m_cityRequest.get(); }
    QPushButton *storeButton() const { return m_storeButton; }
    QPushButton *storeHelpButton() const { return m_storeHelpButton; }
    MessageView *noticeView() const { return m_noticeView; }
    // The store picker while it is up.
    CitySelectSheet *storeSheet() const { return m_storeSheet; }

    // Sends the city-list request (the running one is cancelled).
    void sendCityRequest();
    // The store picker's answer.
    void dismissedWithCity(const std::shared_ptr<BaseShopModel> &city) override;
    void storeBtnPressed();
    void storeHelpPressed();

    void CityRequestDiFinish(HttpRequest *request);
    void CityRequestDidFail(HttpRequest *request);

    void btnIsPressend() override;

protected:
    QString validationMessage() const override;
    QString bookingShopId() const override { return m_currentModel->shopid(); }
    QString bookingShopName() const override { return m_currentModel->shopname(); }
    // From the store records in the shared store when they hold this store.
    QString bookingShopAddress() const override;
    void showNotice(const QString &text) override;
    void bookingFailed() override;

private:
    void showStore();
    // The shared currentShopname: a copy of the current store's identifier.
    void shareStoreId();
    void noStores();
    static std::shared_ptr<BaseShopModel> noStore();

    QList<std::shared_ptr<CityShopModel>> m_cityModelArray;
    // No store yet: an empty identifier, which a booking sends as it is.
    std::shared_ptr<BaseShopModel> m_currentModel = noStore();
    QPointer<CitySelectSheet> m_storeSheet;
    RequestSlot m_cityRequest;
    QPushButton *m_storeButton = nullptr;
    QPushButton *m_storeHelpButton = nullptr;
    MessageView *m_noticeView = nullptr;
};
