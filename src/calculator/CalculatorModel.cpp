#include "calculator/CalculatorModel.h"

#include "util/CommUtils.h"
#include "util/TextNumber.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace {
float rateOf(const QString &text)
{
    return TextNumber::floatOf(text);
}

// Every factor a finite, non-negative number: anything else is a damaged
// document, which must not turn into "inf元" or "-inf元".
bool hasUsableFactors(const CalculatorModel &model)
{
    QList<float> factors{model.compulsory(),          model.license(),      model.vehicle(),
                         model.purchase_rate(),       model.vat_rate(),     model.person(),
                         model.lossValue(),           model.pilferValue(),  model.natureValue(),
                         model.non_deductibleValue(), model.iabilityValue()};
    for (const Base_Two_Model &item : model.glass_breakage())
        factors << item.type();
    for (const Base_Two_Model &item : model.third())
        factors << item.type();
    for (const ScratchesModel &scratch : model.scratches()) {
        factors << scratch.payout_amount();
        for (const Base_Two_Model &item : scratch.interval())
            factors << item.type();
    }
    for (const Base_0ne_Model &item : model.loan())
        factors << rateOf(item.type());
    return std::all_of(factors.cbegin(), factors.cend(), [](float f) { return std::isfinite(f) && f >= 0.0f; });
}
}

std::optional<CalculatorModel> CalculatorModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    const auto number = [&dict](const char *key) { return CommUtils::floatValue(dict.value(QLatin1String(key))); };
    const auto text = [&dict](const char *key) { return CommUtils::stringValue(dict.value(QLatin1String(key))); };
    const auto list = [&dict](const char *key) { return dict.value(QLatin1String(key)).toArray(); };

    CalculatorModel model;
    model.setCompulsory(number("compulsory"));
    model.setLicense(number("license"));
    model.setVehicle(number("vehicle"));
    model.setPurchase_rate(number("purchase_rate"));
    model.setVat_rate(number("vat_rate"));
    model.setPerson(number("person"));
    model.setLoss(text("loss"));
    model.setPilfer(text("pilfer"));
    model.setNature(text("nature"));
    model.setNon_deductible(text("non_deductible"));
    model.setIability(text("iability"));

    // One sub-record per list entry, so the lists stay indexable by the
    // user's choices; an entry that is not an object gives an empty record.
    QList<Base_Two_Model> glass;
    for (const QJsonValue &entry : list("glass_breakage")) {
        const QJsonObject e = entry.toObject();
        Base_Two_Model item;
        item.setType(CommUtils::floatValue(e.value(QLatin1String("type"))));
        item.setRate(CommUtils::stringValue(e.value(QLatin1String("rate"))));
        glass.append(item);
    }
    model.setGlass_breakage(glass);

    QList<Base_Two_Model> third;
    for (const QJsonValue &entry : list("third")) {
        const QJsonObject e = entry.toObject();
        Base_Two_Model item;
        item.setType(CommUtils::floatValue(e.value(QLatin1String("price"))));
        item.setRate(CommUtils::stringValue(e.value(QLatin1String("base"))));
        third.append(item);
    }
    model.setThird(third);

    QList<ScratchesModel> scratches;
    for (const QJsonValue &entry : list("scratches"))
        scratches.append(ScratchesModel::initWithDictory(entry).value_or(ScratchesModel()));
    model.setScratches(scratches);

    QList<Base_0ne_Model> loan;
    for (const QJsonValue &entry : list("loan")) {
        const QJsonObject e = entry.toObject();
        Base_0ne_Model item;
        item.setType(CommUtils::stringValue(e.value(QLatin1String("month_rate"))));
        item.setRate(CommUtils::stringValue(e.value(QLatin1String("year"))));
        loan.append(item);
    }
    model.setLoan(loan);
    if (!hasUsableFactors(model))
        return std::nullopt;
    return model;
}

float CalculatorModel::lossValue() const
{
    return rateOf(m_loss);
}
float CalculatorModel::pilferValue() const
{
    return rateOf(m_pilfer);
}
float CalculatorModel::natureValue() const
{
    return rateOf(m_nature);
}
float CalculatorModel::non_deductibleValue() const
{
    return rateOf(m_non_deductible);
}
float CalculatorModel::iabilityValue() const
{
    return rateOf(m_iability);
}
