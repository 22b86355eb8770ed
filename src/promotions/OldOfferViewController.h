#pragma once

#include "promotions/OfferListViewController.h"

class OldPromotionModel;

// The past offers ("往期优惠"), the expired ones: the right button "最新优惠"
// goes back to the current offers. Article offers open in the reader with
// style 2.
class OldOfferViewController : public OfferListViewController
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "往期优惠";
    static constexpr const char *kCurrentOffersButton = "最新优惠";
    static constexpr PanType kPanTypeBack = PanType::LeftOnly;

    // Page 1 is asked for when the screen loads.
    explicit OldOfferViewController(QWidget *parent = nullptr);
    ~OldOfferViewController() override;

    OldPromotionModel *modelAt(int row) const;

public Q_SLOTS:
    // Back to the current offers, with only the left pane to drag open.
    void rightBtnPressed() override;

protected:
    QUrl pageUrl(int page) const override;
    QString screenTitle() const override;
    int heightForRow(int row) const override;
    QWidget *cellForRow(int row, QWidget *reusable) const override;
};
