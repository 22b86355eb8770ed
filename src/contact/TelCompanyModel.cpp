#include "contact/TelCompanyModel.h"

#include "util/CommUtils.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<TelCompanyModel> TelCompanyModel::initWithDictory(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject object = dictionary.toObject();
    TelCompanyModel model;
    model.setId(CommUtils::stringValue(object.value(QLatin1String("id"))));
    model.setName(CommUtils::stringValue(object.value(QLatin1String("name"))));
    model.setTelephone(telephoneList(object.value(QLatin1String("telephone"))));
    return model;
}

QList<Base_0ne_Model> TelCompanyModel::telephoneList(const QJsonValue &telephone)
{
    QList<Base_0ne_Model> numbers;
    for (const QJsonValue &element : telephone.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        Base_0ne_Model number;
        number.setType(CommUtils::stringValue(entry.value(QLatin1String("telephonetype"))));
        number.setRate(CommUtils::stringValue(entry.value(QLatin1String("telephone"))));
        numbers.append(number);
    }
    return numbers;
}
