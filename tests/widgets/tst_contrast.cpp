// Every text colour of the style sheet, and of the palette constants screens
// paint text with, is read against the ground it is drawn on and must reach
// WCAG 2.1 AA contrast: 4.5:1 for body text, 3:1 for large text (18 pt, or
// 14 pt bold; in CSS pixels 24 px, or 18.67 px bold). The table goes to the
// log as Markdown rows (docs/contrast.md holds a copy).
#include "support/TestRegistry.h"

#include "widgets/Palette.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// One selector's declarations, later rules overriding earlier ones, as the
// style sheet cascade does for the same selector.
using Declarations = QHash<QString, QString>;

// Selectors map to their merged declarations. order keeps each selector at the place it first
// appears, so pairs_data walks the rules in sheet order. rules merges every block that names the
// same selector, and later values overwrite earlier ones.
struct StyleSheet
{
    QStringList order; // selectors in first-seen order
    QHash<QString, Declarations> rules;

    // Looks up the exact selector string, with whitespace already simplified by parseSheet.
    // Returns nullptr when the selector is absent, otherwise a pointer into rules that stays valid
    // only while the sheet is not changed.
    const Declarations *find(const QString &selector) const
    {
        const auto it = rules.constFind(selector);
        return it == rules.constEnd() ? nullptr : &*it;
    }
};

// Comments are stripped before rules are matched, so a commented-out block never becomes a rule.
// Only flat "selectors { declarations }" blocks are read. In the parsing test, "#A, #B:pressed
// {...}" followed by "#A {...}" gives the order [#A, #B:pressed], and #A ends up holding the keys
// of both blocks.
StyleSheet parseSheet(QString text)
{
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    text.remove(comments);
    StyleSheet sheet;
    // Group 1 holds the selector list, including any leading newlines, which simplified() later
    // removes. Group 2 holds the declaration body.
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    for (auto it = rule.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        Declarations decls;
        // SkipEmptyParts drops the empty piece after the final ';'.
        for (const QString &decl : m.captured(2).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Splitting at the first colon keeps any later colons inside the value.
            const qsizetype colon = decl.indexOf(QLatin1Char(':'));
            // A declaration with no colon (-1) or with an empty name (colon at 0) is dropped.
            if (colon > 0)
                decls.insert(decl.left(colon).trimmed(), decl.mid(colon + 1).trimmed());
        }
        for (QString selector : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            selector = selector.simplified();
            // A selector is appended to order only once, yet later blocks still merge into it
            // below.
            if (!sheet.rules.contains(selector))
                sheet.order.append(selector);
            Declarations &into = sheet.rules[selector];
            // Keys from this block replace the same keys from earlier blocks; keys it does not set
            // are kept.
            for (auto d = decls.cbegin(); d != decls.cend(); ++d)
                into.insert(d.key(), d.value());
        }
    }
    return sheet;
}

// "#RRGGBB", "rgb(r, g, b)" or "rgba(r, g, b, a)" (a as 0-255 or a percentage);
// "transparent" and anything else is no colour.
QColor parseColour(const QString &value)
{
    const QString v = value.trimmed();
    // Any '#' form goes to QColor::fromString, which returns an invalid colour when it cannot read
    // the value.
    if (v.startsWith(QLatin1Char('#')))
        return QColor::fromString(v);
    // The pattern is anchored and accepts three or four numbers after "rgb" or "rgba". The fourth
    // number may carry a '%'.
    static const QRegularExpression rgb(
        QStringLiteral("^rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*(?:,\\s*([\\d.]+)(%?)\\s*)?\\)$"));
    const auto m = rgb.match(v);
    if (!m.hasMatch())
        return {};
    QColor c(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // "50%" gives 0.5, so alpha 128, as the parsing test checks. A bare "128" gives 128/255.
    if (m.hasCaptured(4))
        c.setAlphaF(m.captured(5).isEmpty() ? m.captured(4).toDouble() / 255.0 : m.captured(4).toDouble() / 100.0);
    return c;
}

QColor background(const Declarations &d)
{
    // background-color is tried first, so it wins when a rule sets both. A shorthand such as
    // "transparent" does not parse and falls through. The result is invalid when neither key
    // parses.
    for (const char *key : {"background-color", "background"}) {
        const QColor c = parseColour(d.value(QLatin1String(key)));
        if (c.isValid())
            return c;
    }
    return {};
}

// A translucent colour as it shows over an opaque one.
QColor over(const QColor &top, const QColor &under)
{
    // The blend is done per channel on the sRGB values, the under colour's alpha is ignored, and
    // the result is opaque. For example, rgba(30,33,38,50%) over white gives red ≈ 0.118·0.502 +
    // 0.498 ≈ 0.557, about 142.
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a), top.greenF() * a + under.greenF() * (1 - a),
                            top.blueF() * a + under.blueF() * (1 - a));
}

