/*
 * Builds a TelCompanyModel from one JSON object. It reads id and name, and turns the "telephone"
 * array into Base_0ne_Model entries.
 */
#include "contact/TelCompanyModel.h"

#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<TelCompanyModel> TelCompanyModel::initWithDictory(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject object = dictionary.toObject();
    TelCompanyModel model;
    model.setId(JsonValues::stringValue(object.value(QLatin1String("id"))));
    model.setName(JsonValues::stringValue(object.value(QLatin1String("name"))));
    model.setTelephone(telephoneList(object.value(QLatin1String("telephone"))));
    return model;
}

QList<Base_0ne_Model> TelCompanyModel::telephoneList(const QJsonValue &telephone)
{
    QList<Base_0ne_Model> numbers;
    // toArray on a value that is not an array gives an empty array, so a missing or string
    // "telephone" yields no numbers.
    for (const QJsonValue &element : telephone.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        Base_0ne_Model number;
        // The label goes into type and the number into rate. The directory reads them back the
        // same way, for the row text and for dialling.
        number.setType(JsonValues::stringValue(entry.value(QLatin1String("telephonetype"))));
        number.setRate(JsonValues::stringValue(entry.value(QLatin1String("telephone"))));
        numbers.append(number);
    }
    return numbers;
}
