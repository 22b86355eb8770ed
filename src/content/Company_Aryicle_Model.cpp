/*
 * Holds one article entry read from JSON and manages its thumbnail. initWithDictionary copies the
 * fields, sizes the summary-and-thumbnail part from the summary alone and starts the download. On
 * success the bytes are decoded and scaled off this thread, and showThumbnail then resizes the
 * part and emits imageChanged. keepImage lets the list release the picture or bring it back,
 * cancelling or restarting the fetch as m_picture decides.
 */
#include "content/Company_Aryicle_Model.h"

#include "service/HttpRequest.h"
#include "service/CommUtils.h"
#include "service/ServerTime.h"
#include "widgets/ImageDecoder.h"
#include "widgets/ImageScale.h"
#include "widgets/WrappedText.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonObject>
#include <QtMath>

Company_Aryicle_Model::Company_Aryicle_Model(QObject *parent)
    : QObject(parent)
{
}

Company_Aryicle_Model::~Company_Aryicle_Model()
{
    // The download goes first, so nothing of it can reach a half-destroyed entry.
    m_request.cancel();
}

std::unique_ptr<Company_Aryicle_Model> Company_Aryicle_Model::initWithDictionary(const QJsonValue &dictionary,
                                                                                 QObject *parent)
{
    // Null, undefined or an empty string gives no entry. Any other non-object value still gives an
    // entry with empty fields, since toObject then yields an empty object.
    if (dictionary.isUndefined() || dictionary.isNull() || CommUtils::isEmptyString(dictionary))
        return nullptr;
    const QJsonObject d = dictionary.toObject();
    auto text = [&d](const char *key) { return CommUtils::stringValue(d.value(QLatin1String(key))); };
    std::unique_ptr<Company_Aryicle_Model> m(new Company_Aryicle_Model(parent));
    m->m_vanta_id = text("vanta_id");
    m->m_category_id = text("category_id");
    m->m_comment = text("comment");
    m->m_create_user = text("create_user");
    m->m_create_date = text("create_date");
    m->m_create_user_id = text("create_user_id");
    // digest and views are read as integers; the other fields are read as text.
    m->m_digest = CommUtils::intValue(d.value(QLatin1String("digest")));
    m->m_edition_count = text("edition_count");
    m->m_excellent = text("excellent");
    m->m_Id = text("id");
    m->m_image_url = text("image_url");
    m->m_last_update_date = ServerTime::text(d.value(QLatin1String("last_update_date")));
    m->m_last_update_user = text("last_update_user");
    m->m_last_update_user_id = text("last_update_user_id");
    m->m_original = text("original");
    m->m_reference = text("reference");
    m->m_status = text("status");
    m->m_summary = text("summary");
    m->m_title = text("title");
    m->m_support_count = text("support_count");
    m->m_views = CommUtils::intValue(d.value(QLatin1String("views")));

    // Before any picture, the part is as high as the summary wrapped at the full text width, with
    // a width of 0 for no thumbnail. The row height uses this value until a thumbnail arrives.
    m->m_imageHeight = summaryHeight(m->m_summary, kTextWidth);
    m->m_imageWidth = 0;
    m->startThumbnail();
    return m;
}

float Company_Aryicle_Model::summaryHeight(const QString &summary, qreal width)
{
    // A null summary has height 0; a non-null summary is measured, capped at kMaxPartHeight.
    if (summary.isNull())
        return 0;
    return float(WrappedText::height(summary, CommUtils::systemFont(kSummaryFontPx), width, kMaxPartHeight));
}

float Company_Aryicle_Model::partHeightBeside(const QString &summary, const QSizeF &thumbnail)
{
    const float t = summaryHeight(summary, kTextWidth - thumbnail.width() - kThumbnailGap);
    const float h = float(thumbnail.height());
    // If either side reaches the cap, the result is the cap; otherwise it is the taller of the
    // two. For example, a 30-high summary beside a 60-high thumbnail gives 60 when the cap is
    // above both.
    return (t >= kMaxPartHeight || h >= kMaxPartHeight) ? float(kMaxPartHeight) : qMax(t, h);
}

void Company_Aryicle_Model::startThumbnail()
{
    // Without a URL no request is made, and the part keeps its text-only height.
    if (m_image_url.isNull() || m_image_url.isEmpty())
        return;
    m_request.issue(this, QUrl(m_image_url, QUrl::TolerantMode), &Company_Aryicle_Model::requestFinished,
                    &Company_Aryicle_Model::requestFailed);
}

void Company_Aryicle_Model::requestFinished(HttpRequest *request)
{
    // The bytes are taken before the cancel, which drops the request that holds them.
    const QByteArray bytes = request->responseData();
    // Only the scaled thumbnail stays: the request goes with its body.
    m_request.cancel();
    // Decoded and scaled on the pool, so a page of pictures never stalls
    // scrolling and no full-size picture passes through this thread.
    ImageDecoder::decodeToFill(bytes, QSizeF(kThumbnailWidth, kThumbnailHeight), devicePixelRatio(), this,
                               [this](const QImage &thumbnail, const QSize &) { showThumbnail(thumbnail); });
}

void Company_Aryicle_Model::requestFailed(HttpRequest *)
{
    m_request.cancel();
    // A picture taken back that does not come keeps the layout it had.
    if (m_picture.isReleased())
        return;
    // A failed fetch returns the part to the summary's height at the full text width.
    m_imageHeight = summaryHeight(m_summary, kTextWidth);
}

qreal Company_Aryicle_Model::devicePixelRatio()
{
    // Falls back to 1 when no QGuiApplication exists.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

void Company_Aryicle_Model::compareSizeWithImage(const QImage &picture)
{
    // Scales on the calling thread, unlike requestFinished, and then goes through the same
    // showThumbnail path.
    showThumbnail(ImageScale::scaledToFill(picture, QSizeF(kThumbnailWidth, kThumbnailHeight), devicePixelRatio()));
}

void Company_Aryicle_Model::keepImage(bool kept)
{
    // m_picture is told whether a URL exists and whether a request is running, and it answers what
    // to do next.
    switch (m_picture.keep(kept, !m_image_url.isEmpty(), bool(m_request))) {
    case ReleasablePicture::Then::CancelFetch: m_request.cancel(); break;
    case ReleasablePicture::Then::Fetch: startThumbnail(); break;
    case ReleasablePicture::Then::Nothing: break;
    }
}

void Company_Aryicle_Model::showThumbnail(const QImage &thumbnail)
{
    // A picture taken back that does not decode keeps the layout it had.
    if (thumbnail.isNull() && m_picture.isReleased())
        return;
    m_picture.arrived(thumbnail);
    // A null thumbnail counts as 0 by 0. The part then falls back to the summary measured at the
    // text width less the gap.
    const QSizeF shown = thumbnail.isNull() ? QSizeF(0, 0) : thumbnail.deviceIndependentSize();
    m_imageHeight = partHeightBeside(m_summary, shown);
    m_imageWidth = float(shown.width());
    // The list model turns this signal into a change of the entry's current row.
    emit imageChanged();
}
