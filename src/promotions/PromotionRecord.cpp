/*
 * Fills an offer record from one JSON entry, downloads its picture through a single request slot,
 * decodes it off the main thread into the box the subclass names, and hands the result to the
 * subclass layout hooks before emitting imageChanged. fill runs first, then startPicture; each
 * download ends in requestFinished or requestFailed. keepImage can later drop the decoded picture
 * and fetch it again, with ReleasablePicture deciding whether to cancel, fetch or do nothing.
 */
#include "promotions/PromotionRecord.h"

#include "service/HttpRequest.h"
#include "service/CommUtils.h"
#include "service/ServerTime.h"
#include "widgets/ImageDecoder.h"
#include "widgets/ImageScale.h"
#include "widgets/WrappedText.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QtMath>

PromotionRecord::PromotionRecord(QObject *parent)
    : QObject(parent)
{
}

PromotionRecord::~PromotionRecord()
{
    // The download goes first, so nothing of it reaches a half-destroyed record.
    m_request.cancel();
}

bool PromotionRecord::fill(PromotionRecord &record, const QJsonValue &dictionary, Fields fields)
{
    // Any other value passes, including one that is not an object; toObject then gives an empty
    // object, and every key is read from it.
    if (dictionary.isUndefined() || dictionary.isNull() || CommUtils::isEmptyString(dictionary))
        return false;
    const QJsonObject d = dictionary.toObject();
    auto text = [&d](const char *key) { return CommUtils::stringValue(d.value(QLatin1String(key))); };
    record.m_Id = text("id");
    record.m_url = text("url");
    record.m_articleid = text("articleid");
    record.m_title = text("title");
    record.m_image_url = text("image_url");
    record.m_type = CommUtils::intValue(d.value(QLatin1String("type")));
    if (fields == Fields::Light) {
        record.m_views = 0;
        record.m_content = QStringLiteral("");
        record.m_publish_time = QStringLiteral("");
        return true;
    }
    record.m_views = CommUtils::intValue(d.value(QLatin1String("views")));
    record.m_content = text("content");
    record.m_publish_time = ServerTime::text(d.value(QLatin1String("publish_time")));
    return true;
}

float PromotionRecord::contentHeight(qreal width) const
{
    return float(WrappedText::height(m_content, CommUtils::systemFont(kContentFontPx), width, kMaxTextHeight));
}

void PromotionRecord::startPicture()
{
    // Without a URL no request starts, no layout hook is called and image() stays null.
    if (m_image_url.isEmpty())
        return;
    m_request.issue(this, QUrl(m_image_url, QUrl::TolerantMode), &PromotionRecord::requestFinished,
                    &PromotionRecord::requestFailed);
}

void PromotionRecord::requestFinished(HttpRequest *request)
{
    // The body is copied before the cancel below, because the request and its body go with it.
    const QByteArray bytes = request->responseData();
    // Only the scaled picture stays: the request goes with its body.
    m_request.cancel();
    // Decoded (and brought near its shown size) on the pool, so a page of
    // pictures never stalls scrolling.
    const qreal dpr = qGuiApp ? qMax<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
    const QSizeF bounds = pictureBounds();
    // A thumbnail is decoded straight to the filled box; the decoder's second argument is not
    // used.
    if (fillsBounds()) {
        ImageDecoder::decodeToFill(bytes, bounds, dpr, this,
                                   [this](const QImage &thumbnail, const QSize &) { pictureReady(thumbnail); });
        return;
    }
    // For example, a 290 x 100 box at device pixel ratio 2 asks the decoder for about 580 x 200
    // pixels; scaledToFit then brings the picture to its shown size.
    const QSize pixels(qCeil(bounds.width() * dpr), qCeil(bounds.height() * dpr));
    ImageDecoder::decode(
        bytes, this,
        [this, bounds, dpr](const QImage &picture) { pictureReady(ImageScale::scaledToFit(picture, bounds, dpr)); },
        pixels);
}

void PromotionRecord::requestFailed(HttpRequest *)
{
    m_request.cancel();
    // A picture taken back that does not come keeps the layout it had.
    if (!m_picture.isReleased())
        layoutWithoutPicture();
}

void PromotionRecord::keepImage(bool kept)
{
    // ReleasablePicture decides from the wish, whether there is a URL to fetch, and whether a
    // download is running.
    switch (m_picture.keep(kept, !m_image_url.isEmpty(), bool(m_request))) {
    case ReleasablePicture::Then::CancelFetch: m_request.cancel(); break;
    case ReleasablePicture::Then::Fetch: startPicture(); break;
    case ReleasablePicture::Then::Nothing: break;
    }
}

void PromotionRecord::pictureReady(const QImage &shown)
{
    if (shown.isNull()) {
        // Bytes that are no picture count as a failed download.
        if (!m_picture.isReleased())
            layoutWithoutPicture();
        return;
    }
    // The picture is stored first, so image() already returns it when the layout hook and the
    // imageChanged listeners read it.
    m_picture.arrived(shown);
    layoutWithPicture(shown.deviceIndependentSize());
    emit imageChanged();
}
