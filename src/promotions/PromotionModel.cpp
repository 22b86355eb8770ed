/*
 * Builds current offers from JSON in a light or full form and works out each row's layout from the
 * picture the shared record downloads, which is fitted into a 290 x 100 point box and shown full
 * width.
 */
#include "promotions/PromotionModel.h"

#include <QtMath>

std::unique_ptr<PromotionModel> PromotionModel::initWithDictionary(const QJsonValue &dictionary, QObject *parent)
{
    std::unique_ptr<PromotionModel> m(new PromotionModel(parent));
    if (!fill(*m, dictionary, Fields::Light))
        return nullptr;
    return m;
}

std::unique_ptr<PromotionModel> PromotionModel::initWith_Dictionary(const QJsonValue &dictionary, QObject *parent)
{
    std::unique_ptr<PromotionModel> m(new PromotionModel(parent));
    if (!fill(*m, dictionary, Fields::Full))
        return nullptr;
    m->startPicture();
    return m;
}

int PromotionModel::rowHeight() const
{
    const bool picture = !image().isNull();
    // For example, content wrapping to 34.2 points and a 290 x 80 picture give ceil(34.2) 35 + 80
    // + 82 = 197 points; the same content without a picture gives 35 + 0 + 62 = 97.
    return qCeil(contentHeight(kTextWidth)) + qCeil(m_imageHeight) + (picture ? kRowWithPicture : kRowWithoutPicture);
}

QSizeF PromotionModel::pictureBounds() const
{
    return QSizeF(kPictureMaxWidth, kPictureMaxHeight);
}

void PromotionModel::layoutWithPicture(const QSizeF &shown)
{
    m_imageHeight = float(shown.height());
    m_imageWidth = float(shown.width());
}

void PromotionModel::layoutWithoutPicture()
{
    // Only the height is reset; the width keeps whatever the last picture set.
    m_imageHeight = 0;
}
