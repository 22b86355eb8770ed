/*
 * Builds a CalculatorModel from a parsed JSON document in two steps. A checking pass
 * (isUsableDocument) first decides whether every factor and list entry the calculations index is
 * present and readable. Only then does initWithDictionary copy the values into the model's
 * properties and sub-records. The *Value() helpers later parse the rate texts that were kept as
 * strings.
 */
#include "calculator/CalculatorModel.h"

#include "service/JsonValues.h"
#include "util/TextNumber.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <functional>

namespace {
// A factor as the calculations read it: a number, or a text that starts with
// one (so its 0 is a real 0), finite and not negative in single precision (no
// "inf元" or "-inf元").
bool isReadableFactor(const QJsonValue &value)
{
    // Accepts a JSON number, or a string whose start TextNumber reads as a number, so "5126元"
    // passes and "元" or a bool fails.
    if (!value.isDouble() && !(value.isString() && TextNumber::startsWithNumber(value.toString())))
        return false;
    // Narrowed to float before the checks, so a double too large for float (1e39) becomes infinite
    // and is rejected, as is -0.1.
    const float f = JsonValues::floatValue(value);
    return std::isfinite(f) && f >= 0.0f;
}

bool hasFactor(const QJsonObject &object, const char *key)
{
    return isReadableFactor(object.value(QLatin1String(key)));
}

// The list's first `count` entries (the ones the choices reach) are objects
// that `readable` accepts.
bool leadingEntriesHold(const QJsonValue &list, qsizetype count,
                        const std::function<bool(const QJsonObject &)> &readable)
{
    // A missing key or a non-array value fails.
    if (!list.isArray())
        return false;
    const QJsonArray entries = list.toArray();
    // A list with fewer entries than the choices can index fails; entries past `count` are never
    // checked.
    if (entries.size() < count)
        return false;
    // Every leading entry must be a JSON object and pass the supplied predicate, so one bad glass
    // entry rejects the whole document.
    for (qsizetype i = 0; i < count; ++i) {
        if (!entries.at(i).isObject() || !readable(entries.at(i).toObject()))
            return false;
    }
    return true;
}

bool isUsableDocument(const QJsonObject &document)
{
    // The scalar factors are checked by key as they stand in the document, the rate texts
    // included.
    for (const char *key : {"compulsory", "license", "vehicle", "purchase_rate", "vat_rate", "loss", "pilfer", "nature",
                            "non_deductible", "iability"}) {
        if (!hasFactor(document, key))
            return false;
    }
    const auto list = [&document](const char *key) { return document.value(QLatin1String(key)); };
    // The list checks short-circuit in this order: glass, third-party covers, scratch tables, loan
    // terms.
    return leadingEntriesHold(list("glass_breakage"), CalculatorModel::kGlassEntries,
                              [](const QJsonObject &glass) { return hasFactor(glass, "rate"); }) &&
        leadingEntriesHold(list("third"), CalculatorModel::kThirdEntries,
                           [](const QJsonObject &cover) {
                               // The label names the cover on the insurance screen's button.
                               return hasFactor(cover, "price") &&
                                   !JsonValues::stringValue(cover.value(QLatin1String("base"))).isEmpty();
                           }) &&
        leadingEntriesHold(list("scratches"), CalculatorModel::kScratchEntries,
                           [](const QJsonObject &table) {
                               // A scratch table needs both its payout and all kBracketEntries
                               // price brackets in its "interval" list, a nested check.
                               return hasFactor(table, "payout_amount") &&
                                   leadingEntriesHold(
                                          table.value(QLatin1String("interval")), CalculatorModel::kBracketEntries,
                                          [](const QJsonObject &bracket) { return hasFactor(bracket, "price"); });
                           }) &&
        leadingEntriesHold(list("loan"), CalculatorModel::kLoanEntries,
                           [](const QJsonObject &term) { return hasFactor(term, "month_rate"); });
}
}

std::optional<CalculatorModel> CalculatorModel::initWithDictionary(const QJsonValue &dictionary)
{
    // A non-object (array, number, missing) yields no model, so callers can tell it apart from an
    // all-zero one.
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    const auto number = [&dict](const char *key) { return JsonValues::floatValue(dict.value(QLatin1String(key))); };
    const auto text = [&dict](const char *key) { return JsonValues::stringValue(dict.value(QLatin1String(key))); };
    // toArray() on a value that is not an array gives an empty array, so an absent list yields an
    // empty property, not a failure.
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
        // A non-object entry becomes an empty object here; its fields then read as absent, but the
        // record still takes its slot so later indices stay aligned.
        const QJsonObject e = entry.toObject();
        Base_Two_Model item;
        item.setType(JsonValues::floatValue(e.value(QLatin1String("type"))));
        item.setRate(JsonValues::stringValue(e.value(QLatin1String("rate"))));
        glass.append(item);
    }
    model.setGlass_breakage(glass);

    QList<Base_Two_Model> third;
    for (const QJsonValue &entry : list("third")) {
        const QJsonObject e = entry.toObject();
        Base_Two_Model item;
        // For third-party covers, "price" becomes type and the "base" label becomes rate.
        item.setType(JsonValues::floatValue(e.value(QLatin1String("price"))));
        item.setRate(JsonValues::stringValue(e.value(QLatin1String("base"))));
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
        // For loan terms, "month_rate" goes into type (a text) and "year" into rate.
        item.setType(JsonValues::stringValue(e.value(QLatin1String("month_rate"))));
        item.setRate(JsonValues::stringValue(e.value(QLatin1String("year"))));
        loan.append(item);
    }
    model.setLoan(loan);
    return model;
}

std::optional<CalculatorModel> CalculatorModel::fromUsableDocument(const QJsonValue &document)
{
    // The object check comes first because isUsableDocument takes a QJsonObject.
    if (!document.isObject() || !isUsableDocument(document.toObject()))
        return std::nullopt;
    return initWithDictionary(document);
}

float CalculatorModel::lossValue() const
{
    // The text is parsed on every call, not cached; each of these five helpers reads its field the
    // same way.
    return TextNumber::floatOf(m_loss);
}
float CalculatorModel::pilferValue() const
{
    return TextNumber::floatOf(m_pilfer);
}
float CalculatorModel::natureValue() const
{
    return TextNumber::floatOf(m_nature);
}
float CalculatorModel::non_deductibleValue() const
{
    return TextNumber::floatOf(m_non_deductible);
}
float CalculatorModel::iabilityValue() const
{
    return TextNumber::floatOf(m_iability);
}