double channel(double c)
{
    // WCAG linearisation of one sRGB channel in 0..1. For 0x76 (0.4627), this is
    // (0.5177/1.055)^2.4 ≈ 0.181.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    // Relative luminance runs from 0 for black to 1 for white.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The ratio is symmetric in its arguments and lies between 1 and 21. Against white, 0x767676
    // gives 1.05/0.231 ≈ 4.54.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The same selector without its states and properties: "#AlertButton:pressed"
// and "#ExpandableRow[selected=\"true\"]" take what they leave out from it.
QString baseSelector(const QString &selector)
{
    // Removes bracketed properties and one- or two-colon states made of lowercase letters and
    // hyphens. Descendant parts stay, so "QListWidget#x::item:selected" becomes "QListWidget#x".
    static const QRegularExpression states(QStringLiteral("(\\[[^\\]]*\\]|::?[a-z-]+)"));
    QString base = selector;
    base.remove(states);
    return base;
}

// At 96 dpi, 18 pt is 24 px and 14 pt is 18.67 px.
constexpr double kLargePx = 24.0;      // 18 pt
constexpr double kLargeBoldPx = 18.67; // 14 pt
// Used when a rule gives no font-size in px.
constexpr int kDefaultFontPx = 14;     // the application font

// The ground under each text rule that has no opaque background of its own:
// the rule selectors (or fixed colours of the palette) of what it lies on.
struct Ground
{
    // Looked up in the sheet unless colour is valid. In that case the selector is only a label in
    // the report.
    QString selector;
    QColor colour; // set when the ground is painted from the palette, not the sheet
};

const QHash<QString, QList<Ground>> &grounds()
{
    // Built once, on first use. Keys are the full selector strings as they appear in sheet.order,
    // states and descendants included. Each ground listed for a key becomes its own test row, so
    // the text must pass on every one.
    static const QHash<QString, QList<Ground>> table = [] {
        const Ground white{QStringLiteral("#ContentView"), {}};
        const Ground pane{QStringLiteral("RightViewController"), {}};
        const Ground bar{QStringLiteral("#TitleBar"), {}};
        const Ground form{QStringLiteral("#AccountForm"), {}};
        QHash<QString, QList<Ground>> t;
        for (const char *s :
             {"#TitleLabel", "#MenuButton", "#BackButton", "#RightButton", "VTLoginViewViewController #RightButton",
              "TelResginViewController #RightButton", "AppointmentFormViewController #RightButton"})
            t.insert(QLatin1String(s), {bar});
        t.insert(QStringLiteral("#ColumnTitleLabel"), {{QStringLiteral("#ColumnTitleView"), {}}});
        // Grey texts lie on white lists and on the grey grounds of the history,
        // the calculator and the right panes.
        for (const char *s : {"#SecondaryText", "#PullRefreshStatus", "#PullRefreshTime"})
            t.insert(QLatin1String(s), {white, pane});
        for (const char *s : {"#ListHeader", "#ArticleCellTitle", "#AboutName", "#TelHeadLabel",
                              "AboutUsViewController QPushButton#LinkButton"})
            t.insert(QLatin1String(s), {white});
        t.insert(QStringLiteral("LeftViewController #ListHeader"), {{QStringLiteral("LeftViewController"), {}}});
        t.insert(QStringLiteral("#MessageTitleLabel"), {{QStringLiteral("#MessageBackImage"), {}}});
        for (const char *s : {"#AlertTitle", "#AlertMessage"})
            t.insert(QLatin1String(s), {{QStringLiteral("#AlertPanel"), {}}});
        for (const char *s : {"#ActionSheetTitle", "#ActionSheetButton", "#ActionSheetDestructiveButton"})
            t.insert(QLatin1String(s), {{QStringLiteral("#ActionSheetGroup"), {}}});
        for (const char *s : {"#CalcRowLabel", "InsurancePriceViewController #CalcRowLabel", "#CalcValue",
                              "#CalcAmount", "InsurancePriceViewController #CalcAmount"})
            t.insert(QLatin1String(s), {{QStringLiteral("#CalcRow"), {}}});
        for (const char *s : {"#CalcTotalLabel", "#CalcTotalAmount"})
            t.insert(QLatin1String(s), {{QStringLiteral("#CalcTotalRow"), {}}});
        for (const char *s : {"#CalcResultTotal", "#CalcResultText"})
            t.insert(QLatin1String(s), {{QStringLiteral("#CalcResultRow"), {}}});
        // This descendant selector must exist verbatim in the sheet; otherwise opaqueGround yields
        // no colour and the row fails.
        t.insert(QStringLiteral("#CalcDisclaimer"), {{QStringLiteral("VTCalculatorViewController #ContentView"), {}}});
        for (const char *s : {"QPushButton#OptionListRow", "QPushButton#OptionListRow:checked"})
            t.insert(QLatin1String(s), {{QStringLiteral("#OptionListPanel"), {}}});
        for (const char *s :
             {"#AccountHeading", "#AccountNote", "#AccountFieldLabel", "#AccountStatusLine",
              "VTSignInViewController QPushButton#LinkButton", "VTSignInViewController QPushButton#LinkButton:pressed"})
            t.insert(QLatin1String(s), {form});
        t.insert(QStringLiteral("#AccountChoiceTitle"), {{QStringLiteral("QPushButton#AccountChoice"), {}}});
        // The number text is read over both the plain cell and its number="true" state.
        t.insert(QStringLiteral("#TelNumberLabel"),
                 {{QStringLiteral("#TelListCell"), {}}, {QStringLiteral("#TelListCell[number=\"true\"]"), {}}});
        // The date panel's bar is painted with the pane grey.
        for (const char *s :
             {"DatePickerPanel QPushButton#DatePanelCancel", "DatePickerPanel QPushButton#DatePanelDone"})
            t.insert(QLatin1String(s), {{QStringLiteral("date panel bar"), Palette::kPaneGrey}});
        t.insert(QStringLiteral("#MapZoomButtons QPushButton"), {{QStringLiteral("#MapZoomButtons"), {}}});
        return t;
    }();
    return table;
}

// Inactive controls need no contrast (WCAG 1.4.3); the code button still
// shows its countdown while disabled, so it is read.
bool exempt(const QString &selector)
{
    // This is a substring test, so "#CodeButton:disabled" is still checked while every other
    // ":disabled" selector is skipped.
    return selector.contains(QLatin1String(":disabled")) && !selector.contains(QLatin1String("#CodeButton"));
}

// One row of the pairs test. An invalid ground means none is known, and pairs() fails with a hint.
struct Pair
{
    QString name;
    QColor text;
    QColor ground;
    QString groundName;
    double fontPx = kDefaultFontPx;
    bool bold = false;
};

QString hex(const QColor &c)
{
    // Drops alpha and prints in uppercase, so compared colours differ only in RGB.
    return c.name(QColor::HexRgb).toUpper();
}

// A fixed colour wins. A selector missing from the sheet, or one without a parseable background,
// yields an invalid colour.
QColor opaqueGround(const StyleSheet &sheet, const Ground &g)
{
    if (g.colour.isValid())
        return g.colour;
    const Declarations *d = sheet.find(g.selector);
    if (!d)
        return {};
    const QColor c = background(*d);
    // A translucent panel is read over the white content, the worst case for
    // its light text.
    return c.isValid() && c.alpha() < 255 ? over(c, Qt::white) : c;
}

QString loadSheet()
{
    // The path is the compile-time LUMENAR_SOURCE_DIR macro joined to the literal. An unreadable
    // file gives an empty string, which pairs_data rejects.
    QFile f(QStringLiteral(LUMENAR_SOURCE_DIR "/resources/style.qss"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Lets Pair travel through a QTest data column.
Q_DECLARE_METATYPE(Pair)

class TestContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The ratio itself, on pairs with published values.
    void ratio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x1F, 0x4E, 0x8C) << QColor(0x1F, 0x4E, 0x8C) << 1.0;
        // 0x767676 just reaches 4.5:1 and 0x777777 just misses it, so together they pin the
        // boundary.
        QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        // White is given first here to show the argument order does not matter: 1.05/0.2626 ≈ 4.0.
        QTest::newRow("#FF0000 on white") << QColor(Qt::white) << QColor(Qt::red) << 4.0;
    }

    void ratio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, expected);
        // Rounds to two decimals before comparing, e.g. 4.543 becomes 4.54.
        QCOMPARE(std::round(contrast(a, b) * 100) / 100, expected);
    }

    void parsing()
    {
        // The commented block must leave no rule, and #A gets declarations from two blocks.
        const StyleSheet s = parseSheet(QStringLiteral("/* a { color: #000000; } */\n"
                                                       "#A, #B:pressed { color: #102030; background: transparent; }\n"
                                                       "#A { background-color: rgba(30, 33, 38, 50%); }"));
        QCOMPARE(s.order, (QStringList{QStringLiteral("#A"), QStringLiteral("#B:pressed")}));
        QCOMPARE(parseColour(s.find(QStringLiteral("#A"))->value(QStringLiteral("color"))), QColor(0x10, 0x20, 0x30));
        QCOMPARE(background(*s.find(QStringLiteral("#A"))).alpha(), 128);
        // "transparent" is no colour, and #B:pressed has no background-color.
        QVERIFY(!background(*s.find(QStringLiteral("#B:pressed"))).isValid());
        QCOMPARE(baseSelector(QStringLiteral("LeftViewController #ExpandableRow[selected=\"true\"]")),
                 QStringLiteral("LeftViewController #ExpandableRow"));
        QCOMPARE(baseSelector(QStringLiteral("QListWidget#x::item:selected")), QStringLiteral("QListWidget#x"));
    }

    // The palette header and the sheet name the same colours.
    void paletteMatchesSheet_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("palette");
        QTest::newRow("secondary") << QStringLiteral("#SecondaryText") << QStringLiteral("color")
                                   << Palette::kSecondaryText;
        QTest::newRow("brand") << QStringLiteral("#TitleBar") << QStringLiteral("background-color") << Palette::kBrand;
        QTest::newRow("slate") << QStringLiteral("LeftViewController") << QStringLiteral("background-color")
                               << Palette::kSlate;
        QTest::newRow("pane") << QStringLiteral("RightViewController") << QStringLiteral("background-color")
                              << Palette::kPaneGrey;
        QTest::newRow("notice") << QStringLiteral("#MessageTitleLabel") << QStringLiteral("color")
                                << Palette::kNoticeText;
        QTest::newRow("primary") << QStringLiteral("#ArticleCellTitle") << QStringLiteral("color")
                                 << Palette::kPrimaryText;
    }

    void paletteMatchesSheet()
    {
        QFETCH(QString, selector);
        QFETCH(QString, key);
        QFETCH(QColor, palette);
        // The real sheet is parsed again for each data row.
        const StyleSheet sheet = parseSheet(loadSheet());
        const Declarations *d = sheet.find(selector);
        QVERIFY2(d, qPrintable(selector));
        // Compared as uppercase RGB hex, so alpha and the way the colour is spelled do not matter.
        QCOMPARE(hex(parseColour(d->value(key))), hex(palette));
    }

    void pairs_data()
    {
        QTest::addColumn<Pair>("pair");
        const QString text = loadSheet();
        QVERIFY(!text.isEmpty());
        const StyleSheet sheet = parseSheet(text);
        // Rows follow the first-seen order of selectors in the sheet.
        for (const QString &selector : sheet.order) {
            const Declarations &own = sheet.rules[selector];
            if (exempt(selector))
                continue;
            const QColor ownText = parseColour(own.value(QStringLiteral("color")));
            const QColor ownGround = background(own);
            // A rule setting neither colour nor background holds nothing to read.
            if (!ownText.isValid() && !ownGround.isValid())
                continue;
            // Only a state or property selector has a base. "#AlertButton:pressed" may set only a
            // background and take its colour from "#AlertButton".
            const Declarations *base =
                baseSelector(selector) != selector ? sheet.find(baseSelector(selector)) : nullptr;
            auto inherited = [&](const QString &key) {
                const QString v = own.value(key);
                // An own value wins. The fallback goes one step only, to the base selector.
                return v.isEmpty() && base ? base->value(key) : v;
            };
            const QColor textColour = parseColour(inherited(QStringLiteral("color")));
            if (!textColour.isValid())
                continue; // a ground only
            Pair p;
            p.name = selector;
            p.text = textColour;
            const QString size = inherited(QStringLiteral("font-size"));
            // Only px sizes are read. A size such as "12pt" leaves the default 14 px.
            if (size.endsWith(QLatin1String("px")))
                p.fontPx = size.chopped(2).toDouble();
            // Only the literal "bold" counts; "600" is treated as normal weight.
            p.bold = inherited(QStringLiteral("font-weight")) == QLatin1String("bold");
            QColor ground = ownGround.isValid() ? ownGround : (base ? background(*base) : QColor());
            // An opaque own or base background is used directly. Its report name is "own" or the
            // base selector.
            if (ground.isValid() && ground.alpha() == 255) {
                p.ground = ground;
                p.groundName = ownGround.isValid() ? QStringLiteral("own") : baseSelector(selector);
                QTest::newRow(qPrintable(selector)) << p;
                continue;
            }
            // A translucent or missing background is looked up in the grounds table by the full
            // selector.
            const auto g = grounds().constFind(selector);
            if (g == grounds().constEnd()) {
                // The row keeps its invalid ground, so pairs() fails and names the selector.
                QTest::newRow(qPrintable(selector)) << p; // no ground: fails below
                continue;
            }
            for (const Ground &under : *g) {
                p.ground = opaqueGround(sheet, under);
                p.groundName = under.selector;
                // One row per ground, named "selector on ground".
                QTest::addRow("%s on %s", qPrintable(selector), qPrintable(under.selector)) << p;
            }
        }
        // Texts the screens paint with the palette.
        const QList<std::tuple<const char *, QColor, const char *, QColor>> painted = {
            {"Palette::kPrimaryText", Palette::kPrimaryText, "white", Qt::white},
            {"Palette::kPrimaryText", Palette::kPrimaryText, "Palette::kPaneGrey", Palette::kPaneGrey},
            {"Palette::kSecondaryText", Palette::kSecondaryText, "white", Qt::white},
            {"Palette::kSecondaryText", Palette::kSecondaryText, "Palette::kPaneGrey", Palette::kPaneGrey},
            {"Palette::kBrand", Palette::kBrand, "white", Qt::white},
            {"white", Qt::white, "Palette::kBrand", Palette::kBrand},
            {"white", Qt::white, "Palette::kSlate", Palette::kSlate},
            {"white", Qt::white, "Palette::kSlateHighlight", Palette::kSlateHighlight},
        };
        // Palette pairs keep the default 14 px, not bold, so each needs 4.5:1.
        for (const auto &[textName, textColour, groundName, groundColour] : painted) {
            // Aggregate initialisation leaves fontPx and bold at their defaults.
            Pair p{QLatin1String(textName), textColour, groundColour, QLatin1String(groundName)};
            QTest::addRow("%s on %s", textName, groundName) << p;
        }
    }

    void pairs()
    {
        QFETCH(Pair, pair);
        QVERIFY2(pair.ground.isValid(),
                 qPrintable(QStringLiteral("no ground known for %1: add it to the grounds table").arg(pair.name)));
        // 18 px bold is below 18.67, so it needs 4.5. 20 px bold counts as large and needs 3.0,
        // and so does 24 px at any weight.
        const bool large = pair.fontPx >= kLargePx || (pair.bold && pair.fontPx >= kLargeBoldPx);
        const double needed = large ? 3.0 : 4.5;
        const double ratio = contrast(pair.text, pair.ground);
        // The unrounded ratio is tested, so 4.498 fails although the log shows 4.50.
        const bool pass = ratio >= needed;
        // Every row is logged, passing or failing, before the verdict, giving the name, the
        // colours with the ground's name, the size, the ratio, the threshold and the result.
        qInfo().noquote() << QStringLiteral("| %1 | %2 on %3 (%4) | %5px%6 | %7 | %8 | %9 |")
                                 .arg(pair.name, hex(pair.text), hex(pair.ground), pair.groundName)
                                 .arg(pair.fontPx)
                                 .arg(pair.bold ? QStringLiteral(" bold") : QString())
                                 .arg(ratio, 0, 'f', 2)
                                 .arg(needed, 0, 'f', 1)
                                 .arg(pass ? QStringLiteral("pass") : QStringLiteral("FAIL"));
        QVERIFY2(pass,
                 qPrintable(QStringLiteral("%1: %2 on %3 is %4:1, needs %5:1")
                                .arg(pair.name, hex(pair.text), hex(pair.ground))
                                .arg(ratio, 0, 'f', 2)
                                .arg(needed)));
    }
};

LUMENAR_TEST(TestContrast)

#include "tst_contrast.moc"
