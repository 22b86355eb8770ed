#pragma once

#include "promotions/PromotionRecord.h"

#include <memory>

// A past offer. Its picture is a thumbnail of the article rows' size (100 x
// 60 points, the picture cut to it around its middle) at the right edge
// beside the content, as in the article rows: imageHeight is the height of
// that part (content and thumbnail, at most 60), imageWidth the thumbnail's
// width.
class OldPromotionModel : public PromotionRecord
{
    Q_OBJECT
public:
    static constexpr int kRowFixedHeight = 62; // title, views line, divider

    // Downloads the thumbnail at once.
    static std::unique_ptr<OldPromotionModel> initWith_Dictionary(const QJsonValue &dictionary,
                                                                  QObject *parent = nullptr);

    // imageHeight + 62.
    int rowHeight() const;

protected:
    QSizeF pictureBounds() const override;
    bool fillsBounds() const override { return true; }
    void layoutWithPicture(const QSizeF &shown) override;
    void layoutWithoutPicture() override;

private:
    explicit OldPromotionModel(QObject *parent)
        : PromotionRecord(parent)
    {
    }
};
