#pragma once

#include "promotions/OfferListViewController.h"

class PromotionModel;

// The current offers ("最新优惠"): titled with the module's menu name; the
// right button "往期优惠" pushes the past offers. Article offers open in the
// reader with style 1.
class OfferViewController : public OfferListViewController
{
    Q_OBJECT
public:
    static constexpr const char *kOldOffersButton = "往期优惠";

    // An empty name takes the session's title for the module (Offer_Name).
    // Page 1 is asked for when the screen loads.
    explicit OfferViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~OfferViewController() override;

    PromotionModel *modelAt(int row) const;

public Q_SLOTS:
    // Pushes a new past offers screen.
    void rightBtnPressed() override;

protected:
    QUrl pageUrl(int page) const override;
    QString screenTitle() const override;
    int heightForRow(int row) const override;
    QWidget *cellForRow(int row, QWidget *reusable) const override;

private:
    QString m_name;
};
