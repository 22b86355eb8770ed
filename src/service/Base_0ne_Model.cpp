#include "service/Base_0ne_Model.h"

#include "util/CommUtils.h"

#include <QJsonObject>

std::optional<Base_0ne_Model> Base_0ne_Model::initWithDictory(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    Base_0ne_Model model;
    model.setType(CommUtils::stringValue(dict.value(QLatin1String("type"))));
    model.setRate(CommUtils::stringValue(dict.value(QLatin1String("id"))));
    return model;
}
