#pragma once

#include "content/ArticleFields.h"

#include <optional>

// One whole article, from the article detail response.
class VTArticleModel : public ArticleFields
{
public:
    // Parses the whole response text. No article for a null text, a text that
    // does not parse, or an envelope whose "status" reads as 0. The fields
    // come from the envelope's "value" object; its own "status" replaces the
    // envelope's.
    static std::optional<VTArticleModel> initWithResponse(const QString &response);

    LUMENAR_PROPERTY(QString, article_id, setArticle_id) // key "id"
    LUMENAR_PROPERTY(QString, content, setContent)
    LUMENAR_PROPERTY(QString, tag, setTag)
};
