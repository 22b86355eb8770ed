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
    m.readFields(d, Counts::Read);
    m.setContent(text("content"));
    m.setTag(text("tag"));
    return m;
}
