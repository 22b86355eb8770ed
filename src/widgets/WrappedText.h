#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// Texts laid out in a box of a given width, cut after the last line that fits
// a maximum height. Measuring and drawing use the same layout, so a row sized
// with height() shows exactly the lines it was sized for.
//
// Lines follow the Chinese line-breaking rules wherever they break: closing
// punctuation (，。、；：？！）」』》 ...) never starts a line and an opening
// bracket (（「『《 ...) never ends one; the character before such a mark moves
// down with it. Qt breaks anywhere-wrapped text between any two characters,
// and its word wrapping falls back to that for a run that does not fit.
class WrappedText
{
public:
    enum class Breaks {
        Words,   // at word boundaries (Chinese text between characters)
        Anywhere // between any two characters
    };

    struct Line
    {
        int start = 0;
        int length = 0;
    };

    // The lines of text laid out width wide, every character in exactly one
    // line, in order (a "\n" ends a line).
    static QList<Line> lines(const QString &text, const QFont &font, qreal width, Breaks breaks = Breaks::Words);

    // The height of the lines that fit within maxHeight (all of them when
    // maxHeight <= 0); 0 for a null or empty text.
    static qreal height(const QString &text, const QFont &font, qreal width, qreal maxHeight = 0,
                        Breaks breaks = Breaks::Words);
    // The widest line's width.
    static qreal width(const QString &text, const QFont &font, qreal width, Breaks breaks = Breaks::Words);
    // Draws the lines that fit into box; when text remains, the last line
    // drawn ends with an ellipsis.
    static void draw(QPainter *painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
                     Qt::Alignment alignment = Qt::AlignLeft, Breaks breaks = Breaks::Words);

    // The marks a line may not start with, and those it may not end with.
    static bool isClosingMark(QChar c);
    static bool isOpeningMark(QChar c);
};
