#include "util/TextNumber.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace {

using NumberChars = QVarLengthArray<char, 64>;

// The leading decimal number of a text ("  -12.5e3abc" -> "-12.5e3"), as the
// services' numeric strings are read: white space first, then an optional
// sign, digits with at most one point, an exponent only when it has digits.
// Returns an empty array when the text does not start with a number.
NumberChars leadingNumber(QStringView text, bool allowFraction)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    NumberChars out;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        out.append(char(text.at(i++).unicode()));
    int digits = 0;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
        out.append(char(text.at(i++).unicode()));
        ++digits;
    }
    if (!allowFraction) {
        if (!digits)
            out.clear();
        return out;
    }
    if (i < n && text.at(i) == u'.') {
        out.append('.');
        ++i;
        while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
            out.append(char(text.at(i++).unicode()));
            ++digits;
        }
    }
    if (!digits)
        return {};
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        NumberChars exp;
        exp.append('e');
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            exp.append(char(text.at(j++).unicode()));
        qsizetype expDigits = 0;
        while (j < n && text.at(j) >= u'0' && text.at(j) <= u'9') {
            exp.append(char(text.at(j++).unicode()));
            ++expDigits;
        }
        if (expDigits)
            out.append(exp.constData(), exp.size());
    }
    return out;
}

// strtod in the C locale: the process locale may use a decimal comma.
double parseDecimal(NumberChars number)
{
    number.append('\0');
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(number.constData(), nullptr, cLocale);
}

} // namespace

int TextNumber::intOf(QStringView text)
{
    NumberChars number = leadingNumber(text, false);
    if (number.isEmpty())
        return 0;
    number.append('\0');
    const long long v = std::strtoll(number.constData(), nullptr, 10);
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

double TextNumber::doubleOf(QStringView text)
{
    const NumberChars number = leadingNumber(text, true);
    return number.isEmpty() ? 0.0 : parseDecimal(number);
}

float TextNumber::floatOf(QStringView text)
{
    return float(doubleOf(text));
}

bool TextNumber::startsWithNumber(QStringView text)
{
    return !leadingNumber(text, true).isEmpty();
}
