/*
 * Parses a first-level menu entry from JSON, registers its title with CodeName, and, when it
 * declares children, parses each child into its list.
 */
#include "app/FirstMenuModel.h"

#include "app/CodeName.h"
#include "app/ModuleCode.h"
#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<FirstMenuModel> FirstMenuModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return std::nullopt;
    const QJsonObject dict = dictionary.toObject();
    FirstMenuModel model;
    model.setCode(JsonValues::stringValue(dict.value(QLatin1String("code"))));
    model.setName(JsonValues::stringValue(dict.value(QLatin1String("name"))));
    model.setType(JsonValues::intValue(dict.value(QLatin1String("type"))));
    model.setArticle_id(JsonValues::stringValue(dict.value(QLatin1String("article_id"))));
    model.setCategory_id(JsonValues::stringValue(dict.value(QLatin1String("category_id"))));
    model.setIsHaveChild(JsonValues::intValue(dict.value(QLatin1String("isHaveChild"))));
    // The parent registers before its children, so a child with the same code leaves its own name
    // as the stored title.
    CodeName::CodeNameWithCode(model.code(), model.name());

    // Only exactly 1 opens the children array; any other value leaves the list empty even when a
    // children array is present.
    if (model.isHaveChild() == 1) {
        const QJsonArray children = dict.value(QLatin1String("children")).toArray();
        for (const QJsonValue &child : children) {
            std::optional<ChildrenModel> entry = ChildrenModel::initWithDictionary(child);
            // Non-object children and those with the hidden code are dropped; the rest keep their
            // order in the file.
            if (entry && entry->code() != QLatin1String(ModuleCode::kHiddenCode))
                model.m_childrenArray.append(std::move(*entry));
        }
    }
    return model;
}
