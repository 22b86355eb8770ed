#pragma once

#include <QString>

// Numbers written for the screens' formats.
class NumberText
{
public:
    // A number as C's "%.Nf" writes it in the C locale (the exact binary
    // value rounded, ties to even).
    static QString fixedText(double value, int decimals);
};
