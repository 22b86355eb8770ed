#pragma once

#include "service/PagedList.h"
#include "stores/CompanyModel.h"

#include <memory>

// The stores of one city in a single page, nearest first. Any answer is read
// (the envelope's status is not consulted): a "value" that is no array gives
// an empty list.
class StoreListModel : public PagedList<std::shared_ptr<CompanyModel>>
{
public:
    // Qt::DisplayRole is the row's main text.
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        AddressRole,
        CityNameRole,
        DistanceRole,
        LatitudeRole,
        LongitudeRole,
        TelephonesRole,
    };

    QHash<int, QByteArray> roleNames() const override;

    explicit StoreListModel(QObject *parent = nullptr);

    // The records as the shared store keeps them.
    QList<std::shared_ptr<CompanyModel>> stores() const;

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
    QVariant recordData(const std::shared_ptr<CompanyModel> &record, int role) const override;
};
