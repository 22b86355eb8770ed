#pragma once

#include <QStringView>

// The leading number of a text, as the services' numeric strings are read:
// white space first, then an optional sign and digits (with at most one
// point and an exponent that has digits, for fractions); 0 when the text does
// not start with a number. Read straight from the text, without making a JSON
// value of it, so that texts read on every keystroke cost little.
class TextNumber
{
public:
    // Integers: the whole part only ("12.9" reads 12), clamped to int.
    static int intOf(QStringView text);
    // In the C locale whatever the process's ("0.5", never "0,5").
    static double doubleOf(QStringView text);
    static float floatOf(QStringView text);
    // The text starts with a number that doubleOf reads (so its 0 is a real 0).
    static bool startsWithNumber(QStringView text);
};
