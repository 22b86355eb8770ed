/*
 * Checks the notice view that CommUtils::showMessageWithStr shows through the app delegate. For
 * each test, init builds a fresh TestHome, delegate and 320x480 window, and registers a
 * MessageView child of that window on the delegate. Cleanup tears these down again, window first.
 * The tests cover the view's initial look, its contrast over a striped background, its size and
 * position derived from the text width, the timed hiding and fade-in, and what happens when the
 * view is unregistered or deleted. Timing tests hold a RealDurations so that real delays apply.
 */
#include "support/RealDurations.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "app/LumenarAppDelegate.h"
#include "service/CommUtils.h"
#include "util/MessageView.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
// What a notice may lie over: stripes of the darkest and the lightest, the
// worst case of text showing through.
class Stripes : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Fills every other pixel row, alternating colours: y=0 black, y=2 white, y=4 black, and so
    // on; odd rows keep the widget's background.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (int y = 0; y < height(); y += 2)
            p.fillRect(0, y, width(), 1, (y / 2) % 2 ? Qt::white : Qt::black);
    }
};

// Weighted gray level of the pixel, from 0 for black to 255 for white.
int lightness(QRgb rgb)
{
    return qGray(rgb);
}

// Records when the watched widget is hidden.
class HideWatch : public QObject
{
public:
    // The filter is installed at construction, so the caller starts the clock afterwards to set
    // the zero point for hiddenAt.
    explicit HideWatch(QWidget *w) { w->installEventFilter(this); }
    // Stays -1 until the first Hide event; later hides do not overwrite it.
    qint64 hiddenAt = -1;
    QElapsedTimer clock;

protected:
    // Returns false so the Hide event still reaches the widget unchanged.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide && hiddenAt < 0)
            hiddenAt = clock.elapsed();
        return false;
    }
};
}

class TestMessageView : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<LumenarAppDelegate> m_delegate;
    std::unique_ptr<QWidget> m_window;
    // A QPointer because the view can be deleted by a test or with its parent window, and the
    // pointer then reads as null.
    QPointer<MessageView> m_view;

    // Rounds the text's advance in the 14-pixel system font up to whole pixels, matching the width
    // the view is expected to give its label.
    static int textWidth(const QString &text)
    {
        return int(std::ceil(QFontMetricsF(CommUtils::systemFont(14)).horizontalAdvance(text)));
    }

