#pragma once

#include "util/Property.h"

#include <QString>
#include <optional>

// One whole article, from the article detail response.
class VTArticleModel
{
public:
    // Parses the whole response text. No article for a null text, a text that
    // does not parse, or an envelope whose "status" reads as 0. The fields
    // come from the envelope's "value" object; its own "status" replaces the
    // envelope's.
    static std::optional<VTArticleModel> initWithResponse(const QString &response);

    LUMENAR_PROPERTY(QString, article_id, setArticle_id) // key "id"
    LUMENAR_PROPERTY(QString, category_id, setCategory_id)
    LUMENAR_PROPERTY(QString, vanta_id, setVanta_id)
    LUMENAR_PROPERTY(QString, title, setTitle)
    LUMENAR_PROPERTY(QString, summary, setSummary)
    LUMENAR_PROPERTY(QString, create_user, setCreate_user)
    LUMENAR_PROPERTY(QString, create_user_id, setCreate_user_id)
    LUMENAR_PROPERTY(QString, create_date, setCreate_date)
    LUMENAR_PROPERTY(QString, last_update_date, setLast_update_date)
    LUMENAR_PROPERTY(QString, last_update_user, setLast_update_user)
    LUMENAR_PROPERTY(QString, last_update_user_id, setLast_update_user_id)
    LUMENAR_PROPERTY(QString, edition_count, setEdition_count)
    LUMENAR_PROPERTY(QString, support_count, setSupport_count)
    LUMENAR_PROPERTY(QString, image_url, setImage_url)
    LUMENAR_PROPERTY(QString, reference, setReference)
    LUMENAR_PROPERTY(QString, status, setStatus)
    LUMENAR_PROPERTY(QString, content, setContent)
    LUMENAR_PROPERTY(QString, tag, setTag)
};
