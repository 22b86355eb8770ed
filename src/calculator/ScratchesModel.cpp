/*
 * Parses one body-scratch premium table from JSON. A value that is not an object gives no model;
 * otherwise each "interval" entry becomes a Base_Two_Model, with its price in type and its type
 * text in rate, and payout_amount is read as a float.
 */
#include "calculator/ScratchesModel.h"

#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<ScratchesModel> ScratchesModel::initWithDictory(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    QList<Base_Two_Model> interval;
    for (const QJsonValue &entry : dict.value(QLatin1String("interval")).toArray()) {
        // A non-object entry becomes an empty object, so it still adds an item, built from
        // whatever JsonValues returns for missing keys.
        const QJsonObject bracket = entry.toObject();
        Base_Two_Model item;
        item.setType(JsonValues::floatValue(bracket.value(QLatin1String("price"))));
        item.setRate(JsonValues::stringValue(bracket.value(QLatin1String("type"))));
        interval.append(item);
    }
    ScratchesModel model;
    model.setInterval(interval);
    model.setPayout_amount(JsonValues::floatValue(dict.value(QLatin1String("payout_amount"))));
    return model;
}
