/*
 * Writes fixed-point text with to_chars, clamping decimals to 0–20; a conversion failure gives a
 * null QString.
 */
#include "util/NumberText.h"

#include <QtGlobal>

#include <charconv>

QString NumberText::fixedText(double value, int decimals)
{
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, qBound(0, decimals, 20));
    return r.ec == std::errc() ? QString::fromLatin1(buffer, int(r.ptr - buffer)) : QString();
}
