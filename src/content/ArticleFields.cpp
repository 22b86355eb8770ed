/*
 * Copies the shared article fields from a JSON object into the properties through
 * JsonValues::stringValue. The two counts are read only when the caller passes Counts::Read.
 */
#include "content/ArticleFields.h"

#include "service/JsonValues.h"

#include <QJsonObject>

void ArticleFields::readFields(const QJsonObject &d, Counts counts)
{
    auto text = [&d](const char *key) { return JsonValues::stringValue(d.value(QLatin1String(key))); };
    setCategory_id(text("category_id"));
    setVanta_id(text("vanta_id"));
    setTitle(text("title"));
    setSummary(text("summary"));
    setCreate_user(text("create_user"));
    setCreate_user_id(text("create_user_id"));
    setCreate_date(text("create_date"));
    setLast_update_date(text("last_update_date"));
    setLast_update_user(text("last_update_user"));
    setLast_update_user_id(text("last_update_user_id"));
    // With Counts::Skip, edition_count and support_count keep whatever values they held before the
    // call.
    if (counts == Counts::Read) {
        setEdition_count(text("edition_count"));
        setSupport_count(text("support_count"));
    }
    setImage_url(text("image_url"));
    setReference(text("reference"));
    setStatus(text("status"));
}
