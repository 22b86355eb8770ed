#pragma once

#include "promotions/PromotionRecord.h"
#include "service/PagedList.h"

#include <functional>
#include <memory>

// The offers of one of the two lists, five a page by page number from 1,
// read from the list under "value". A first page offers more pages, however
// many records it held; a page of fewer than five ends the paging, as does
// an empty later page; a body without that list changes
// nothing. A picture arriving changes its record's row only.
class OfferListModel : public PagedList<std::unique_ptr<PromotionRecord>>
{
public:
    // Qt::DisplayRole is the row's main text.
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        ContentRole,
        PublishTimeRole,
        ViewsRole,
        UrlRole,
        IsLinkRole,
        ImageRole,
    };

    QHash<int, QByteArray> roleNames() const override;

    static constexpr int kPageSize = 5;

    // Makes the record of one entry (nullptr for an unusable one).
    using MakeRecord = std::function<std::unique_ptr<PromotionRecord>(const QJsonValue &entry)>;

    explicit OfferListModel(MakeRecord makeRecord, QObject *parent = nullptr);

    PromotionRecord *recordAt(int row) const;
    // The row of a record of this list; -1 when it is none of them.
    int rowOf(const PromotionRecord *record) const;

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
    QVariant recordData(const std::unique_ptr<PromotionRecord> &record, int role) const override;
    void keepPicture(int row, bool kept) override;

private:
    MakeRecord m_makeRecord;
};
