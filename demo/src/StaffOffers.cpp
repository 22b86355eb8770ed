/*
 * Turns staff_offers rows into the JSON objects of the offer list. Both records and find pass each
 * row through record, which shifts the row id up by kIdBase.
 */
#include "StaffOffers.h"

#include "DemoStore.h"

namespace {

constexpr double kDay = 24 * 3600;

QJsonObject record(const QVariantMap &row, qint64 now)
{
    const qint64 picture = row.value(QStringLiteral("picture_id")).toLongLong();
    // Row 7 gets id "100007". days_ago keeps fractions: an offer published 36 hours ago gives 1.5.
    // ends_in_days is only -1 or 1, and views is always 0.
    QJsonObject offer{
        {QStringLiteral("id"), QString::number(StaffOffers::kIdBase + row.value(QStringLiteral("id")).toLongLong())},
        {QStringLiteral("type"), 1},
        {QStringLiteral("title"), row.value(QStringLiteral("title")).toString()},
        {QStringLiteral("content"), row.value(QStringLiteral("content")).toString()},
        {QStringLiteral("views"), 0},
        {QStringLiteral("days_ago"), double(now - row.value(QStringLiteral("published_at")).toLongLong()) / kDay},
        {QStringLiteral("ends_in_days"), row.value(QStringLiteral("expired")).toInt() != 0 ? -1 : 1},
    };
    // A picture_id of 0 or null leaves out image_path.
    if (picture > 0)
        offer.insert(QStringLiteral("image_path"), QStringLiteral("/uploads/staff/%1.jpg").arg(picture));
    return offer;
}

} // namespace

namespace StaffOffers {

QList<QJsonObject> records(DemoStore &store, bool expired, qint64 now)
{
    QList<QJsonObject> list;
    for (const QVariantMap &row :
         store.rows(QStringLiteral("SELECT id, title, content, picture_id, published_at, expired FROM staff_offers"
                                   " WHERE expired = ? ORDER BY published_at DESC, id DESC"),
                    {expired ? 1 : 0}))
        list << record(row, now);
    return list;
}

std::optional<QJsonObject> find(DemoStore &store, qint64 publicId, qint64 now)
{
    const std::optional<QVariantMap> row =
        store.row(QStringLiteral("SELECT id, title, content, picture_id, published_at, expired FROM staff_offers"
                                 " WHERE id = ?"),
                  {publicId - kIdBase});
    if (!row)
        return std::nullopt;
    return record(*row, now);
}

} // namespace StaffOffers
