/*
 * Builds a whole article from the detail response text. The text is parsed, the envelope's status
 * is checked, and then the fields are copied from the envelope's "value" object.
 */
#include "content/VTArticleModel.h"

#include "service/JsonValues.h"

#include <QJsonObject>

std::optional<VTArticleModel> VTArticleModel::initWithResponse(const QString &response)
{
    if (response.isNull())
        return std::nullopt;
    const QJsonValue root = JsonValues::parseJson(response.toUtf8());
    if (root.isUndefined())
        return std::nullopt;
    const QJsonObject envelope = root.toObject();
    VTArticleModel m;
    // The envelope's status is stored before the check, so a "value" object that has no status of
    // its own keeps this one.
    m.setStatus(JsonValues::stringValue(envelope.value(QLatin1String("status"))));
    if (JsonValues::intValue(envelope.value(QLatin1String("status"))) == 0)
        return std::nullopt;
    const QJsonObject d = envelope.value(QLatin1String("value")).toObject();
    auto text = [&d](const char *key) { return JsonValues::stringValue(d.value(QLatin1String(key))); };
    m.setArticle_id(text("id"));
    // readFields fills the fields shared with other article models from the same object.
    m.readFields(d, Counts::Read);
    m.setContent(text("content"));
    m.setTag(text("tag"));
    return m;
}
