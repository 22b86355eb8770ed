/*
 * Computes every amount the purchase calculator shows, from one CalculatorModel and one set of
 * user Choices fixed at construction. The choice indices pick entries out of the model's lists,
 * and an index that falls outside a list reads as 0. Taxes (taxTotal), insurance (insuranceTotal)
 * and the loan figures (loan) come from the same single-precision terms that the breakdown rows
 * use. amountText and fixedText format the results printf-style without locale or tie-rounding
 * differences.
 */
#include "calculator/CarCostCalculation.h"

#include "service/JsonValues.h"
#include "util/TextNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// The length of a "%f" conversion starting at format[i] ('%'): flags and
// width (ignored), an optional precision, 'f'; 0 when there is none there.
// decimals gets the precision (printf's 6 without one, 0 for "." alone).
size_t conversionAt(const char *format, size_t i, int &decimals)
{
    size_t j = i + 1;
    // Skips flag characters; the format[j] test keeps strchr from matching the terminator.
    while (format[j] && std::strchr("-+ #0", format[j]))
        ++j;
    while (format[j] >= '0' && format[j] <= '9')
        ++j;
    decimals = 6;
    // A '.' resets the precision to 0, so "%.f" and "%0.f" give 0 decimals, while "%.2f" gives 2.
    if (format[j] == '.') {
        ++j;
        decimals = 0;
        while (format[j] >= '0' && format[j] <= '9')
            decimals = qMin(decimals * 10 + (format[j++] - '0'), 1000);
    }
    // Returns the length from '%' through 'f' inclusive. For "%.2f元" at i = 0, j ends at 3 and the
    // length is 4; "%d" returns 0.
    return format[j] == 'f' ? j + 1 - i : 0;
}
}

CarCostCalculation::CarCostCalculation(const std::optional<CalculatorModel> &model, const Choices &choices)
    : m_model(model.value_or(CalculatorModel())),
      m_choices(choices)
{
}

float CarCostCalculation::numberOf(const QString &text)
{
    return TextNumber::floatOf(text);
}

int CarCostCalculation::integerOf(const QString &text)
{
    return TextNumber::intOf(text);
}

bool CarCostCalculation::isBlankPrice(const QString &text)
{
    return JsonValues::isEmpty(text) || text == QLatin1String("0");
}

QString CarCostCalculation::amountText(const char *format, float value)
{
    // One conversion: '%', flags and width (ignored), an optional precision
    // (".2", or "." alone for 0), 'f'; the first such one counts. Read by
    // hand: this runs several times on every keystroke.
    for (size_t i = 0; format[i]; ++i) {
        // Scanning bytes is enough: in UTF-8 the byte '%' never occurs inside a multi-byte
        // character, so a prefix such as "最终总价:" stays intact.
        if (format[i] != '%')
            continue;
        int decimals = 6;
        // Only the first valid conversion is replaced. A '%' not followed by one (as in "%d") is
        // passed over and the scan goes on.
        if (const size_t length = conversionAt(format, i, decimals))
            return QString::fromUtf8(format, qsizetype(i)) + fixedText(value, decimals) +
                QString::fromUtf8(format + i + length);
    }
    // With no conversion, the format is returned as text unchanged.
    return QString::fromUtf8(format);
}

QString CarCostCalculation::fixedText(float value, int decimals)
{
    char buffer[128];
    // std::to_chars in fixed format rounds the exact binary value and never uses the locale. 128
    // bytes holds a float's maximum of 39 integer digits plus 20 decimals.
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, qBound(0, decimals, 20));
    // If the conversion fails, the text is empty.
    const char *end = r.ec == std::errc() ? r.ptr : buffer;
    const char *begin = buffer;
    // No "-0": a minus sign only in front of a digit that is not zero.
    if (begin != end && *begin == '-' && std::none_of(begin, end, [](char c) { return c >= '1' && c <= '9'; }))
        ++begin;
    return QString::fromLatin1(begin, qsizetype(end - begin));
}

