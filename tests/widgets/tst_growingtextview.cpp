// The growing text view of the widget kit, with the client's style sheet and
// font: it fits its wrapped lines from one to five, then scrolls, reports
// each change of height, draws its placeholder only while empty and reports
// editing as focus comes and goes.
#include "support/TestRegistry.h"

#include "platform/AppFont.h"
#include "widgets/Appearance.h"
#include "widgets/GrowingTextView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>
#include <memory>

namespace {

constexpr int kFontPx = 14;
constexpr int kWidth = 240;

// Text that wraps into exactly n lines at the view's width: n - 1 hard breaks.
QString lines(int n)
{
    QStringList parts;
    for (int i = 0; i < n; ++i)
        parts << QStringLiteral("第%1行").arg(i + 1);
    return parts.join(QLatin1Char('\n'));
}

} // namespace

class TestGrowingTextView : public QObject
{
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    GrowingTextView *view = nullptr;

private Q_SLOTS:
    void initTestCase() { Appearance::apply(); }

    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(320, 480);
        view = new GrowingTextView(window.get());
        view->setFont(AppFont::systemFont(kFontPx));
        view->setGeometry(10, 10, kWidth, view->fittingHeight());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    // Each count of lines gets its own height up to five; more keeps the
    // five-line height and scrolls.
    void heightFollowsTheLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        for (int n : {1, 2, 3, 4, 5})
            QTest::addRow("%d lines", n) << n << n;
        QTest::newRow("6 lines") << 6 << 5;
        QTest::newRow("12 lines") << 12 << 5;
    }

    void heightFollowsTheLines()
    {
        QFETCH(int, count);
        QFETCH(int, shown);
        view->setText(lines(count));
        QCOMPARE(view->lineCount(), qMin(count, view->maxNumberOfLines() + 1));
        QCOMPARE(view->visibleLineCount(), shown);
        QCOMPARE(view->height(), view->heightForLines(shown));
        // Up to five lines everything is visible; beyond, the view scrolls.
        QCOMPARE(view->verticalScrollBar()->maximum() > 0, count > shown);
        if (count > shown) {
            // The cursor (at the end) stays in view.
            QVERIFY(view->viewport()->rect().contains(view->cursorRect()));
        }
    }

    // The height really shows whole lines: a one-line view is taller than the
    // text line and shorter than two.
    void oneLineFitsOneLine()
    {
        const qreal line = QFontMetricsF(view->font()).lineSpacing();
        QVERIFY(view->viewport()->height() >= line);
        QVERIFY(view->viewport()->height() < 2 * line);
        QCOMPARE(view->heightForLines(2) - view->heightForLines(1), qCeil(line));
    }

    // Typed text that wraps grows the view line by line, each step signalled
    // with the old and the new height.
    void wrappingTextGrowsAndShrinks()
    {
        QSignalSpy spy(view, &GrowingTextView::heightChanged);
        const int one = view->height();
        QTest::keyClicks(view, QStringLiteral("a"));
        QCOMPARE(spy.count(), 0);
        // Long enough to wrap twice at this width.
        const QString longWord = QString(QLatin1Char('m')).repeated(60);
        QTest::keyClicks(view, longWord);
        QVERIFY(view->lineCount() >= 3);
        QVERIFY(spy.count() >= 2);
        QCOMPARE(spy.first().at(0).toInt(), one);
        for (const QList<QVariant> &change : spy)
            QVERIFY(change.at(1).toInt() > change.at(0).toInt());
        QCOMPARE(spy.last().at(1).toInt(), view->height());
        QCOMPARE(view->height(), view->fittingHeight());
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);

        view->clear();
        QCOMPARE(view->height(), one);
        QCOMPARE(spy.last().at(1).toInt(), one);
    }

    // Whatever the text and font, every line it wraps into is shown up to
    // five: nothing is left to scroll to.
    void wrappedTextIsFullyShown_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        const QStringList texts{QStringLiteral("请问 周末试驾 & 保养可以一起预约吗？"),
                                QStringLiteral("保养 套餐 & 价格=多少? #1 100% 还有 A&B 两款车 + 保险 怎么选？"),
                                QStringLiteral("Hello, is the 2.0T engine available in white? 谢谢"),
                                QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十")};
        for (const QString &family : {QString(), QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")}) {
            for (int i = 0; i < texts.size(); ++i)
                QTest::addRow("%s %d", family.isEmpty() ? "default" : qPrintable(family), i) << family << texts.at(i);
        }
    }

    void wrappedTextIsFullyShown()
    {
        QFETCH(QString, family);
        QFETCH(QString, text);
        // The application's style sheet names its family for every widget;
        // a rule of the view's own takes precedence.
        if (!family.isEmpty())
            view->setStyleSheet(QStringLiteral("GrowingTextView { font-family: \"%1\"; }").arg(family));
        view->setText(text);
        QVERIFY(view->lineCount() <= view->maxNumberOfLines());
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
        QCOMPARE(view->height(), view->fittingHeight());
        QVERIFY(view->height() >= view->heightForLines(view->lineCount()) - view->lineCount());
        // As typed, character by character.
        view->clear();
        for (const QChar c : text) {
            view->insertPlainText(QString(c));
            QCOMPARE(view->verticalScrollBar()->maximum(), 0);
        }
        QCOMPARE(view->height(), view->fittingHeight());
    }

    // A narrower view wraps the same text into more lines.
    void widthChangesTheLines()
    {
        view->setText(QStringLiteral("请问周末去西湖店试驾需要提前预约吗？谢谢"));
        const int wide = view->lineCount();
        view->resize(kWidth / 2, view->height());
        QVERIFY(view->lineCount() > wide);
        QCOMPARE(view->height(), view->fittingHeight());
        // The view settles its scrolling once the new layout is in.
        QTRY_COMPARE(view->verticalScrollBar()->maximum(), 0);
    }

    void linesBoundsAreKeptInOrder()
    {
        view->setMinNumberOfLines(3);
        QCOMPARE(view->height(), view->heightForLines(3));
        view->setMaxNumberOfLines(2);
        QCOMPARE(view->minNumberOfLines(), 2);
        view->setText(lines(4));
        QCOMPARE(view->visibleLineCount(), 2);
        view->setMinNumberOfLines(0);
        QCOMPARE(view->minNumberOfLines(), 1);
    }

    void placeholderAndColour()
    {
        view->setPlaceholder(QStringLiteral("写点什么"));
        QCOMPARE(view->placeholder(), QStringLiteral("写点什么"));
        QVERIFY(view->text().isEmpty());
        // The placeholder is no text: it neither grows the view nor is read back.
        view->setPlaceholder(QString(QLatin1Char('m')).repeated(200));
        QCOMPARE(view->visibleLineCount(), 1);

        // The colour holds against the application style sheet.
        view->setText(QStringLiteral("字"));
        view->setTextColor(QColor(0x8A, 0x8A, 0x8A));
        const QImage grey = window->grab(view->geometry()).toImage();
        view->setTextColor(QColor(0x22, 0x22, 0x22));
        const QImage dark = window->grab(view->geometry()).toImage();
        // Inside the frame only: the darkest pixel is the text's.
        auto darkest = [](const QImage &image) {
            int best = 255;
            for (int y = 3; y < image.height() - 3; ++y)
                for (int x = 3; x < image.width() - 3; ++x)
                    best = qMin(best, qGray(image.pixel(x, y)));
            return best;
        };
        QVERIFY2(darkest(grey) >= 0x70, qPrintable(QString::number(darkest(grey))));
        QVERIFY2(darkest(dark) <= 0x40, qPrintable(QString::number(darkest(dark))));
    }

    // Focus in and out are reported; the window losing focus is not the user
    // leaving the input.
    void editingFollowsFocus()
    {
        auto *other = new QLineEdit(window.get());
        other->setGeometry(10, 200, 200, 30);
        other->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The window becoming active does not focus the view.
        QVERIFY(!view->hasFocus());
        QSignalSpy began(view, &GrowingTextView::didBeginEditing);
        QSignalSpy ended(view, &GrowingTextView::didEndEditing);
        QTest::mouseClick(view->viewport(), Qt::LeftButton);
        QTRY_COMPARE(began.count(), 1);
        QVERIFY(view->isEditing());
        other->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(!view->isEditing());
    }
};

LUMENAR_TEST(TestGrowingTextView)

#include "tst_growingtextview.moc"
