/*
 * Reads one JSON object into a pair of texts: "type" goes to type and "id" goes to rate. A value
 * that is not an object gives no model at all.
 */
#include "service/Base_0ne_Model.h"

#include "service/JsonValues.h"

#include <QJsonObject>

std::optional<Base_0ne_Model> Base_0ne_Model::initWithDictory(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    Base_0ne_Model model;
    model.setType(JsonValues::stringValue(dict.value(QLatin1String("type"))));
    model.setRate(JsonValues::stringValue(dict.value(QLatin1String("id"))));
    return model;
}
