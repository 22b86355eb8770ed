#pragma once

#include "service/RequestSlot.h"
#include "widgets/ScrollTableView.h"

#include <QImage>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class HttpRequest;

// One entry of an article list. It fetches its own thumbnail as soon as it is
// made, works out the height of its row's variable part (imageHeight) and,
// when the thumbnail arrives, redraws only its own row of the list.
class Company_Aryicle_Model : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal kThumbnailMaxWidth = 100;
    static constexpr qreal kThumbnailMaxHeight = 60;
    static constexpr qreal kTextWidth = 300;     // summary box without a thumbnail
    static constexpr qreal kThumbnailGap = 10;   // between summary and thumbnail
    static constexpr qreal kMaxPartHeight = 60;  // summary and thumbnail cap
    static constexpr int kSummaryFontPx = 13;
    static constexpr int kRowFixedHeight = 62;   // title, views line and divider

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
    QImage image() const { return m_image; }

    // The row this entry is shown in (section 0); unset until the list sets it.
    void setIndexPath(int section, int row);
    bool hasIndexPath() const { return m_row >= 0; }
    int indexPathSection() const { return m_section; }
    int indexPathRow() const { return m_row; }
    void setTalbeView(ScrollTableView *tableView);
    ScrollTableView *talbeView() const { return m_talbeView; }
    HttpRequest *request() const { return m_request.get(); }

    // Scales the picture into 100 x 60 (never enlarging), stores it,
    // recomputes imageHeight and imageWidth and asks for the row's redraw.
    void compareSizeWithImage(const QImage &image);
    // The summary's height in a box of the given width, at most 60 points.
    static float summaryHeight(const QString &summary, qreal width);

public Q_SLOTS:
    void requestFinished(HttpRequest *request);
    void requestFailed(HttpRequest *request);
    // Reloads the entry's own row with a fade; nothing while no row is set.
    void refreshOnMainThread();

private:
    explicit Company_Aryicle_Model(QObject *parent);
    void startThumbnail();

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
    QImage m_image;
    int m_section = -1;
    int m_row = -1;
    QPointer<ScrollTableView> m_talbeView;
    RequestSlot m_request;
};
