#pragma once

#include "service/ReleasablePicture.h"
#include "service/RequestSlot.h"

#include <QImage>
#include <QJsonValue>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <memory>

class HttpRequest;

// One entry of an article list. It fetches its own thumbnail as soon as it is
// made, works out the height of its row's variable part (imageHeight) and
// says when the thumbnail has arrived, so that its list redraws that row only.
// It keeps the scaled thumbnail, never the downloaded picture.
class Company_Aryicle_Model : public QObject
{
    Q_OBJECT
public:
    // Every thumbnail has this size, the picture cut to it around its middle,
    // so rows with pictures of any shape lay out alike.
    static constexpr qreal kThumbnailWidth = 100;
    static constexpr qreal kThumbnailHeight = 60;
    static constexpr qreal kTextWidth = 300;    // summary box without a thumbnail
    static constexpr qreal kThumbnailGap = 10;  // between summary and thumbnail
    static constexpr qreal kMaxPartHeight = 60; // summary and thumbnail cap
    static constexpr int kSummaryFontPx = 13;
    static constexpr int kRowFixedHeight = 62; // title, views line and divider

    // No entry for a missing value, JSON null or the empty string.
    static std::unique_ptr<Company_Aryicle_Model> initWithDictionary(const QJsonValue &dictionary,
                                                                     QObject *parent = nullptr);
    ~Company_Aryicle_Model() override;

    QString vanta_id() const { return m_vanta_id; }
    QString category_id() const { return m_category_id; }
    QString comment() const { return m_comment; }
    QString create_user() const { return m_create_user; }
    QString create_date() const { return m_create_date; }
    QString create_user_id() const { return m_create_user_id; }
    int digest() const { return m_digest; }
    QString edition_count() const { return m_edition_count; }
    QString excellent() const { return m_excellent; }
    QString Id() const { return m_Id; }
    QString image_url() const { return m_image_url; }
    // Display text of the time sent as seconds since 1970 (UTC).
    QString last_update_date() const { return m_last_update_date; }
    QString last_update_user() const { return m_last_update_user; }
    QString last_update_user_id() const { return m_last_update_user_id; }
    QString original() const { return m_original; }
    QString reference() const { return m_reference; }
    QString status() const { return m_status; }
    QString summary() const { return m_summary; }
    QString title() const { return m_title; }
    QString support_count() const { return m_support_count; }
    int views() const { return m_views; }

    float imageHeight() const { return m_imageHeight; }
    float imageWidth() const { return m_imageWidth; }
    // The scaled thumbnail (null until one arrived); drawn at
    // image().deviceIndependentSize().
    QImage image() const { return m_picture.image(); }

    // The thumbnail download while it runs; released (with its body) once it ended.
    HttpRequest *request() const { return m_request.get(); }

    // A row far off screen gives up its decoded picture (kept false; its row
    // keeps its layout) and takes it back when it comes near again (kept
    // true): downloaded and decoded anew, then imageChanged.
    void keepImage(bool kept);
    // The picture was given up and is not back yet.
    bool isImageReleased() const { return m_picture.isReleased(); }

    // Makes the 100 x 60 thumbnail of the picture (scaled to cover it, cut
    // around the middle), stores it, recomputes imageHeight and imageWidth
    // and emits imageChanged.
    void compareSizeWithImage(const QImage &image);
    // The summary's height in a box of the given width, at most 60 points.
    static float summaryHeight(const QString &summary, qreal width);
    // The height of the summary and a thumbnail of that size beside it: 60
    // when either reaches 60, else the taller of the two.
    static float partHeightBeside(const QString &summary, const QSizeF &thumbnail);

    void requestFinished(HttpRequest *request);
    void requestFailed(HttpRequest *request);

Q_SIGNALS:
    // A thumbnail arrived: the row's layout and picture changed.
    void imageChanged();

private:
    explicit Company_Aryicle_Model(QObject *parent);
    void startThumbnail();
    // Keeps the thumbnail (null: no picture) and lays the row out for it.
    void showThumbnail(const QImage &thumbnail);
    static qreal devicePixelRatio();

    QString m_vanta_id;
    QString m_category_id;
    QString m_comment;
    QString m_create_user;
    QString m_create_date;
    QString m_create_user_id;
    int m_digest = 0;
    QString m_edition_count;
    QString m_excellent;
    QString m_Id;
    QString m_image_url;
    QString m_last_update_date;
    QString m_last_update_user;
    QString m_last_update_user_id;
    QString m_original;
    QString m_reference;
    QString m_status;
    QString m_summary;
    QString m_title;
    QString m_support_count;
    int m_views = 0;

    float m_imageHeight = 0;
    float m_imageWidth = 0;
    ReleasablePicture m_picture;
    RequestSlot m_request;
};
