#pragma once

#include "content/Company_Article_Cell.h"

class OldPromotionModel;

// A row of the past offers: the article row's layout (title, the content in
// a box beside the thumbnail at the right edge, "浏览:%d" and the time, a
// divider) filled from a past offer.
class OldOfferCell : public Company_Article_Cell
{
    Q_OBJECT
public:
    explicit OldOfferCell(QWidget *parent = nullptr);

    void setContentData(const OldPromotionModel *model);
};
