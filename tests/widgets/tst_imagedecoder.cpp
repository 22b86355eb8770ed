// Pictures decoded on the thread pool come back on the main thread, scaled
// to a bound when asked, and never to a context that has gone.
#include "support/TestRegistry.h"

#include "widgets/ImageDecoder.h"

#include <QBuffer>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <memory>
#include <optional>

namespace {
// Encodes a solid darkCyan w by h picture in the named format into memory, giving real file bytes
// for the decoder to read.
QByteArray encoded(int w, int h, const char *format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
}

class TestImageDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("size"); // invalid: no picture
        QTest::newRow("png at its own size") << encoded(300, 200, "PNG") << QSize() << QSize(300, 200);
        // A bound larger than the picture leaves it at its own size: 100 x 50 is not enlarged to
        // fit 160 x 160.
        QTest::newRow("jpg within the bound") << encoded(100, 50, "JPG") << QSize(160, 160) << QSize(100, 50);
        // Scaling keeps the shape: 640 x 320 into 160 x 160 takes the factor 160/640 = 0.25,
        // giving 160 x 80.
        QTest::newRow("wide picture scaled to the bound")
            << encoded(640, 320, "PNG") << QSize(160, 160) << QSize(160, 80);
        // Here the height limits: 160/400 = 0.4, so 100 x 400 becomes 40 x 160.
        QTest::newRow("tall picture scaled to the bound")
            << encoded(100, 400, "PNG") << QSize(160, 160) << QSize(40, 160);
        QTest::newRow("no picture") << QByteArray("<html>not found</html>") << QSize() << QSize();
        QTest::newRow("nothing") << QByteArray() << QSize(160, 160) << QSize();
    }

    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, bound);
        QFETCH(QSize, size);
        // The context lives on the stack for the whole test, so the answer is expected to arrive.
        QObject context;
        std::optional<QImage> result;
        QThread *deliveredOn = nullptr;
        ImageDecoder::decode(
            bytes, &context,
            [&](const QImage &image) {
                result = image;
                deliveredOn = QThread::currentThread();
            },
            bound);
        QVERIFY(!result); // never answered within the call
        // QTRY_VERIFY runs the event loop until the posted answer is handled or its timeout
        // passes.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(deliveredOn, QThread::currentThread());
        // Bytes that are empty or not a picture still get an answer, but with a null image.
        QCOMPARE(result->isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(result->size(), size);
    }

    void answerOnlyWhileTheContextLives_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("context kept") << true;
        QTest::newRow("context gone") << false;
    }

    void answerOnlyWhileTheContextLives()
    {
        QFETCH(bool, kept);
        auto context = std::make_unique<QObject>();
        bool called = false;
        // The lambda holds called by reference, which stays valid because the test waits for the
        // pool and drains events before returning.
        ImageDecoder::decode(encoded(800, 800, "PNG"), context.get(), [&called](const QImage &) { called = true; });
        if (!kept)
            context.reset();
        // The decoding ends; whatever it posts to the main thread is handled.
        QThreadPool::globalInstance()->waitForDone();
        // Posted events are drained three times, so an answer reaching the main thread through a
        // chain of posts is handled before the check.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
        QCOMPARE(called, kept);
    }
};
LUMENAR_TEST(TestImageDecoder)

#include "tst_imagedecoder.moc"
