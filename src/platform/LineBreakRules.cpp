#include "platform/LineBreakRules.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// Full-width and ASCII forms, quotes and the marks that belong to the
// character before them (iteration marks, prolonged sound mark, ellipsis).
const QString &closingMarks()
{
    static const QString marks = QStringLiteral("，。、；：？！）」』》〉】〕〗〙〛｝］｠’”…‥・·ー々〻ゝゞヽヾ〜～％‰℃"
                                                "｡､｣,.;:?!)]}%");
    return marks;
}

const QString &openingMarks()
{
    static const QString marks = QStringLiteral("（「『《〈【〔〖〘〚｛［｟‘“｢([{");
    return marks;
}

bool isHardBreak(QChar c)
{
    return c == QChar::LineSeparator || c == QLatin1Char('\n');
}

} // namespace

bool LineBreakRules::isClosingMark(QChar c)
{
    return closingMarks().contains(c);
}

bool LineBreakRules::isOpeningMark(QChar c)
{
    return openingMarks().contains(c);
}

bool LineBreakRules::keepsTogether(const QString &text, int at)
{
    if (at <= 0 || at >= text.size() || isHardBreak(text.at(at - 1)))
        return false;
    return isClosingMark(text.at(at)) || isOpeningMark(text.at(at - 1)) || text.at(at).isLowSurrogate();
}

int LineBreakRules::ruledBreak(const QString &text, int start, int end)
{
    int at = end;
    while (at > start + 1 && keepsTogether(text, at))
        --at;
    if (!keepsTogether(text, at))
        return at;
    at = end;
    while (at < text.size() && keepsTogether(text, at))
        ++at;
    return at;
}

QList<LineBreakRules::Line> LineBreakRules::lines(const QString &text, const QFont &font, qreal width, bool anywhere,
                                                  int maxLines, bool *truncated)
{
    QList<Line> out;
    if (truncated)
        *truncated = false;
    if (text.isEmpty() || width <= 0)
        return out;
    // A text layout ends a line at a line separator, not at "\n".
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    int pos = 0;
    bool cut = false;
    // Each pass lays out the rest of the text; a break moved by the rules
    // starts a new pass from there (rare, so the whole stays linear).
    while (pos < laid.size()) {
        QTextLayout tl(laid.mid(pos), font);
        tl.setTextOption(option);
        tl.beginLayout();
        bool moved = false;
        for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
            if (maxLines > 0 && out.size() == maxLines) {
                cut = true;
                break;
            }
            line.setLineWidth(width);
            const int start = pos + line.textStart();
            const int end = start + std::max(1, line.textLength());
            const int ruled = ruledBreak(laid, start, std::min(end, int(laid.size())));
            out.append({start, ruled - start});
            if (ruled != end) {
                pos = ruled;
                moved = true;
                break;
            }
        }
        tl.endLayout();
        if (cut)
            break;
        if (!moved)
            pos = laid.size();
    }
    if (truncated)
        *truncated = cut;
    return out;
}
