#include "content/ArticlelistModel.h"

#include "util/CommUtils.h"

#include <QJsonObject>

std::optional<ArticlelistModel> ArticlelistModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (dictionary.isUndefined() || dictionary.isNull() || CommUtils::isEmptyString(dictionary))
        return std::nullopt;
    const QJsonObject d = dictionary.toObject();
    ArticlelistModel m;
    m.setId(CommUtils::stringValue(d.value(QLatin1String("id"))));
    m.readFields(d, Counts::Skip);
    m.setDigest(CommUtils::stringValue(d.value(QLatin1String("digest"))));
    return m;
}
