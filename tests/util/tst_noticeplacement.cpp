// Where the transient notice stands: near the foot of the screen, unless a
// shown primary button or the keyboard is there; then just below it when
// the screen has room, else just above.
#include "support/TestRegistry.h"

#include "util/MessageView.h"
#include "util/NoticeFrame.h"
#include "util/NoticePlacement.h"
#include "widgets/SoftKeyboardView.h"

#include <QPushButton>
#include <QTest>

namespace {

const QRect kKeyboard(0, 264, 320, 216);

QPushButton *primaryButton(QWidget *parent, const QRect &frame)
{
    auto *button = new QPushButton(QStringLiteral("立即注册"), parent);
    button->setObjectName(QStringLiteral("PrimaryButton"));
    button->setGeometry(frame);
    return button;
}

} // namespace

class TestNoticePlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearOf_data()
    {
        QTest::addColumn<QList<QRect>>("obstacles");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<bool>("up");
        QTest::newRow("nothing there") << QList<QRect>{} << false << false;
        QTest::newRow("button elsewhere") << QList<QRect>{QRect(16, 206, 288, 42)} << false << false;
        QTest::newRow("button under it, room below") << QList<QRect>{QRect(16, 370, 288, 42)} << true << false;
        QTest::newRow("button under it, no room below") << QList<QRect>{QRect(16, 380, 288, 70)} << true << true;
        QTest::newRow("keyboard") << QList<QRect>{kKeyboard} << true << true;
        QTest::newRow("keyboard, button just above it")
            << QList<QRect>{kKeyboard, QRect(16, 220, 288, 42)} << true << true;
        QTest::newRow("button above the keyboard, listed first")
            << QList<QRect>{QRect(16, 220, 288, 42), kKeyboard} << true << true;
        QTest::newRow("the whole screen") << QList<QRect>{QRect(0, 0, 320, 480)} << true << true;
    }

    void clearOf()
    {
        QFETCH(QList<QRect>, obstacles);
        QFETCH(bool, moves);
        QFETCH(bool, up);
        const QRect usual = NoticeFrame::forText(QStringLiteral("验证码已发送"));
        const QRect placed = NoticePlacement::clearOf(usual, obstacles);
        QCOMPARE(placed.size(), usual.size());
        QCOMPARE(placed.left(), usual.left());
        QCOMPARE(placed != usual, moves);
        QVERIFY(placed.top() >= NoticePlacement::kTopY);
        QVERIFY(placed.bottom() < NoticePlacement::kScreenHeight);
        QCOMPARE(placed.top() < usual.top(), up);
        // Clear of everything whenever there is room for that below the top.
        const bool room = !obstacles.contains(QRect(0, 0, 320, 480));
        for (const QRect &obstacle : obstacles)
            QCOMPARE(placed.intersects(obstacle), !room);
    }

    // The notice view itself: over a window with a primary button where the
    // notice goes, it moves above the button; hidden buttons, buttons of a
    // hidden screen and other buttons do not count; the keyboard does.
    void shownNotice()
    {
        QWidget window;
        window.resize(320, 480);
        auto *screen = new QWidget(&window);
        screen->setGeometry(0, 20, 320, 460);
        auto *hiddenScreen = new QWidget(&window);
        hiddenScreen->setGeometry(0, 20, 320, 460);
        hiddenScreen->hide();
        primaryButton(hiddenScreen, QRect(16, 300, 288, 42));
        auto *secondary = new QPushButton(QStringLiteral("注册"), screen);
        secondary->setGeometry(16, 360, 288, 42);
        auto *notice = new MessageView(QRect(0, 385, 320, 30), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect usual = NoticeFrame::forText(QStringLiteral("验证码已发送"));

        notice->showNotice(QStringLiteral("验证码已发送"));
        QCOMPARE(notice->geometry(), usual);

        QPushButton *primary = primaryButton(screen, QRect(16, 350, 288, 42)); // window y 370 to 412
        primary->show();
        notice->showNotice(QStringLiteral("验证码已发送"));
        const QRect button(primary->mapTo(&window, QPoint(0, 0)), primary->size());
        QVERIFY(!notice->geometry().intersects(button));
        QVERIFY(window.rect().contains(notice->geometry()));

        primary->hide();
        auto *keyboard = new SoftKeyboardView(SoftKeyboardView::Mode::Letters, screen);
        keyboard->setGeometry(0, 460 - SoftKeyboardView::kHeight, 320, SoftKeyboardView::kHeight);
        keyboard->show();
        notice->showNotice(QStringLiteral("请输入昵称！"));
        const QRect keys(keyboard->mapTo(&window, QPoint(0, 0)), keyboard->size());
        QVERIFY(!notice->geometry().intersects(keys));
        QVERIFY(notice->geometry().top() >= NoticePlacement::kTopY);
    }
};

LUMENAR_TEST(TestNoticePlacement)

#include "tst_noticeplacement.moc"
