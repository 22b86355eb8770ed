#pragma once

#include "promotions/PromotionRecord.h"

#include <memory>

// A current offer. Its picture is scaled down to fit 290 x 100 points and
// shown full width above the content; imageHeight and imageWidth are the
// picture's size (0 while it has none).
class PromotionModel : public PromotionRecord
{
    Q_OBJECT
public:
    static constexpr qreal kPictureMaxWidth = 290;
    static constexpr qreal kPictureMaxHeight = 100;
    static constexpr int kRowWithPicture = 82;    // title, picture margins, views line, divider
    static constexpr int kRowWithoutPicture = 62; // title, views line, divider

    // The light form: "id", "url", "articleid", "title", "image_url" and
    // "type" only; views 0, content and publish_time empty; no download.
    static std::unique_ptr<PromotionModel> initWithDictionary(const QJsonValue &dictionary, QObject *parent = nullptr);
    // The full form the lists use; downloads the picture at once.
    static std::unique_ptr<PromotionModel> initWith_Dictionary(const QJsonValue &dictionary, QObject *parent = nullptr);

    // The row: the content wrapped at 300 points (at most 60), the picture,
    // and 82 points with a picture or 62 without.
    int rowHeight() const;

protected:
    QSizeF pictureBounds() const override;
    void layoutWithPicture(const QSizeF &shown) override;
    void layoutWithoutPicture() override;

private:
    explicit PromotionModel(QObject *parent)
        : PromotionRecord(parent)
    {
    }
};
