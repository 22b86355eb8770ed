#pragma once

#include <QPixmap>

// The small mark shown after the name of an editor's question or answer: a
// pen on a tag in the enterprise colour, drawn rather than stored.
class EditorBadge
{
public:
    static constexpr int kSide = 16;

    static QPixmap pixmap(qreal devicePixelRatio = 1.0);
};
