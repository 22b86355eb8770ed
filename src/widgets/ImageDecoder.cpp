#include "widgets/ImageDecoder.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <memory>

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
    auto promise = std::make_shared<QPromise<QImage>>();
    // The watcher lives and dies with the context: once the context is gone,
    // the finished decoding reaches no one.
    auto *watcher = new QFutureWatcher<QImage>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        const QFuture<QImage> future = watcher->future();
        done(future.resultCount() > 0 ? future.result() : QImage());
        watcher->deleteLater();
    });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, data, bound] {
        promise->addResult(decodeNow(data, bound));
        promise->finish();
    });
}
