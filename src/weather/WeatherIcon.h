#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The weather icons, one SVG per code ("0009" is resources/weather/0009.svg),
// drawn as vectors so they stay sharp at any scale.
class WeatherIcon
{
public:
    static QString resourcePath(const QString &code);
    // False when the code names no icon.
    static bool exists(const QString &code);
    // Draws the icon into rect (nothing for a code without an icon).
    static void paint(QPainter *painter, const QString &code, const QRectF &rect);
};