// ---- basic taxes and fees ----

float CarCostCalculation::purchaseTax(float price) const
{
    // The price is taken as VAT-inclusive. With purchase_rate 0.1, vat_rate 0.17 and price 117000:
    // 0.1 × 117000 ÷ 1.17 = 10000.
    return m_model.purchase_rate() * price / (1.0f + m_model.vat_rate());
}

float CarCostCalculation::license() const
{
    return m_model.license();
}
float CarCostCalculation::vehicle() const
{
    return m_model.vehicle();
}
float CarCostCalculation::compulsory() const
{
    return m_model.compulsory();
}

float CarCostCalculation::taxTotal(float price) const
{
    float t = purchaseTax(price);
    t = t + license();
    t = t + vehicle();
    t = t + compulsory();
    return t;
}

// ---- commercial insurance ----

float CarCostCalculation::thirdParty() const
{
    // The choice is 1-based (0 means none), so typeTreparation 2 reads third[1]; 0 gives index -1
    // and a premium of 0.
    const int i = m_choices.typeTreparation - 1;
    const auto &third = m_model.third();
    return i >= 0 && i < third.size() ? third.at(i).type() : 0.0f;
}

float CarCostCalculation::lossRate() const
{
    return includesLoss() ? m_model.lossValue() : 0.0f;
}
float CarCostCalculation::pilferRate() const
{
    return includesPilfer() ? m_model.pilferValue() : 0.0f;
}
float CarCostCalculation::nonDeductibleRate() const
{
    return includesNonDeductible() ? m_model.non_deductibleValue() : 0.0f;
}
float CarCostCalculation::natureRate() const
{
    return includesNature() ? m_model.natureValue() : 0.0f;
}
float CarCostCalculation::liabilityRate() const
{
    return includesLiability() ? m_model.iabilityValue() : 0.0f;
}

float CarCostCalculation::glassRate() const
{
    const int i = m_choices.typeTplaceOfOrigin - 1;
    const auto &glass = m_model.glass_breakage();
    return i >= 0 && i < glass.size() ? TextNumber::floatOf(glass.at(i).rate()) : 0.0f;
}

int CarCostCalculation::scratchBracket(float price)
{
    // Brackets go by the whole-yuan price.
    const double whole = std::trunc(double(price));
    // The comparisons use the truncated whole-yuan value. For example, 300000.9 truncates to
    // 300000, which is not below kBracketLow, so it falls in kBracket300kTo500k (index 2). 500001
    // falls in kBracketAbove500k (index 1).
    if (whole < kBracketLow)
        return kBracketBelow300k;
    if (whole <= kBracketHigh)
        return kBracket300kTo500k;
    return kBracketAbove500k;
}

float CarCostCalculation::scratchPremium(float price) const
{
    const int i = m_choices.typeTbodyScratches - 1;
    const auto &tables = m_model.scratches();
    if (i < 0 || i >= tables.size())
        return 0.0f;
    const auto interval = tables.at(i).interval();
    const int bracket = scratchBracket(price);
    // A table whose interval list is shorter than the bracket index reads 0 for that price.
    return bracket < interval.size() ? interval.at(bracket).type() : 0.0f;
}

float CarCostCalculation::passenger() const
{
    return float(m_choices.personPrice);
}

float CarCostCalculation::vehicleDamage(float price) const
{
    return lossRate() * price;
}
float CarCostCalculation::theft(float price) const
{
    return pilferRate() * price;
}
float CarCostCalculation::glass(float price) const
{
    return glassRate() * price;
}
float CarCostCalculation::selfIgnition(float price) const
{
    return natureRate() * price;
}

float CarCostCalculation::nonDeductibleRow(float price) const
{
    // Uses the raw loss and non_deductible values, not the inclusion-gated rates.
    return (m_model.lossValue() * price + thirdParty()) * m_model.non_deductibleValue();
}

float CarCostCalculation::noFaultRow() const
{
    return thirdParty() * m_model.iabilityValue();
}

