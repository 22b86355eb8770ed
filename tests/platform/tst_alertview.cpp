#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/ActionSheet.h"
#include "platform/AlertView.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestAlertView : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QWidget> m_window;
private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 480);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        AlertView::setHostWindow(m_window.get());
    }
    void cleanup()
    {
        AlertView::setHostWindow(nullptr);
        m_window.reset();
        m_home.reset();
    }

    void buttonReportsIndexAndTag_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("cancel") << 0;
        QTest::newRow("confirm") << 1;
    }
    void buttonReportsIndexAndTag()
    {
        QFETCH(int, index);
        auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定要退出登录吗？"),
                                    {QStringLiteral("取消"), QStringLiteral("确定")});
        alert->setTag(7);
        int gotTag = -1;
        int gotIndex = -1;
        int callbacks = 0;
        alert->setCallback([&](AlertView *a, int i) {
            gotTag = a->tag();
            gotIndex = i;
            ++callbacks;
        });
        QSignalSpy spy(alert, &AlertView::clickedButtonAtIndex);
        QPointer<AlertView> guard(alert);
        alert->show();

        QCOMPARE(alert->parentWidget(), m_window.get());
        QCOMPARE(alert->geometry(), m_window->rect());
        QVERIFY(alert->isVisible());
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView *>{alert});
        QCOMPARE(alert->button(0)->text(), QStringLiteral("取消"));
        QCOMPARE(alert->button(1)->text(), QStringLiteral("确定"));
        QVERIFY(!alert->button(2));

        QTest::mouseClick(alert->button(index), Qt::LeftButton);
        QCOMPARE(callbacks, 1);
        QCOMPARE(gotIndex, index);
        QCOMPARE(gotTag, 7);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), index);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QTRY_VERIFY(guard.isNull());
    }

    // An alert dims the whole window as an action sheet does, over a light
    // screen and over the dark menu alike (the logout alert opens over the
    // menu).
    void dimsLikeASheet()
    {
        auto *menu = new QWidget(m_window.get());
        menu->setGeometry(0, 0, 160, 480);
        menu->setStyleSheet(QStringLiteral("background-color: #2B2F36;"));
        menu->setAttribute(Qt::WA_StyledBackground);
        auto *screen = new QWidget(m_window.get());
        screen->setGeometry(160, 0, 160, 480);
        screen->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
        screen->setAttribute(Qt::WA_StyledBackground);
        menu->show();
        screen->show();
        // Away from both panels: the alert's in the middle, the sheet's at the foot.
        const QList<QPoint> spots{QPoint(10, 10), QPoint(10, 120), QPoint(310, 10), QPoint(310, 120)};
        const QImage plain = m_window->grab().toImage();

        auto *alert = new AlertView(QStringLiteral("鹿鸣车友"), QStringLiteral("你确定要注销登录吗？"),
                                    {QStringLiteral("取消"), QStringLiteral("确定")});
        alert->show();
        const QImage underAlert = m_window->grab().toImage();
        alert->clickButton(0);
        auto *sheet =
            new ActionSheet(QStringLiteral("电话联系！"), {QStringLiteral("95518"), QStringLiteral("取消")}, 1);
        sheet->show();
        const QImage underSheet = m_window->grab().toImage();
        sheet->clickButton(0);

        for (const QPoint &spot : spots) {
            const QColor before = plain.pixelColor(spot);
            const QColor alerted = underAlert.pixelColor(spot);
            QCOMPARE(alerted, underSheet.pixelColor(spot));
            // Darker by the same share on every ground.
            const double share = double(alerted.red()) / before.red();
            QVERIFY2(share < 0.7 && share > 0.5,
                     qPrintable(QStringLiteral("%1 at (%2, %3)").arg(share).arg(spot.x()).arg(spot.y())));
        }
    }

    void outOfRangeIndexIgnored()
    {
        auto *alert = new AlertView(QStringLiteral("哎呀！"), QString(), {QStringLiteral("确定")});
        int callbacks = 0;
        alert->setCallback([&](AlertView *, int) { ++callbacks; });
        alert->show();
        alert->clickButton(1);
        alert->clickButton(-1);
        QCOMPARE(callbacks, 0);
        QVERIFY(alert->isVisible());
        alert->clickButton(0);
        QCOMPARE(callbacks, 1);
    }

    // A callback may open the next alert.
    void callbackOpensAnother()
    {
        auto *first = new AlertView(QStringLiteral("一"), QString(), {QStringLiteral("确定")});
        QPointer<AlertView> second;
        first->setCallback([&](AlertView *, int) {
            second = new AlertView(QStringLiteral("二"), QString(), {QStringLiteral("确定")});
            second->show();
        });
        first->show();
        QTest::mouseClick(first->button(0), Qt::LeftButton);
        QVERIFY(second);
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView *>{second.data()});
        second->clickButton(0);
    }
};
LUMENAR_TEST(TestAlertView)

#include "tst_alertview.moc"
