/*
 * Works out the factor that shrinks a picture into a box, and makes images scaled to fit or to
 * fill a box, with pixel counts multiplied by the device pixel ratio so they draw sharp at their
 * point size.
 */
#include "widgets/ImageScale.h"

#include <QtMath>

qreal ImageScale::fitFactor(const QSizeF &size, const QSizeF &bounds)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    // The smaller ratio keeps both sides inside: 800x400 into 200x200 gives min(0.25, 0.5) = 0.25,
    // so 200x100.
    const qreal factor = qMin(bounds.width() / size.width(), bounds.height() / size.height());
    return qMin<qreal>(factor, 1.0);
}

QSizeF ImageScale::fittedSize(const QSizeF &size, const QSizeF &bounds)
{
    const qreal f = fitFactor(size, bounds);
    return QSizeF(size.width() * f, size.height() * f);
}

QImage ImageScale::scaledToFit(const QImage &image, const QSizeF &bounds, qreal devicePixelRatio)
{
    if (image.isNull())
        return QImage();
    const QSizeF points = fittedSize(image.size(), bounds);
    const qreal dpr = qMax<qreal>(1.0, devicePixelRatio);
    // Each side is rounded and kept at least 1 pixel: 200x100 points at ratio 2 give 400x200
    // pixels.
    const QSize pixels(qMax(1, qRound(points.width() * dpr)), qMax(1, qRound(points.height() * dpr)));
    QImage scaled =
        pixels == image.size() ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    return scaled;
}

QImage ImageScale::scaledToFill(const QImage &image, const QSizeF &size, qreal devicePixelRatio)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    const qreal dpr = qMax<qreal>(1.0, devicePixelRatio);
    const QSize pixels(qMax(1, qRound(size.width() * dpr)), qMax(1, qRound(size.height() * dpr)));
    // Expanding makes one side match and the other overhang: 800x400 into 100x100 pixels gives
    // 200x100.
    const QImage covering =
        image.size() == pixels ? image : image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // The overhang is split evenly: for 200x100 the cut starts at x 50, y 0.
    QImage cut = covering.copy((covering.width() - pixels.width()) / 2, (covering.height() - pixels.height()) / 2,
                               pixels.width(), pixels.height());
    cut.setDevicePixelRatio(dpr);
    return cut;
}
