#pragma once

#include "util/Property.h"

#include <QString>

class QJsonObject;

// The fields every article record of the platform carries, whether a list
// entry or a whole article.
class ArticleFields
{
public:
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

protected:
    enum class Counts {
        Skip,
        Read
    };
    // Reads the shared fields from their keys; "edition_count" and
    // "support_count" only when asked to.
    void readFields(const QJsonObject &d, Counts counts);
};
