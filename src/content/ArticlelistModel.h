#pragma once

#include "util/Property.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// A plain article-list entry of the platform's vocabulary (no thumbnail).
class ArticlelistModel
{
public:
    // No entry for a missing value, JSON null or the empty string.
    // edition_count and support_count are not read: they stay empty.
    static std::optional<ArticlelistModel> initWithDictionary(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QString, Id, setId) // key "id"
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
    LUMENAR_PROPERTY(QString, digest, setDigest)
};
