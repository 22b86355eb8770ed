#include "app/ChildrenModel.h"

#include "app/CodeName.h"
#include "util/CommUtils.h"

#include <QJsonObject>

std::optional<ChildrenModel> ChildrenModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    ChildrenModel model;
    model.setCode(CommUtils::stringValue(dict.value(QLatin1String("code"))));
    model.setName(CommUtils::stringValue(dict.value(QLatin1String("name"))));
    model.setType(CommUtils::intValue(dict.value(QLatin1String("type"))));
    model.setArticle_id(CommUtils::stringValue(dict.value(QLatin1String("article_id"))));
    model.setCategory_id(CommUtils::stringValue(dict.value(QLatin1String("category_id"))));
    CodeName::CodeNameWithCode(model.code(), model.name());
    return model;
}
