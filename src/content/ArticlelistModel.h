#pragma once

#include "content/ArticleFields.h"

#include <QJsonValue>
#include <optional>

// A plain article-list entry of the platform's vocabulary (no thumbnail).
class ArticlelistModel : public ArticleFields
{
public:
    // No entry for a missing value, JSON null or the empty string.
    // edition_count and support_count are not read: they stay empty.
    static std::optional<ArticlelistModel> initWithDictionary(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QString, Id, setId) // key "id"
    LUMENAR_PROPERTY(QString, digest, setDigest)
};
