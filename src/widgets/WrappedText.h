#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Texts laid out in a box of a given width, word-wrapped (Chinese text breaks
// between characters), cut after the last line that fits a maximum height.
// Measuring and drawing use the same layout, so a row sized with height()
// shows exactly the lines it was sized for.
class WrappedText
{
public:
    // The height of the lines that fit within maxHeight (all of them when
    // maxHeight <= 0); 0 for a null or empty text.
    static qreal height(const QString &text, const QFont &font, qreal width, qreal maxHeight = 0);
    // Draws the lines that fit into box; when text remains, the last line
    // drawn ends with an ellipsis.
    static void draw(QPainter *painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color);
};