private Q_SLOTS:
    void initTestCase() { LumenarAppDelegate::applyAppearance(); }
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_delegate = std::make_unique<LumenarAppDelegate>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 480);
        // The window owns the view as a child, so resetting the window deletes it.
        m_view = new MessageView(QRect(0, 0, 320, 30), m_window.get());
        m_delegate->setMessageView(m_view);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Runs in the reverse order of init: the window and its view go first, then the delegate, then
    // the home.
    void cleanup()
    {
        m_window.reset();
        m_delegate.reset();
        m_home.reset();
    }

    void startsHidden()
    {
        QVERIFY(m_view->isHidden());
        QCOMPARE(m_view->titleLabel()->font().pixelSize(), 14);
        QCOMPARE(m_view->titleLabel()->alignment(), Qt::AlignCenter);
        QCOMPARE(m_view->titleLabel()->palette().color(QPalette::WindowText), QColor(244, 244, 244));
    }

    // Nothing under a notice shows through its panel, and its text stands
    // out from the panel.
    void readableOverAnyScreen()
    {
        auto *ground = new Stripes(m_window.get());
        ground->setGeometry(m_window->rect());
        ground->show();
        m_view->raise();
        CommUtils::showMessageWithStr(QStringLiteral("网络数据请求失败！"));
        QCOMPARE(m_view->opacity(), 1.0);
        const QImage shot = m_window->grab().toImage();
        const QRect panel = m_view->geometry();
        // The panel's own margin left of the text, inside its rounded corners.
        int darkest = 255, lightest = 0;
        // Samples a band 6 px in from the top and bottom and from 3 px inside the left edge up to
        // just before the text inset. Over black and white stripes, a spread of at most 20 gray
        // levels means the stripes do not show through the panel.
        for (int y = panel.top() + 6; y <= panel.bottom() - 6; ++y)
            for (int x = panel.left() + 3; x < panel.left() + MessageView::kTextInset - 1; ++x) {
                const int l = lightness(shot.pixel(x, y));
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        QVERIFY2(lightest - darkest <= 20, qPrintable(QStringLiteral("%1..%2").arg(darkest).arg(lightest)));
        QVERIFY2(lightest <= 80, qPrintable(QString::number(lightest))); // a dark panel
        QCOMPARE(m_view->titleLabel()->palette().color(QPalette::WindowText), QColor(244, 244, 244));
    }

    void placement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("request failed") << QStringLiteral("网络数据请求失败！");
        QTest::newRow("short") << QStringLiteral("OK");
        QTest::newRow("long") << QStringLiteral("请输入正确的手机号码，然后再获取验证码");
    }
    void placement()
    {
        QFETCH(QString, text);
        const int w = textWidth(text);
        CommUtils::showMessageWithStr(text);
        QVERIFY(m_view->isVisible());
        // Width is the text width plus 20, centred horizontally at y 385. For example, w=100 gives
        // x=(320-120)/2=100 and width 120, with the label at x 10 and width 100.
        QCOMPARE(m_view->geometry(), QRect((320 - w - 20) / 2, 385, w + 20, 30));
        QCOMPARE(m_view->backImage()->geometry(), QRect(0, 0, w + 20, 30));
        QCOMPARE(m_view->titleLabel()->geometry(), QRect(10, 0, w, 30));
        QCOMPARE(m_view->titleLabel()->text(), text);
        QCOMPARE(m_view->titleStr(), text);
        // The text fits on one line of the label.
        QVERIFY(m_view->titleLabel()->sizeHint().width() <= w + 1);
    }

    void emptyNotice()
    {
        CommUtils::showMessageWithStr(QString());
        // With empty text w is 0, so the width is 20 and x=(320-20)/2=150.
        QCOMPARE(m_view->geometry(), QRect(150, 385, 20, 30));
        QCOMPARE(m_view->titleLabel()->geometry(), QRect(10, 0, 0, 30));
    }

    void hidesAfterTwoSeconds()
    {
        RealDurations real; // the timing itself is under test
        HideWatch watch(m_view);
        watch.clock.start();
        CommUtils::showMessageWithStr(QStringLiteral("提交成功"));
        QVERIFY(m_view->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_view->isHidden(), 10000);
        // The 5 ms allowance covers timer granularity against the measured hide time.
        QVERIFY2(watch.hiddenAt >= MessageView::kHideDelayMs - 5, QByteArray::number(watch.hiddenAt));
    }

    // A second notice within the first's two seconds is hidden at the first's time.
    void secondNoticeHiddenByFirstTimer()
    {
        RealDurations real; // the timing itself is under test
        CommUtils::showMessageWithStr(QStringLiteral("第一条"));
        QTest::qWait(1000);
        QVERIFY(m_view->isVisible());
        HideWatch watch(m_view);
        watch.clock.start();
        const QString second = QStringLiteral("第二条通知更长一些");
        CommUtils::showMessageWithStr(second);
        QCOMPARE(m_view->titleLabel()->text(), second);
        QCOMPARE(m_view->width(), textWidth(second) + 20);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->isHidden(), 10000);
        // The hide comes from the first notice's timer, started about 1000 ms before this clock.
        // It therefore lands well under the full delay measured from the second notice.
        QVERIFY2(watch.hiddenAt < MessageView::kHideDelayMs - 200, QByteArray::number(watch.hiddenAt));
    }

    void fadesInAfterHiding()
    {
        RealDurations real; // the timing itself is under test
        CommUtils::showMessageWithStr(QStringLiteral("一"));
        QCOMPARE(m_view->opacity(), 1.0);
        // Hides the view at once, after which its opacity falls to 0 within the timeout.
        m_view->hiddSelf();
        QVERIFY(m_view->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(m_view->opacity(), 0.0, 5000);

        QElapsedTimer clock;
        clock.start();
        CommUtils::showMessageWithStr(QStringLiteral("二"));
        QVERIFY(m_view->isVisible());
        // Showing again starts a fade from low opacity, which reaches 1 no sooner than kFadeInMs,
        // less 50 ms of tolerance.
        QVERIFY(m_view->opacity() < 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(m_view->opacity(), 1.0, 5000);
        QVERIFY(clock.elapsed() >= MessageView::kFadeInMs - 50);
    }

    void nothingShownWithoutView()
    {
        // Both an unregistered view and a destroyed delegate must leave the notice hidden.
        m_delegate->setMessageView(nullptr);
        CommUtils::showMessageWithStr(QStringLiteral("无"));
        QVERIFY(m_view->isHidden());
        m_delegate.reset();
        CommUtils::showMessageWithStr(QStringLiteral("无"));
        QVERIFY(m_view->isHidden());
    }

    // The notice view may go before its scheduled hiding runs.
    void destroyedWhileScheduled()
    {
        CommUtils::showMessageWithStr(QStringLiteral("再见"));
        // Deleting the view must clear the delegate's pointer. A notice sent afterwards then has
        // no view to show.
        delete m_view;
        QVERIFY(!m_delegate->messageView());
        CommUtils::showMessageWithStr(QStringLiteral("无"));
        // Past the time the hiding was scheduled for.
        QTest::qWait(Durations::hold(MessageView::kHideDelayMs) + 50);
    }
};
LUMENAR_TEST(TestMessageView)

#include "tst_messageview.moc"
