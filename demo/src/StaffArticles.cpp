/*
 * Turns the staff articles not marked expired into JSON objects shaped like the data file's
 * article records, newest published first, with the higher id first on ties.
 */
#include "StaffArticles.h"

#include "DemoStore.h"

namespace StaffArticles {

QList<QJsonObject> records(DemoStore &store)
{
    QList<QJsonObject> list;
    for (const QVariantMap &row :
         store.rows(QStringLiteral("SELECT id, category_id, title, summary, content, picture_id, published_at"
                                   " FROM staff_articles WHERE expired = 0 ORDER BY published_at DESC, id DESC"))) {
        // Ids are shifted by kIdBase and sent as text, so row 7 becomes "100007"; views is always
        // "0".
        QJsonObject article{
            {QStringLiteral("id"), QString::number(kIdBase + row.value(QStringLiteral("id")).toLongLong())},
            {QStringLiteral("category_id"), row.value(QStringLiteral("category_id")).toString()},
            {QStringLiteral("title"), row.value(QStringLiteral("title")).toString()},
            {QStringLiteral("summary"), row.value(QStringLiteral("summary")).toString()},
            {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
            {QStringLiteral("views"), QStringLiteral("0")},
            {QStringLiteral("last_update_date"), row.value(QStringLiteral("published_at")).toString()},
        };
        // A null or zero picture_id reads as 0, and such an article carries no image_path key.
        if (const qint64 picture = row.value(QStringLiteral("picture_id")).toLongLong(); picture > 0)
            article.insert(QStringLiteral("image_path"), QStringLiteral("/uploads/staff/%1.jpg").arg(picture));
        list << article;
    }
    return list;
}

} // namespace StaffArticles
