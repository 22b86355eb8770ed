#include "app/FirstMenuModel.h"

#include "app/CodeName.h"
#include "app/ModuleCode.h"
#include "util/CommUtils.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<FirstMenuModel> FirstMenuModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    FirstMenuModel model;
    model.setCode(CommUtils::stringValue(dict.value(QLatin1String("code"))));
    model.setName(CommUtils::stringValue(dict.value(QLatin1String("name"))));
    model.setType(CommUtils::intValue(dict.value(QLatin1String("type"))));
    model.setArticle_id(CommUtils::stringValue(dict.value(QLatin1String("article_id"))));
    model.setCategory_id(CommUtils::stringValue(dict.value(QLatin1String("category_id"))));
    model.setIsHaveChild(CommUtils::intValue(dict.value(QLatin1String("isHaveChild"))));
    CodeName::CodeNameWithCode(model.code(), model.name());

    if (model.isHaveChild() == 1) {
        const QJsonArray children = dict.value(QLatin1String("children")).toArray();
        for (const QJsonValue &child : children) {
            std::optional<ChildrenModel> entry = ChildrenModel::initWithDictionary(child);
            if (entry && entry->code() != QLatin1String(ModuleCode::kHiddenCode))
                model.m_childrenArray.append(std::move(*entry));
        }
    }
    return model;
}
