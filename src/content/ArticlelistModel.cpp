#include "content/ArticlelistModel.h"

#include "util/CommUtils.h"

#include <QJsonObject>

std::optional<ArticlelistModel> ArticlelistModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (dictionary.isUndefined() || dictionary.isNull() || CommUtils::isEmptyString(dictionary))
        return std::nullopt;
    const QJsonObject d = dictionary.toObject();
    auto text = [&d](const char *key) { return CommUtils::stringValue(d.value(QLatin1String(key))); };
    ArticlelistModel m;
    m.setId(text("id"));
    m.setCategory_id(text("category_id"));
    m.setVanta_id(text("vanta_id"));
    m.setTitle(text("title"));
    m.setSummary(text("summary"));
    m.setCreate_user(text("create_user"));
    m.setCreate_user_id(text("create_user_id"));
    m.setCreate_date(text("create_date"));
    m.setLast_update_date(text("last_update_date"));
    m.setLast_update_user(text("last_update_user"));
    m.setLast_update_user_id(text("last_update_user_id"));
    m.setImage_url(text("image_url"));
    m.setReference(text("reference"));
    m.setStatus(text("status"));
    m.setDigest(text("digest"));
    return m;
}
