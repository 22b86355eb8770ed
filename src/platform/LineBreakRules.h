#pragma once

#include <QFont>
#include <QList>
#include <QString>

// Where a line of text may break under the Chinese line-breaking rules:
// closing punctuation (，。、；：？！）」』》 ...) never starts a line and an
// opening bracket or quote (（「『《“ ...) never ends one; the character before
// such a mark moves down with it. Qt's own wrapping knows none of this (its
// word wrap ends lines with an opening quote), so every wrapped text of the
// app, down to the alerts of this layer, takes its breaks from here.
class LineBreakRules
{
public:
    struct Line
    {
        int start = 0;
        int length = 0;
    };

    // The marks a line may not start with, and those it may not end with.
    static bool isClosingMark(QChar c);
    static bool isOpeningMark(QChar c);
    // Whether the text may not break before position at.
    static bool keepsTogether(const QString &text, int at);
    // Where a line from start that a plain wrap ends before end should end
    // instead: the characters around a mark go down together; a line that
    // would be left empty keeps its marks past the edge instead.
    static int ruledBreak(const QString &text, int start, int end);

    // The lines of text laid out width wide, every character in exactly one
    // line, in order (a "\n" ends a line); at most maxLines (no limit when
    // <= 0), *truncated telling whether text remains after them.
    static QList<Line> lines(const QString &text, const QFont &font, qreal width, bool anywhere = false,
                             int maxLines = 0, bool *truncated = nullptr);
};
