/*
 * Reads one plain list entry from JSON: the id, the shared article fields with the counts skipped,
 * and then the digest as text. A missing, null or empty-string value gives no entry at all.
 */
#include "content/ArticlelistModel.h"

#include "service/JsonValues.h"

#include <QJsonObject>

std::optional<ArticlelistModel> ArticlelistModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (dictionary.isUndefined() || dictionary.isNull() || JsonValues::isEmptyString(dictionary))
        return std::nullopt;
    const QJsonObject d = dictionary.toObject();
    ArticlelistModel m;
    m.setId(JsonValues::stringValue(d.value(QLatin1String("id"))));
    m.readFields(d, Counts::Skip);
    m.setDigest(JsonValues::stringValue(d.value(QLatin1String("digest"))));
    return m;
}
