/*
 * Checks that a WaitingView made a child of a 320×480 window covers everything below the top 20
 * pixels, turns a centred spinner and paints its launch picture, and that stop() hides only the
 * spinner.
 */
#include "support/TestRegistry.h"

#include "util/WaitingView.h"
#include "widgets/Palette.h"

#include <QImage>
#include <QTest>

class TestWaitingView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void coversContentWithCentredSpinner()
    {
        QWidget window;
        window.resize(320, 480);
        auto *view = new WaitingView(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(view->geometry(), QRect(0, 20, 320, 460));
        QVERIFY(view->refreshSpinner()->isVisible());
        // (160, 230) is half of the view's 320 by 460 area.
        QCOMPARE(view->refreshSpinner()->geometry().center(), QPoint(160, 230));
        QVERIFY(view->isSpinning());

        // The spinner turns: its picture changes over time.
        const QImage first = view->refreshSpinner()->grab().toImage();
        // Waits up to three seconds for a fresh grab of the spinner to differ from the first one.
        QTRY_VERIFY_WITH_TIMEOUT(view->refreshSpinner()->grab().toImage() != first, 3000);

        // The launch picture is drawn in the brand colour.
        const QImage picture = view->grab().toImage();
        // Only pixel (4, 4) is sampled; blue stronger than red stands for the brand colour.
        QCOMPARE(QColor(picture.pixel(4, 4)).blue() > QColor(picture.pixel(4, 4)).red(), true);

        view->stop();
        QVERIFY(!view->isSpinning());
        QVERIFY(view->refreshSpinner()->isHidden());
        QVERIFY(view->isVisible());
    }
};
LUMENAR_TEST(TestWaitingView)

#include "tst_waitingview.moc"
