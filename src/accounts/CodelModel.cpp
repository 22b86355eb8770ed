/*
 * Builds a CodelModel from the code request's JSON object, reading each field through JsonValues.
 */
#include "accounts/CodelModel.h"

#include "service/JsonValues.h"

#include <QJsonObject>

std::optional<CodelModel> CodelModel::initWithDictionary(const QJsonValue &dictionary)
{
    // Any non-object, null or a string included, gives nothing rather than an empty model.
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    CodelModel model;
    model.setLeftTimes(JsonValues::intValue(dict.value(QLatin1String("leftTimes"))));
    model.setNextGetTiming(JsonValues::intValue(dict.value(QLatin1String("nextGetTiming"))));
    model.setValidMinutes(JsonValues::intValue(dict.value(QLatin1String("validMinutes"))));
    model.setPhone(JsonValues::stringValue(dict.value(QLatin1String("phone"))));
    return model;
}
