#pragma once

#include "stores/StoreMapScreen.h"

// One store on a map, opened from a store's address row.
class CompanyDetailMapViewController : public StoreMapScreen
{
    Q_OBJECT
public:
    static constexpr double kSpan = 0.005;

    explicit CompanyDetailMapViewController(QWidget *parent = nullptr);
    ~CompanyDetailMapViewController() override;

    // Places the store's pin and centres on it.
    void initWithModel(const std::shared_ptr<CompanyModel> &model);

    void viewDidLoad() override;

public Q_SLOTS:
    void backBtnPressed() override;

protected:
    double storeSpan() const override { return kSpan; }
    double userSpan() const override { return kSpan; }
    // The store, when it has a position ("暂无该分店信息" otherwise).
    std::shared_ptr<CompanyModel> directionsTarget() override;
};
