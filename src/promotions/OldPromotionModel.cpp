/*
 * A past-offer record sized for the article row. Its stored height first comes from the content
 * alone, then becomes the side-by-side height once the picture is shown within the thumbnail
 * bounds.
 */
#include "promotions/OldPromotionModel.h"

#include "content/Company_Article_Cell.h"
#include "content/Company_Aryicle_Model.h"

std::unique_ptr<OldPromotionModel> OldPromotionModel::initWith_Dictionary(const QJsonValue &dictionary, QObject *parent)
{
    std::unique_ptr<OldPromotionModel> m(new OldPromotionModel(parent));
    // An entry that fails the full field read gives a nullptr, which the list skips.
    if (!fill(*m, dictionary, Fields::Full))
        return nullptr;
    // The row has a height before any picture arrives; only then does the picture start loading.
    m->layoutWithoutPicture();
    m->startPicture();
    return m;
}

int OldPromotionModel::rowHeight() const
{
    return Company_Article_Cell::rowHeight(m_imageHeight);
}

QSizeF OldPromotionModel::pictureBounds() const
{
    return QSizeF(Company_Aryicle_Model::kThumbnailWidth, Company_Aryicle_Model::kThumbnailHeight);
}

void OldPromotionModel::layoutWithPicture(const QSizeF &shown)
{
    // The content beside the thumbnail lays out as an article summary does.
    m_imageHeight = Company_Aryicle_Model::partHeightBeside(content(), shown);
    m_imageWidth = float(shown.width());
}

void OldPromotionModel::layoutWithoutPicture()
{
    m_imageHeight = contentHeight(kTextWidth);
}
