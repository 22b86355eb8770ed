#include "content/VTArticleModel.h"

#include "util/CommUtils.h"

#include <QJsonObject>

std::optional<VTArticleModel> VTArticleModel::initWithResponse(const QString &response)
{
    if (response.isNull())
        return std::nullopt;
    const QJsonValue root = CommUtils::parseJson(response.toUtf8());
    if (root.isUndefined())
        return std::nullopt;
    const QJsonObject envelope = root.toObject();
    VTArticleModel m;
    m.setStatus(CommUtils::stringValue(envelope.value(QLatin1String("status"))));
    if (CommUtils::intValue(envelope.value(QLatin1String("status"))) == 0)
        return std::nullopt;
    const QJsonObject d = envelope.value(QLatin1String("value")).toObject();
    auto text = [&d](const char *key) { return CommUtils::stringValue(d.value(QLatin1String(key))); };
    m.setArticle_id(text("id"));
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
    m.setEdition_count(text("edition_count"));
    m.setSupport_count(text("support_count"));
    m.setImage_url(text("image_url"));
    m.setReference(text("reference"));
    m.setStatus(text("status"));
    m.setContent(text("content"));
    m.setTag(text("tag"));
    return m;
}
