// Thumbnails of one size: a picture of any shape is scaled to cover the box
// and cut to it around its middle.
#include "support/TestRegistry.h"

#include "widgets/ImageScale.h"

#include <QPainter>
#include <QTest>

namespace {

// A picture whose middle part (the part a centred cut of a box of that shape
// keeps) is red, the rest blue on one side and green on the other.
QImage banded(const QSize &size, const QRect &middle)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter p(&image);
    if (middle.left() > 0 || middle.right() < size.width() - 1)
        p.fillRect(QRect(middle.right() + 1, 0, size.width() - middle.right() - 1, size.height()), Qt::green);
    else
        p.fillRect(QRect(0, middle.bottom() + 1, size.width(), size.height() - middle.bottom() - 1), Qt::green);
    p.fillRect(middle, Qt::red);
    p.end();
    return image;
}

bool reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

class TestImageScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillCutsAroundTheMiddle_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("middle"); // the part of the picture the thumbnail shows
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QSize>("pixels");
        // Box 100 x 60 points throughout.
        QTest::newRow("wide, same height") << QSize(300, 60) << QRect(100, 0, 100, 60) << 1.0 << QSize(100, 60);
        QTest::newRow("wide, scaled down") << QSize(600, 120) << QRect(200, 0, 200, 120) << 1.0 << QSize(100, 60);
        QTest::newRow("tall, same width") << QSize(100, 300) << QRect(0, 120, 100, 60) << 1.0 << QSize(100, 60);
        QTest::newRow("tall, scaled down") << QSize(200, 800) << QRect(0, 340, 200, 120) << 1.0 << QSize(100, 60);
        QTest::newRow("small, enlarged") << QSize(20, 60) << QRect(0, 24, 20, 12) << 1.0 << QSize(100, 60);
        QTest::newRow("wide, at 2x") << QSize(900, 120) << QRect(350, 0, 200, 120) << 2.0 << QSize(200, 120);
        QTest::newRow("tall, at 2x") << QSize(200, 900) << QRect(0, 390, 200, 120) << 2.0 << QSize(200, 120);
    }
    void fillCutsAroundTheMiddle()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, middle);
        QFETCH(qreal, dpr);
        QFETCH(QSize, pixels);
        const QImage thumbnail = ImageScale::scaledToFill(banded(picture, middle), QSizeF(100, 60), dpr);
        QCOMPARE(thumbnail.size(), pixels);
        QCOMPARE(thumbnail.deviceIndependentSize(), QSizeF(100, 60));
        // The middle fills it to its edges: no band of either side is left
        // (three pixels in from each edge, clear of the smoothing).
        const int r = pixels.width() - 1 - 3, b = pixels.height() - 1 - 3;
        for (const QPoint &at :
             {QPoint(pixels.width() / 2, pixels.height() / 2), QPoint(3, 3), QPoint(r, 3), QPoint(3, b), QPoint(r, b)})
            QVERIFY2(reddish(thumbnail.pixel(at)), qPrintable(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y())));
    }

    void fillOfNothing()
    {
        QVERIFY(ImageScale::scaledToFill(QImage(), QSizeF(100, 60)).isNull());
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(ImageScale::scaledToFill(picture, QSizeF()).isNull());
    }
};

LUMENAR_TEST(TestImageScale)
#include "tst_imagescale.moc"
