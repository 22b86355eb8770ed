/*
 * A paged list that owns one PromotionRecord per row. readPage turns a response body into a page
 * through the injected factory, drops the entries the factory rejects, and ties each record's
 * picture arrival to a change of its current row. recordData serves the roles exposed by
 * roleNames, and keepPicture forwards to the record.
 */
#include "promotions/OfferListModel.h"

#include "service/ResponseEnvelope.h"
#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

OfferListModel::OfferListModel(MakeRecord makeRecord, QObject *parent)
    : PagedList(1, 1, kPageSize, parent),
      m_makeRecord(std::move(makeRecord))
{
    // Any first page offers more; one of fewer than five takes it back.
    setMoreAfterRefresh(MoreAfterRefresh::Always);
    setEndsOnShortPage(true);
}

PromotionRecord *OfferListModel::recordAt(int row) const
{
    const auto *entry = at(row);
    return entry ? entry->get() : nullptr;
}

int OfferListModel::rowOf(const PromotionRecord *record) const
{
    // Rows are found by pointer identity with a linear scan. A record replaced by a refresh is no
    // longer found.
    for (int row = 0; row < count(); ++row)
        if (entries()[size_t(row)].get() == record)
            return row;
    return -1;
}

std::optional<OfferListModel::Page> OfferListModel::readPage(const QJsonValue &root, Load)
{
    // A body without entries, or whose value is not an array, yields no page.
    if (!JsonValues::hasEntries(root))
        return std::nullopt;
    const QJsonValue value = ResponseEnvelope(root).value();
    if (!value.isArray())
        return std::nullopt;
    Page page;
    for (const QJsonValue &element : value.toArray()) {
        std::unique_ptr<PromotionRecord> record = m_makeRecord(element);
        // Rejected entries are skipped, so a page can come out shorter than the entries it held.
        if (!record)
            continue;
        // Rows are looked up when the picture comes: pages merged or
        // replaced meanwhile move them.
        connect(record.get(), &PromotionRecord::imageChanged, this, [this, shown = record.get()] {
            const int row = rowOf(shown);
            // A record that has left the list emits nothing.
            if (row >= 0)
                emit rowChanged(row);
        });
        page.push_back(std::move(record));
    }
    return page;
}

QHash<int, QByteArray> OfferListModel::roleNames() const
{
    return {
        {IdRole, "offerId"},  {TitleRole, "title"}, {ContentRole, "content"}, {PublishTimeRole, "publishTime"},
        {ViewsRole, "views"}, {UrlRole, "url"},     {IsLinkRole, "isLink"},   {ImageRole, "image"},
    };
}

QVariant OfferListModel::recordData(const std::unique_ptr<PromotionRecord> &record, int role) const
{
    // Every row holds a non-null record; nullptrs from the factory are never added.
    const PromotionRecord &offer = *record;
    switch (role) {
    // The display text is the same as TitleRole.
    case Qt::DisplayRole: return offer.title();
    case IdRole: return offer.Id();
    case TitleRole: return offer.title();
    case ContentRole: return offer.content();
    case PublishTimeRole: return offer.publish_time();
    case ViewsRole: return offer.views();
    case UrlRole: return offer.url();
    case IsLinkRole: return offer.isLink();
    case ImageRole: return offer.image();
    default: return QVariant();
    }
}

void OfferListModel::keepPicture(int row, bool kept)
{
    if (PromotionRecord *record = recordAt(row))
        record->keepImage(kept);
}
