/*
 * Turns one JSON object from the menu file into a ChildrenModel, reading five fields through
 * JsonValues, and hands its code and name to CodeName before returning it.
 */
#include "app/ChildrenModel.h"

#include "app/CodeName.h"
#include "service/JsonValues.h"

#include <QJsonObject>

std::optional<ChildrenModel> ChildrenModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    ChildrenModel model;
    model.setCode(JsonValues::stringValue(dict.value(QLatin1String("code"))));
    model.setName(JsonValues::stringValue(dict.value(QLatin1String("name"))));
    model.setType(JsonValues::intValue(dict.value(QLatin1String("type"))));
    model.setArticle_id(JsonValues::stringValue(dict.value(QLatin1String("article_id"))));
    model.setCategory_id(JsonValues::stringValue(dict.value(QLatin1String("category_id"))));
    // Called for every parsed entry, so even a code with no matching module title still saves the
    // session.
    CodeName::CodeNameWithCode(model.code(), model.name());
    return model;
}
