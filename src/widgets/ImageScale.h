#pragma once

#include <QImage>
#include <QSizeF>

// Fitting pictures into the boxes the lists give them.
class ImageScale
{
public:
    // The factor that fits size into bounds keeping the aspect ratio (the
    // smaller of the two ratios), never above 1: a picture that already fits
    // is left as it is, none is ever enlarged. 0 for an empty size.
    static qreal fitFactor(const QSizeF &size, const QSizeF &bounds);
    // size scaled by fitFactor.
    static QSizeF fittedSize(const QSizeF &size, const QSizeF &bounds);
    // The picture scaled down into bounds (a null image stays null). The
    // result is drawn at its fittedSize in points: its pixels are rendered
    // for the given device pixel ratio so it stays sharp.
    static QImage scaledToFit(const QImage &image, const QSizeF &bounds, qreal devicePixelRatio = 1.0);
    // The picture filling a box of exactly that size (points): scaled,
    // larger or smaller, until it covers the box, and cut to it around its
    // middle, so pictures of any shape make thumbnails of one shape. Rendered
    // for the device pixel ratio; a null image or an empty box gives null.
    static QImage scaledToFill(const QImage &image, const QSizeF &size, qreal devicePixelRatio = 1.0);
};
