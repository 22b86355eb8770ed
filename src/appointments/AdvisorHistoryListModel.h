#pragma once

#include "appointments/AdvisorHistoryModel.h"
#include "service/PagedList.h"

// The user's bookings, ten a page by page number from 1. Every answer is a
// page: one without a "value" array is an empty page.
class AdvisorHistoryListModel : public PagedList<AdvisorHistoryModel>
{
public:
    // Qt::DisplayRole is the row's main text.
    enum Role {
        IdRole = Qt::UserRole + 1,
        ShopIdRole,
        CityNameRole,
        NameRole,
        AddressRole,
        StatusRole,
        TypeRole,
        RemarksRole,
        TimeRole,
    };

    QHash<int, QByteArray> roleNames() const override;

    static constexpr int kPageSize = 10;

    explicit AdvisorHistoryListModel(QObject *parent = nullptr);

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
    QVariant recordData(const AdvisorHistoryModel &record, int role) const override;
};
