#include "accounts/CodelModel.h"

#include "util/CommUtils.h"

#include <QJsonObject>

std::optional<CodelModel> CodelModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    CodelModel model;
    model.setLeftTimes(CommUtils::intValue(dict.value(QLatin1String("leftTimes"))));
    model.setNextGetTiming(CommUtils::intValue(dict.value(QLatin1String("nextGetTiming"))));
    model.setValidMinutes(CommUtils::intValue(dict.value(QLatin1String("validMinutes"))));
    model.setPhone(CommUtils::stringValue(dict.value(QLatin1String("phone"))));
    return model;
}
