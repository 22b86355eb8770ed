#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <functional>

class QObject;

// Decodes picture bytes on Qt's thread pool, so that a large picture never
// stalls the screen, and hands the image back on the main thread. The answer
// goes to done unless context has been destroyed meanwhile (then it is
// dropped): a screen passes itself and needs no cancelling.
//
// With a valid bound, a larger picture is scaled down (keeping its aspect
// ratio) on the pool as well; a smaller one keeps its size. done receives a
// null image for bytes that are no picture.
class ImageDecoder
{
public:
    using Done = std::function<void(const QImage &image)>;
    using DoneFitted = std::function<void(const QImage &fitted, const QSize &pictureSize)>;

    static void decode(const QByteArray &data, QObject *context, Done done, const QSize &bound = QSize());
    // Decodes and fits the picture into bounds (points) for the device pixel
    // ratio as ImageScale::scaledToFit does, both on the pool: the full-size
    // picture never reaches the main thread. done gets the fitted image and
    // the picture's own size (null and empty for bytes that are no picture).
    static void decodeToFit(const QByteArray &data, const QSizeF &bounds, qreal devicePixelRatio, QObject *context,
                            DoneFitted done);
    // The same, the picture filling a box of that size as
    // ImageScale::scaledToFill does (a thumbnail of a fixed size).
    static void decodeToFill(const QByteArray &data, const QSizeF &size, qreal devicePixelRatio, QObject *context,
                             DoneFitted done);
    // The work itself, on the calling thread.
    static QImage decodeNow(const QByteArray &data, const QSize &bound = QSize());
};
