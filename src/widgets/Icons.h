#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

// The client's small line icons, drawn with QPainter so they stay sharp at
// any scale.
class Icons
{
public:
    enum class Kind {
        Menu,      // three bars: open the menu
        RightPane, // a list with bullets: open the right pane
        BackArrow, // an arrow pointing left
        Chevron,   // a small ">" marker; rotated 90 degrees it points down
    };

    static constexpr int kIconSize = 22;

    // Draws the icon into rect (the drawing keeps its square proportions).
    static void paint(QPainter *painter, Kind kind, const QRectF &rect, const QColor &color);
    static QPixmap pixmap(Kind kind, int size, const QColor &color, qreal devicePixelRatio = 1.0);
    // An icon with 1x, 2x and 3x renderings.
    static QIcon icon(Kind kind, const QColor &color, int size = kIconSize);

    static QIcon menu(const QColor &color = Qt::white) { return icon(Kind::Menu, color); }
    static QIcon rightPane(const QColor &color = Qt::white) { return icon(Kind::RightPane, color); }
    static QIcon backArrow(const QColor &color = Qt::white) { return icon(Kind::BackArrow, color); }
    static QIcon chevron(const QColor &color) { return icon(Kind::Chevron, color, 12); }
};