float CarCostCalculation::insuranceTotal(float price) const
{
    const float D = thirdParty();
    // K holds the third-party premium plus vehicle damage. The non-deductible rate applies to K
    // and the liability rate to D alone, and each gated rate adds 0 when its cover is excluded.
    const float K = D + lossRate() * price;
    float s = K;
    s = s + pilferRate() * price;
    s = s + glassRate() * price;
    s = s + natureRate() * price;
    s = s + nonDeductibleRate() * K;
    s = s + liabilityRate() * D;
    s = s + passenger();
    s = s + scratchPremium(price);
    return s;
}

QString CarCostCalculation::thirdPartyLabel() const
{
    const int i = m_choices.typeTreparation - 1;
    const auto &third = m_model.third();
    return i >= 0 && i < third.size() ? third.at(i).rate() : QString();
}

float CarCostCalculation::scratchPayout() const
{
    const int i = m_choices.typeTbodyScratches - 1;
    const auto &tables = m_model.scratches();
    return i >= 0 && i < tables.size() ? tables.at(i).payout_amount() : 0.0f;
}

// ---- loan ----

const QStringList &CarCostCalculation::firstPayTexts()
{
    static const QStringList texts{QStringLiteral("30%"), QStringLiteral("40%"), QStringLiteral("50%"),
                                   QStringLiteral("60%")};
    return texts;
}

const QStringList &CarCostCalculation::firstPayValues()
{
    static const QStringList values{QStringLiteral("0.3"), QStringLiteral("0.4"), QStringLiteral("0.5"),
                                    QStringLiteral("0.6")};
    return values;
}

const QStringList &CarCostCalculation::yearTexts()
{
    static const QStringList texts{QStringLiteral("1年"), QStringLiteral("2年"), QStringLiteral("3年"),
                                   QStringLiteral("4年"), QStringLiteral("5年")};
    return texts;
}

float CarCostCalculation::firstPayRatio() const
{
    // QList::value returns a default-constructed string for an index outside 0..3, so no
    // out-of-range access occurs.
    return numberOf(firstPayValues().value(m_choices.typeTfirstPeyFor));
}

float CarCostCalculation::monthRate() const
{
    const int k = m_choices.typeTperforyear;
    const auto &loan = m_model.loan();
    // Unlike the insurance choices, the term index is 0-based, so typeTperforyear 0 reads loan[0],
    // the 1-year term.
    return k >= 0 && k < loan.size() ? numberOf(loan.at(k).type()) : 0.0f;
}

CarCostCalculation::Loan CarCostCalculation::loan(float price, float taxes, float insurance) const
{
    Loan l;
    l.price = price;
    l.taxes = taxes;
    l.insurance = insurance;
    l.ratio = firstPayRatio();
    l.yearIndex = m_choices.typeTperforyear;
    // For example, yearIndex 4 gives 60 monthly instalments.
    l.months = 12 * (l.yearIndex + 1);
    l.monthRate = monthRate();
    const float months = float(l.months);
    l.growth = powf(1.0f + l.monthRate, months);
    l.principal = (1.0f - l.ratio) * price;
    // Annuity instalment M = r·B·X ÷ (X − 1). With B = 70000, r = 0.005 and 12 months, X ≈ 1.06168
    // and M ≈ 6024.6. With r = 0, X − 1 is 0, so the equal-parts branch is taken instead of
    // dividing by zero.
    if (l.growth - 1.0f != 0.0f)
        l.monthly = l.monthRate * l.principal * l.growth / (l.growth - 1.0f);
    else
        l.monthly = l.principal / months; // no interest: the principal in equal parts
    // Taxes and insurance are paid up front along with the down-payment share of the price.
    l.downPayment = l.ratio * price + taxes + insurance;
    l.totalPaid = l.downPayment + l.monthly * months;
    // Interest only: the instalments summed, less the financed principal.
    l.extraPaid = l.monthly * months - l.principal;
    l.totalWan = l.totalPaid / kWan;
    return l;
}
