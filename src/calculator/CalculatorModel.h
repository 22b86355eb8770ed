#pragma once

#include "service/Base_0ne_Model.h"
#include "calculator/Base_Two_Model.h"
#include "calculator/ScratchesModel.h"
#include "util/Property.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// The purchase calculator's factors: fees, tax rates, insurance rates and
// premium tables, and monthly loan rates. Amounts in yuan, rates as fractions.
class CalculatorModel
{
public:
    // Nothing for a value that is not an object (missing, "" included).
    // Absent scalars read 0, absent lists are empty; lists keep document order.
    static std::optional<CalculatorModel> initWithDictionary(const QJsonValue &dictionary);
    // Only from a document the calculator can use whole (otherwise nothing):
    // every factor it reads a number or a text starting with one, finite and
    // not negative; every list long enough for every choice, its entries
    // objects holding those factors and the cover labels. Anything less would
    // show as silent 0元 rows.
    static std::optional<CalculatorModel> fromUsableDocument(const QJsonValue &document);

    // The entries the choices index: covers, glasses, scratch payouts with
    // their car-price brackets, loan terms.
    static constexpr qsizetype kThirdEntries = 5;
    static constexpr qsizetype kGlassEntries = 2;
    static constexpr qsizetype kScratchEntries = 4;
    static constexpr qsizetype kBracketEntries = 3;
    static constexpr qsizetype kLoanEntries = 5;

    LUMENAR_PROPERTY(float, compulsory, setCompulsory)
    LUMENAR_PROPERTY(float, license, setLicense)
    LUMENAR_PROPERTY(float, vehicle, setVehicle)
    LUMENAR_PROPERTY(float, purchase_rate, setPurchase_rate)
    LUMENAR_PROPERTY(float, vat_rate, setVat_rate)
    LUMENAR_PROPERTY(float, person, setPerson)
    // Kept as the document wrote them; the *Value() helpers parse them.
    LUMENAR_PROPERTY(QString, loss, setLoss)
    LUMENAR_PROPERTY(QString, pilfer, setPilfer)
    LUMENAR_PROPERTY(QString, nature, setNature)
    LUMENAR_PROPERTY(QString, non_deductible, setNon_deductible)
    LUMENAR_PROPERTY(QString, iability, setIability)
    // 0 domestic, 1 imported glass.
    LUMENAR_PROPERTY(QList<Base_Two_Model>, glass_breakage, setGlass_breakage)
    // 5万, 10万, 20万, 50万, 100万 cover: type = premium, rate = label.
    LUMENAR_PROPERTY(QList<Base_Two_Model>, third, setThird)
    // Payouts 2000, 5000, 10000, 20000.
    LUMENAR_PROPERTY(QList<ScratchesModel>, scratches, setScratches)
    // Terms of 1..5 years: type = month rate, rate = label.
    LUMENAR_PROPERTY(QList<Base_0ne_Model>, loan, setLoan)

public:
    // The rate texts as floats (leading number, 0 when there is none).
    float lossValue() const;
    float pilferValue() const;
    float natureValue() const;
    float non_deductibleValue() const;
    float iabilityValue() const;
};
