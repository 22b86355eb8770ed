#include "platform/AppFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>

// Derives sized fonts from the application font and measures one-line text widths with fractional
// font metrics.
QFont AppFont::systemFont(int pixelSize)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

float AppFont::autoSizeString(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0.0f;
    return float(QFontMetricsF(font).horizontalAdvance(text));
}
