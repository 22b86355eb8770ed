#pragma once

#include <QFont>
#include <QString>

// The application font (Noto Sans CJK) as the screens size their texts.
class AppFont
{
public:
    // The font of "size N": the application font at pixel size N.
    static QFont systemFont(int pixelSize);
    // The width of one line of the text in the font; 0 for no text.
    static float autoSizeString(const QString &text, const QFont &font);
};
