#pragma once

#include "service/ReleasablePicture.h"
#include "service/RequestSlot.h"

#include <QImage>
#include <QJsonValue>
#include <QObject>
#include <QSizeF>
#include <QString>

class HttpRequest;

// What the current and the past offers share: the fields of one entry of the
// offers list and the picture the record downloads for its own row. The two
// records differ in the box the picture is scaled into and in the row layout
// they work out from it (imageHeight, imageWidth).
class PromotionRecord : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLinkType = 1; // type 1: the offer is a link (url)
    static constexpr qreal kTextWidth = 300;
    static constexpr qreal kMaxTextHeight = 60;
    static constexpr int kContentFontPx = 13;

    ~PromotionRecord() override;

    QString Id() const { return m_Id; }
    QString url() const { return m_url; }
    QString articleid() const { return m_articleid; }
    QString title() const { return m_title; }
    QString image_url() const { return m_image_url; }
    int type() const { return m_type; }
    int views() const { return m_views; }
    QString content() const { return m_content; }
    // Display text of the time sent as seconds since 1970.
    QString publish_time() const { return m_publish_time; }

    // The scaled picture (null until one arrived); drawn at
    // image().deviceIndependentSize().
    QImage image() const { return m_picture.image(); }
    float imageHeight() const { return m_imageHeight; }
    float imageWidth() const { return m_imageWidth; }
    // The picture download while it runs; released (with its body) once it ended.
    HttpRequest *request() const { return m_request.get(); }

    // A row far off screen gives up its decoded picture (kept false; its row
    // keeps its layout) and takes it back when it comes near again (kept
    // true): downloaded and decoded anew, then imageChanged.
    void keepImage(bool kept);
    // The picture was given up and is not back yet.
    bool isImageReleased() const { return m_picture.isReleased(); }

    bool isLink() const { return m_type == kLinkType; }

    // The content's height in 13-point type wrapped at width, at most 60 points.
    float contentHeight(qreal width) const;

    void requestFinished(HttpRequest *request);
    void requestFailed(HttpRequest *request);

Q_SIGNALS:
    // The picture arrived: the row's layout and picture changed.
    void imageChanged();

protected:
    explicit PromotionRecord(QObject *parent);

    // No record for a missing entry, JSON null or the empty string. The light
    // form reads the keys an offer needs to be opened only.
    enum class Fields {
        Full,
        Light
    };
    static bool fill(PromotionRecord &record, const QJsonValue &dictionary, Fields fields);

    // Starts the download when image_url is a non-empty string.
    void startPicture();

    // The box the picture is scaled down into (points).
    virtual QSizeF pictureBounds() const = 0;
    // The picture fills the box exactly instead (a thumbnail: scaled to cover
    // it and cut to it around its middle).
    virtual bool fillsBounds() const { return false; }
    // The picture, scaled; shown is its size in points.
    virtual void layoutWithPicture(const QSizeF &shown) = 0;
    virtual void layoutWithoutPicture() = 0;

    float m_imageHeight = 0;
    float m_imageWidth = 0;

private:
    // The picture as shown (null: none came).
    void pictureReady(const QImage &shown);

    QString m_Id;
    QString m_url;
    QString m_articleid;
    QString m_title;
    QString m_image_url;
    int m_type = 0;
    int m_views = 0;
    QString m_content;
    QString m_publish_time;
    ReleasablePicture m_picture;
    RequestSlot m_request;
};
