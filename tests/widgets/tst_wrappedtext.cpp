// The shared wrapping of the widget kit, and the platform's line-breaking
// rules it is built on (which the alerts lay out by), keep the Chinese
// line-breaking rules at every width, in both break modes: no line starts
// with closing punctuation, none ends with an opening bracket, and the lines
// hold the text exactly, in order.
#include "support/TestRegistry.h"

#include "platform/AppFont.h"
#include "platform/LineBreakRules.h"
#include "widgets/WrappedLabel.h"
#include "widgets/WrappedText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

// Registers the enum with Qt's meta-type system so it can be a test data column and be read by
// QFETCH.
Q_DECLARE_METATYPE(WrappedText::Breaks)

namespace {

// A newline or Unicode line separator ends a line on its own, so a break after one is not judged
// by the punctuation rules.
bool isHardBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::LineSeparator;
}

} // namespace

class TestWrappedText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each of the six texts runs at three font sizes, in both break modes, through both layers: 6
    // × 3 × 2 × 2 = 72 rows.
    void rulesHoldAtEveryWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<WrappedText::Breaks>("breaks");
        QTest::addColumn<int>("fontPx");
        QTest::addColumn<bool>("platform");
        const QList<QPair<const char *, QString>> texts = {
            {"introduction",
             QStringLiteral("鹿鸣汽车集团成立于2003年，总部位于浙江省杭州市，是一家集新车销售、售后服务、配件供应、"
                            "二手车置换、汽车金融与保险代理于一体的综合性汽车经销商集团。")},
            {"paragraphs",
             QStringLiteral("集团秉承“诚信为本、客户至上”的经营理念。\n所有门店均按照厂家标准建设；"
                            "配备专业的销售顾问与持证技师团队！\n\n欢迎您到店参观，或拨打客服热线咨询。")},
            {"brackets",
             QStringLiteral("会员可享受《保养优惠》「积分兑换」（免费检测）『专属活动』【限时】〈新〉，"
                            "详情请咨询门店（工作日）。")},
            {"mark runs", QStringLiteral("真的吗？！……是的。」」好的，，，。。。再见！！！（（（开始")},
            {"mixed",
             QStringLiteral("Call 400-800-1234 (9:00-18:00), or write to service@example.cn; "
                            "我们会尽快回复，谢谢！")},
            {"certification", QStringLiteral("统一社会信用代码：91330106MA0000LM24，有效期至2026年3月17日。")},
        };
        for (const auto &[name, text] : texts) {
            for (int px : {12, 14, 18}) {
                for (bool platform : {false, true}) {
                    const char *level = platform ? "platform" : "widgets";
                    QTest::addRow("%s, anywhere, %dpx, %s", name, px, level)
                        << text << WrappedText::Breaks::Anywhere << px << platform;
                    QTest::addRow("%s, words, %dpx, %s", name, px, level)
                        << text << WrappedText::Breaks::Words << px << platform;
                }
            }
        }
    }

    void rulesHoldAtEveryWidth()
    {
        QFETCH(QString, text);
        QFETCH(WrappedText::Breaks, breaks);
        QFETCH(int, fontPx);
        QFETCH(bool, platform);
        const QFont font = AppFont::systemFont(fontPx);
        // Gives the lines for one width from either layer. The platform lines are converted to
        // WrappedText::Line so the same checks apply, with Anywhere passed to the platform as
        // true.
        const auto linesAt = [&](int width) {
            if (!platform)
                return WrappedText::lines(text, font, width, breaks);
            QList<WrappedText::Line> out;
            for (const LineBreakRules::Line &line :
                 LineBreakRules::lines(text, font, width, breaks == WrappedText::Breaks::Anywhere))
                out.append({line.start, line.length});
            return out;
        };
        const QFontMetricsF fm(font);
        int softBreaks = 0;
        // Widths 40, 43, … 319: 94 widths per row.
        for (int width = 40; width <= 320; width += 3) {
            const QList<WrappedText::Line> lines = linesAt(width);
            QVERIFY(!lines.isEmpty());
            QString joined;
            int next = 0;
            for (int i = 0; i < lines.size(); ++i) {
                const WrappedText::Line &line = lines.at(i);
                // Lines must tile the text: each starts where the one before ended, and none is
                // empty.
                QCOMPARE(line.start, next);
                QVERIFY2(line.length > 0, qPrintable(QStringLiteral("empty line %1 at width %2").arg(i).arg(width)));
                joined += text.mid(line.start, line.length);
                next = line.start + line.length;
                // Only soft breaks inside the text are counted and checked; the end of the text
                // and hard breaks are skipped.
                if (next >= text.size() || isHardBreak(text.at(next - 1)))
                    continue;
                ++softBreaks;
                const QString piece = text.mid(line.start, line.length);
                const QString following = text.mid(next, 1);
                QVERIFY2(!LineBreakRules::isClosingMark(text.at(next)),
                         qPrintable(QStringLiteral("width %1: line \"%2\" is followed by one starting with \"%3\"")
                                        .arg(width)
                                        .arg(piece, following)));
                // Surrounding spaces are trimmed first, so a space after an opening bracket does
                // not hide it at the line's end.
                const QString kept = piece.trimmed();
                QVERIFY2(
                    kept.isEmpty() || !LineBreakRules::isOpeningMark(kept.back()),
                    qPrintable(
                        QStringLiteral("width %1: line \"%2\" ends with an opening bracket").arg(width).arg(piece)));
            }
            // The joined lines must equal the text, so no character is lost, doubled or reordered.
            QCOMPARE(joined, text);
            // Moving breaks back never makes a line overflow (only a line
            // of marks that cannot break keeps them past the edge).
            if (breaks == WrappedText::Breaks::Anywhere) {
                for (const WrappedText::Line &line : lines) {
                    const QString piece = text.mid(line.start, line.length).trimmed();
                    // Lines holding any opening or closing mark are exempt, as a run of marks may
                    // stay past the edge. Every other line must fit within the width plus half a
                    // pixel.
                    const bool marks = std::any_of(piece.begin(), piece.end(), [](QChar c) {
                        return WrappedText::isClosingMark(c) || WrappedText::isOpeningMark(c);
                    });
                    if (!marks)
                        QVERIFY2(fm.horizontalAdvance(piece) <= width + 0.5,
                                 qPrintable(QStringLiteral("width %1: \"%2\" overflows").arg(width).arg(piece)));
                }
            }
        }
        // Across all widths at least one soft break must occur, so the rules were actually
        // exercised.
        QVERIFY(softBreaks > 0);
    }

    // The rules move a break, they do not drop it: a paragraph whose plain
    // break falls before a comma still takes the width it is given.
    void commaMovesTheCharacterBeforeIt()
    {
        const QFont font = AppFont::systemFont(12);
        const QString text = QStringLiteral("一二三四五，六七八九十");
        const qreal fiveChars = QFontMetricsF(font).horizontalAdvance(text.left(5));
        // The width fits five characters plus one pixel. A plain break would start line two with
        // the comma; instead the fifth character moves down with it, giving four characters on the
        // first line.
        const QList<WrappedText::Line> lines =
            WrappedText::lines(text, font, fiveChars + 1, WrappedText::Breaks::Anywhere);
        QVERIFY(lines.size() >= 2);
        QCOMPARE(text.mid(lines.at(0).start, lines.at(0).length), QStringLiteral("一二三四"));
        QCOMPARE(text.mid(lines.at(1).start, 2), QStringLiteral("五，"));
        // Measured as drawn: two or three lines, never the one-line cut.
        QCOMPARE(WrappedText::height(text, font, fiveChars + 1, 0, WrappedText::Breaks::Anywhere),
                 std::ceil(lines.size() * QFontMetricsF(font).lineSpacing()));
    }

    // A word-wrapped label draws the same lines as the shared layout and
    // asks for their height (a plain QLabel ends a line with an opening quote).
    void labelDrawsTheRuledLines_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {40, 52, 70, 96, 150, 288})
            QTest::addRow("%d points", width) << width;
    }

    void labelDrawsTheRuledLines()
    {
        QFETCH(int, width);
        const QString text = QStringLiteral("集团秉承“诚信为本、客户至上”的经营理念，所有门店均按照厂家标准建设。");
        WrappedLabel label(text);
        label.setFont(AppFont::systemFont(14));
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The label's preferred height must equal the shared layout's height rounded up.
        const int height = label.heightForWidth(width);
        QCOMPARE(height, int(std::ceil(WrappedText::height(text, label.font(), width))));
        label.resize(width, height);
        QImage drawn(label.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // Only DrawChildren is passed, so no background is drawn. The label's pixels are compared
        // with WrappedText::draw, using the same font and foreground colour on an equally
        // transparent image.
        label.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage expected(label.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter p(&expected);
            WrappedText::draw(&p, QRectF(0, 0, width, height), text, label.font(),
                              label.palette().color(label.foregroundRole()));
        }
        QCOMPARE(drawn, expected);
    }
};

LUMENAR_TEST(TestWrappedText)

#include "tst_wrappedtext.moc"
