/*
 * Builds appointment tips from a server answer. The envelope must be valid and successful, and
 * then each element of its value array that is a JSON object becomes a tip with its string fields
 * filled in. A tip is marked open when its id equals the requested type.
 */
#include "contact/helpModel.h"

#include "service/ResponseEnvelope.h"
#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<helpModel> helpModel::initWithDictory(const QJsonValue &dictionary, const QString &type)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject object = dictionary.toObject();
    helpModel tip;
    tip.setId(JsonValues::stringValue(object.value(QLatin1String("id"))));
    tip.setCategory(JsonValues::stringValue(object.value(QLatin1String("category"))));
    tip.setDesc(JsonValues::stringValue(object.value(QLatin1String("desc"))));
    // A null id never opens a tip, even when type is null as well.
    tip.setOpen(!tip.Id().isNull() && type == tip.Id());
    return tip;
}

QList<helpModel> helpModel::listFromResponse(const QJsonValue &root, const QString &type)
{
    QList<helpModel> tips;
    const ResponseEnvelope envelope(root);
    if (!envelope.isValid() || !envelope.succeeded())
        return tips;
    for (const QJsonValue &element : envelope.value().toArray()) {
        if (std::optional<helpModel> tip = initWithDictory(element, type))
            tips.append(*tip);
    }
    return tips;
}
