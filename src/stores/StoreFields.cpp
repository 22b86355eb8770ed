#include "stores/StoreFields.h"

#include "service/JsonValues.h"

#include <QJsonArray>

QString StoreFields::text(const QJsonObject &object, const char *key)
{
    return JsonValues::stringValue(object.value(QLatin1String(key)));
}

double StoreFields::coordinate(const QJsonObject &object, const char *key)
{
    // Kept as read, even off the globe ("1e999" is inf): the screens treat
    // such a store as one without a position.
    return JsonValues::doubleValue(object.value(QLatin1String(key)));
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
