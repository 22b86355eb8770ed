#include "widgets/ImageDecoder.h"

#include "widgets/ImageScale.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <memory>

namespace {

struct Fitted
{
    QImage image;
    QSize pictureSize;
};

// Runs job on the pool and hands its result to deliver on the context's
// thread, unless the context is gone by then.
template <typename Result, typename Job, typename Deliver>
void runOnPool(QObject *context, Job job, Deliver deliver)
{
    auto promise = std::make_shared<QPromise<Result>>();
    // The watcher lives and dies with the context: once the context is gone,
    // the finished decoding reaches no one.
    auto *watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, deliver = std::move(deliver)] {
        const QFuture<Result> future = watcher->future();
        deliver(future.resultCount() > 0 ? future.result() : Result());
        watcher->deleteLater();
    });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, job = std::move(job)] {
        promise->addResult(job());
        promise->finish();
    });
}

} // namespace

QImage ImageDecoder::decodeNow(const QByteArray &data, const QSize &bound)
{
    QImage image;
    if (!image.loadFromData(data))
        return QImage();
    if (bound.isValid() && (image.width() > bound.width() || image.height() > bound.height()))
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void ImageDecoder::decode(const QByteArray &data, QObject *context, Done done, const QSize &bound)
{
    runOnPool<QImage>(
        context, [data, bound] { return decodeNow(data, bound); },
        [done = std::move(done)](const QImage &image) { done(image); });
}

namespace {

using Scale = QImage (*)(const QImage &, const QSizeF &, qreal);

// Decodes off the main thread, scales the picture to the box one way or the
// other, and hands over the result with the picture's own size.
void decodeScaled(const QByteArray &data, const QSizeF &box, qreal devicePixelRatio, QObject *context,
                  ImageDecoder::DoneFitted done, Scale scale)
{
    runOnPool<Fitted>(
        context,
        [data, box, devicePixelRatio, scale] {
            const QImage picture = ImageDecoder::decodeNow(data);
            return Fitted{scale(picture, box, devicePixelRatio), picture.size()};
        },
        [done = std::move(done)](const Fitted &fitted) { done(fitted.image, fitted.pictureSize); });
}

} // namespace

void ImageDecoder::decodeToFit(const QByteArray &data, const QSizeF &bounds, qreal devicePixelRatio, QObject *context,
                               DoneFitted done)
{
    decodeScaled(data, bounds, devicePixelRatio, context, std::move(done), &ImageScale::scaledToFit);
}

void ImageDecoder::decodeToFill(const QByteArray &data, const QSizeF &size, qreal devicePixelRatio, QObject *context,
                                DoneFitted done)
{
    decodeScaled(data, size, devicePixelRatio, context, std::move(done), &ImageScale::scaledToFill);
}
