#pragma once

#include "stores/StoreMapScreen.h"

#include <QPointer>

class StoresInfoViewController;

// The store map over the store list: every store of the shared CompanyArray
// as a pin, centred on the nearest. A chosen pin becomes the target of
// directions; its callout button opens the store's detail.
class VantaMapViewController : public StoreMapScreen
{
    Q_OBJECT
public:
    static constexpr double kOpeningSpan = 0.1;
    static constexpr double kStoreSpan = 0.01;
    static constexpr double kUserSpan = 0.01;
    static constexpr const char *kNoStoreNearby = "附近暂无连锁店";

    explicit VantaMapViewController(QWidget *parent = nullptr);
    ~VantaMapViewController() override;

    void setDelegate(StoresInfoViewController *delegate);
    StoresInfoViewController *delegate() const;
    QPushButton *listButton() const { return m_listButton; }

    void listPressed();
    // The callout's detail button of a marker.
    void calloutAccessoryTapped(MapAnnotation *annotation);

    void viewDidLoad() override;

public Q_SLOTS:
    void btnIsPressend() override;

protected:
    double storeSpan() const override { return kStoreSpan; }
    double userSpan() const override { return kUserSpan; }
    std::shared_ptr<CompanyModel> directionsTarget() override;
    void storePicked(const std::shared_ptr<CompanyModel> &store) override;

private:
    // The first store of the list that has a position; null for none.
    static std::shared_ptr<CompanyModel> nearestPlaced(const QList<std::shared_ptr<CompanyModel>> &stores);

    QPointer<StoresInfoViewController> m_delegate;
    QPushButton *m_listButton = nullptr;
};
