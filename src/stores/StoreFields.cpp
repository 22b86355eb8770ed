#include "stores/StoreFields.h"

#include "util/CommUtils.h"

#include <QJsonArray>
#include <cmath>

QString StoreFields::text(const QJsonObject &object, const char *key)
{
    return CommUtils::stringValue(object.value(QLatin1String(key)));
}

double StoreFields::coordinate(const QJsonObject &object, const char *key)
{
    const double value = CommUtils::doubleValue(object.value(QLatin1String(key)));
    // "nan" and "inf" texts are no positions.
    return std::isfinite(value) ? value : 0;
}

QList<Base_0ne_Model> StoreFields::telephones(const QJsonObject &object)
{
    QList<Base_0ne_Model> list;
    for (const QJsonValue &element : object.value(QLatin1String("telephone")).toArray()) {
        // An element that is no object carries no number.
        if (!element.isObject())
            continue;
        const QJsonObject number = element.toObject();
        Base_0ne_Model model;
        model.setType(text(number, "telephonetype"));
        model.setRate(text(number, "telephone"));
        list.append(model);
    }
    return list;
}
