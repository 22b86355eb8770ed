/*
 * Tests AlertView's behaviour inside a host window. Before each test, init makes a fresh TestHome
 * and a shown 320×480 window and registers that window as the alert host; cleanup removes the host
 * and then destroys both. The tests cover what a button click reports through the callback and
 * through the clickedButtonAtIndex signal, and that the alert leaves the visible list and is
 * deleted. They also check that an alert dims the screen exactly as an ActionSheet does, that
 * out-of-range clicks are ignored, and that a callback can open a further alert. The last test
 * checks that a wrapped message never ends a line with an opening quote.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/LineBreakRules.h"
#include "platform/RuledLabel.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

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
        // The host is set only after the window is exposed; the test at 150–151 relies on it,
        // since each shown alert becomes a child of this window and covers its whole rect.
        AlertView::setHostWindow(m_window.get());
    }
    void cleanup()
    {
        // The host is cleared before the window is reset, so no registered host is left pointing
        // at a deleted widget.
        AlertView::setHostWindow(nullptr);
        m_window.reset();
        m_home.reset();
    }

    // The rows drive both buttons, so the reported index cannot pass by always being 0.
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
        // Starting at -1 means a callback that never runs shows up as a mismatch instead of
        // matching index 0 by chance.
        int gotTag = -1;
        int gotIndex = -1;
        int callbacks = 0;
        alert->setCallback([&](AlertView *a, int i) {
            gotTag = a->tag();
            gotIndex = i;
            ++callbacks;
        });
        QSignalSpy spy(alert, &AlertView::clickedButtonAtIndex);
        // The QPointer goes null once the alert deletes itself. QTRY_VERIFY at 165 waits for that,
        // so the deletion may happen later through the event loop.
        QPointer<AlertView> guard(alert);
        alert->show();

        QCOMPARE(alert->parentWidget(), m_window.get());
        QCOMPARE(alert->geometry(), m_window->rect());
        QVERIFY(alert->isVisible());
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView *>{alert});
        QCOMPARE(alert->button(0)->text(), QStringLiteral("取消"));
        QCOMPARE(alert->button(1)->text(), QStringLiteral("确定"));
        // There are only two titles, so button(2) gives no button.
        QVERIFY(!alert->button(2));

        QTest::mouseClick(alert->button(index), Qt::LeftButton);
        QCOMPARE(callbacks, 1);
        QCOMPARE(gotIndex, index);
        QCOMPARE(gotTag, 7);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), index);
        // The alert is already off the visible list when the click returns, even if it has not
        // been deleted yet.
        QVERIFY(AlertView::visibleAlerts().isEmpty());
        QTRY_VERIFY(guard.isNull());
    }

    // An alert dims the whole window as an action sheet does, over a light
    // screen and over the dark menu alike (the logout alert opens over the
    // menu).
    void dimsLikeASheet()
    {
        // The window is split into a dark panel on the left (0–159) and a white one on the right
        // (160–319), so the dimming is measured over both kinds of ground.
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
        // The undimmed window is captured first as the baseline for every sampled spot.
        const QImage plain = m_window->grab().toImage();

        auto *alert = new AlertView(QStringLiteral("鹿鸣车友"), QStringLiteral("你确定要注销登录吗？"),
                                    {QStringLiteral("取消"), QStringLiteral("确定")});
        alert->show();
        const QImage underAlert = m_window->grab().toImage();
        // The alert is closed before the sheet opens, so the second capture shows only the sheet's
        // dimming.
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
            // Each sampled pixel must match exactly under the alert and under the sheet. Its red
            // channel must fall to between 50% and 70% of the plain value; for example, 255 dimmed
            // to 153 gives a share of 0.6.
            QVERIFY2(share < 0.7 && share > 0.5,
                     qPrintable(QStringLiteral("%1 at (%2, %3)").arg(share).arg(spot.x()).arg(spot.y())));
        }
    }

    void outOfRangeIndexIgnored()
    {
        // A null message with one button, so index 0 is the only valid click.
        auto *alert = new AlertView(QStringLiteral("哎呀！"), QString(), {QStringLiteral("确定")});
        int callbacks = 0;
        alert->setCallback([&](AlertView *, int) { ++callbacks; });
        alert->show();
        // Both 1 and -1 fall outside the one-button range. They must not call the callback or
        // close the alert.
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
        // A QPointer is used so the test sees it if the alert opened by the callback gets deleted
        // along with the first one.
        QPointer<AlertView> second;
        first->setCallback([&](AlertView *, int) {
            second = new AlertView(QStringLiteral("二"), QString(), {QStringLiteral("确定")});
            second->show();
        });
        first->show();
        QTest::mouseClick(first->button(0), Qt::LeftButton);
        QVERIFY(second);
        // Only the second alert is listed, so removing the first does not remove the alert opened
        // from its callback.
        QCOMPARE(AlertView::visibleAlerts(), QList<AlertView *>{second.data()});
        // The second alert is closed here so that no alert stays open into the next test.
        second->clickButton(0);
    }

    // An alert's message keeps an opening quote with the word it opens. Qt's
    // own word wrap (a plain word-wrapped QLabel's) keeps "在“我" together but
    // breaks that run anywhere when it does not fit, leaving "“" at the end
    // of a line; in a narrow window the alert moves the quote down instead.
    void messageNeverEndsALineWithAnOpeningQuote()
    {
        const QString message = QStringLiteral("如需改期请在“我的预约”中操作。");
        auto *alert = new AlertView(QStringLiteral("提示"), message, {QStringLiteral("好")});
        // The message label is found by its object name "AlertMessage".
        auto *label = alert->findChild<QLabel *>(QStringLiteral("AlertMessage"));
        QVERIFY(label);
        // The label is polished before its font is read, so any style sheet font is applied before
        // measuring.
        label->ensurePolished();
        const QFont font = label->font();
        // What a word-wrapped QLabel shows: Qt's plain wrap.
        const auto plainLines = [&](int width) {
            // Lays out the message with the label's font and Qt's plain wrap mode, with each line
            // set to the given width. It returns the text of each line in order.
            QTextLayout layout(message, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            QStringList lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines << message.mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
            return lines;
        };
        // Only lines before the last are checked, each after trimming, for a trailing U+201C
        // opening double quote.
        const auto endsALineWithQuote = [](const QStringList &lines) {
            for (int i = 0; i + 1 < lines.size(); ++i) {
                if (lines.at(i).trimmed().endsWith(QChar(0x201C)))
                    return true;
            }
            return false;
        };
        // The panel is 270 wide at most, 20 narrower than the window, with
        // 16 of margin on each side.
        const auto textWidth = [](int windowWidth) { return std::min(270, windowWidth - 20) - 32; };
        // textWidth(320) = min(270, 300) − 32 = 238, and textWidth(200) = 180 − 32 = 148. The loop
        // scans down from 320 and stops at the widest width where the plain wrap leaves the quote
        // at a line end; a result of 0 means no width from 320 to 60 does.
        int windowWidth = 0;
        for (int w = 320; w >= 60 && !windowWidth; --w) {
            if (endsALineWithQuote(plainLines(textWidth(w))))
                windowWidth = w;
        }
        QVERIFY2(windowWidth > 0, "no width breaks the plain wrap after the quote");
        m_window->resize(windowWidth, 480);
        alert->show();
        // This confirms the label really has the computed text width, so the plain-wrap lines
        // found above apply to it.
        QCOMPARE(label->contentsRect().width(), textWidth(windowWidth));

        // A RuledLabel reports the lines it draws. Any other label falls back to the plain wrap at
        // this width, which by the search above ends a line with the quote.
        auto *ruled = qobject_cast<RuledLabel *>(label);
        const QStringList lines = ruled ? ruled->shownLines() : plainLines(label->contentsRect().width());
        QVERIFY(lines.size() >= 2);
        // Joining the lines must give back the message, so no character is dropped or repeated.
        QCOMPARE(lines.join(QString()), message);
        QVERIFY2(!endsALineWithQuote(lines), qPrintable(lines.join(QLatin1Char('|'))));
        // No line after the first may start with a mark that LineBreakRules::isClosingMark
        // reports.
        for (int i = 1; i < lines.size(); ++i)
            QVERIFY2(!LineBreakRules::isClosingMark(lines.at(i).front()), qPrintable(lines.join(QLatin1Char('|'))));
        // Tall enough for every line it draws.
        QVERIFY(label->height() >= int(lines.size() * QFontMetricsF(font).lineSpacing()));
        alert->clickButton(0);
    }
};
LUMENAR_TEST(TestAlertView)

#include "tst_alertview.moc"
