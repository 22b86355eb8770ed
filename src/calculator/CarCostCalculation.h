#pragma once

#include "calculator/CalculatorModel.h"

#include <QString>
#include <QStringList>
#include <optional>

// Every amount of the purchase calculator and its two breakdowns, in one
// place, in single precision and in the order the figures have always been
// summed (so that "%.0f" and "%.2f" round them the same way everywhere).
//
// A factor list shorter than a choice needs counts the missing entry as 0;
// without a factor record every factor reads 0.
class CarCostCalculation
{
public:
    // The user's insurance and loan choices (CalculatorChoices keeps them).
    struct Choices
    {
        int typeTreparation = 2;    // third party: 0 none, 1..5 = 5万..100万
        int typeTplaceOfOrigin = 1; // glass: 0 none, 1 domestic, 2 imported
        int typeTbodyScratches = 2; // scratches: 0 none, 1..4 = 2000..20000
        int typeTlossCategory = 0;  // 0 = included, anything else excluded
        int typeTpilferCategory = 0;
        int typeTnatureCategory = 0;
        int typeTnondeductibleCategory = 0;
        int typeTliabilityCategory = 0;
        int personPrice = 50;     // passenger liability, yuan
        int typeTfirstPeyFor = 0; // 0..3 = 30%, 40%, 50%, 60%
        int typeTperforyear = 0;  // 0..4 = 1..5 years
    };

    // The figures of a loan, from the price, taxes and insurance shown.
    struct Loan
    {
        float price = 0;       // P
        float taxes = 0;       // T
        float insurance = 0;   // I
        float ratio = 0;       // d
        int yearIndex = 0;     // k
        int months = 12;       // 12n
        float monthRate = 0;   // r
        float growth = 1;      // X = (1 + r)^12n
        float principal = 0;   // B = (1 - d) P
        float monthly = 0;     // M
        float downPayment = 0; // d P + T + I
        float totalPaid = 0;   // down payment + 12n instalments
        float extraPaid = 0;   // 12n instalments - B
        float totalWan = 0;    // total paid in units of 10000 yuan
    };

    // Price brackets of a scratch table ("interval" entries).
    static constexpr int kBracketBelow300k = 0;
    static constexpr int kBracketAbove500k = 1;
    static constexpr int kBracket300kTo500k = 2;
    static constexpr int kBracketLow = 300000;
    static constexpr int kBracketHigh = 500000;
    static constexpr float kWan = 10000.0f;

    CarCostCalculation(const std::optional<CalculatorModel> &model, const Choices &choices);

    // A text read by its leading number ("150000", "5126元"); 0 for none.
    static float numberOf(const QString &text);
    // The integer reading of a text ("0.5" reads 0).
    static int integerOf(const QString &text);
    // A price text that stands for no price at all: empty or "0" ("00" and
    // "0.0" are prices that read as 0 and take the formulas).
    static bool isBlankPrice(const QString &text);
    // Every displayed amount: a printf-style format with one "%f" conversion
    // ("%.0f元", "%0.f元", "最终总价:%.2f万") and its value. The exact binary
    // value is rounded as C's printf does (ties to even), never the way
    // QString::asprintf rounds ties (away from zero), and always with a "."
    // whatever the locale. A value that would print as "-0" prints as "0".
    static QString amountText(const char *format, float value);
    // The value with that many decimals, rounded as above.
    static QString fixedText(float value, int decimals);

    // ---- basic taxes and fees ----
    float purchaseTax(float price) const; // purchase_rate × L ÷ (1 + vat_rate)
    float license() const;
    float vehicle() const;
    float compulsory() const;
    float taxTotal(float price) const; // T

    // ---- commercial insurance ----
    bool hasThirdParty() const { return m_choices.typeTreparation != 0; }
    bool hasGlass() const { return m_choices.typeTplaceOfOrigin != 0; }
    bool hasScratches() const { return m_choices.typeTbodyScratches != 0; }
    bool includesLoss() const { return m_choices.typeTlossCategory == 0; }
    bool includesPilfer() const { return m_choices.typeTpilferCategory == 0; }
    bool includesNature() const { return m_choices.typeTnatureCategory == 0; }
    bool includesNonDeductible() const { return m_choices.typeTnondeductibleCategory == 0; }
    bool includesLiability() const { return m_choices.typeTliabilityCategory == 0; }

    float thirdParty() const;                // D
    float lossRate() const;                  // E
    float pilferRate() const;                // F
    float nonDeductibleRate() const;         // G
    float natureRate() const;                // H
    float liabilityRate() const;             // N
    float glassRate() const;                 // J
    float scratchPremium(float price) const; // Z
    float passenger() const;                 // Q

    float vehicleDamage(float price) const; // E × L
    float theft(float price) const;         // F × L
    float glass(float price) const;         // J × L
    float selfIgnition(float price) const;  // H × L
    // (loss × L + D) × non_deductible: the vehicle damage part counts even
    // when vehicle damage itself is left out.
    float nonDeductibleRow(float price) const;
    float noFaultRow() const;                // D × iability
    float insuranceTotal(float price) const; // S

    static int scratchBracket(float price);
    // The third-party cover label of the chosen entry (the document's "base").
    QString thirdPartyLabel() const;
    // The payout amount of the chosen scratch table.
    float scratchPayout() const;

    // ---- loan ----
    static const QStringList &firstPayTexts();  // "30%" ...
    static const QStringList &firstPayValues(); // "0.3" ...
    static const QStringList &yearTexts();      // "1年" ...
    float firstPayRatio() const;                // d
    float monthRate() const;                    // r of the chosen term
    Loan loan(float price, float taxes, float insurance) const;

    const CalculatorModel &model() const { return m_model; }
    const Choices &choices() const { return m_choices; }

private:
    CalculatorModel m_model;
    Choices m_choices;
};
