/*
 * Builds one category from a JSON object, taking each field from the key of the same name, except
 * that "id" goes to categoryid. The opened flag is not read and keeps its default.
 */
#include "content/VTSiteCategoryModel.h"

#include "service/JsonValues.h"

#include <QJsonObject>

std::optional<VTSiteCategoryModel> VTSiteCategoryModel::initWithVantaDictionary(const QJsonValue &dictionary)
{
    // Any value other than absent or null passes. A non-object becomes an empty object through
    // toObject, so every field is read as missing.
    if (dictionary.isUndefined() || dictionary.isNull())
        return std::nullopt;
    const QJsonObject d = dictionary.toObject();
    auto text = [&d](const char *key) { return JsonValues::stringValue(d.value(QLatin1String(key))); };
    VTSiteCategoryModel m;
    m.setVanta_id(text("vanta_id"));
    m.setCategory_name(text("category_name"));
    m.setCategoryid(text("id"));
    m.setDescription(text("description"));
    m.setDisplay_order(text("display_order"));
    m.setDoc_count(text("doc_count"));
    m.setNote(text("note"));
    m.setParent_id(text("parent_id"));
    return m;
}
