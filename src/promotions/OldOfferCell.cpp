/*
 * Fills the article row from a past offer through setRow; a null model gives a blank row with zero
 * sizes and views.
 */
#include "promotions/OldOfferCell.h"

#include "promotions/OldPromotionModel.h"

OldOfferCell::OldOfferCell(QWidget *parent)
    : Company_Article_Cell(parent)
{
}

void OldOfferCell::setContentData(const OldPromotionModel *model)
{
    if (!model) {
        setRow(QString(), QString(), QImage(), 0, 0, 0, QString());
        return;
    }
    setRow(model->title(), model->content(), model->image(), model->imageHeight(), model->imageWidth(), model->views(),
           model->publish_time());
}
