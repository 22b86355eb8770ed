/*
 * A paged list that reads the whole store list as a single page. readPage takes the envelope's
 * value and turns it into records through CompanyModel::storeList. recordData exposes each
 * record's fields under the named roles.
 */
#include "stores/StoreListModel.h"

#include "service/ResponseEnvelope.h"

#include <climits>

StoreListModel::StoreListModel(QObject *parent)
    : PagedList(1, 1, INT_MAX, parent)
{
    // One page holds the whole list: there is never more.
    setMoreAfterRefresh(MoreAfterRefresh::WhenFull);
}

QList<std::shared_ptr<CompanyModel>> StoreListModel::stores() const
{
    // Copies the shared pointers, so the caller holds the same records, not copies of them.
    return QList<std::shared_ptr<CompanyModel>>(entries().cbegin(), entries().cend());
}

std::optional<StoreListModel::Page> StoreListModel::readPage(const QJsonValue &root, Load)
{
    // The load kind is ignored: every load reads the whole list the same way.
    const QList<std::shared_ptr<CompanyModel>> stores = CompanyModel::storeList(ResponseEnvelope(root).value());
    return Page(stores.cbegin(), stores.cend());
}

QHash<int, QByteArray> StoreListModel::roleNames() const
{
    // These names are the ones QML delegates use to read each role.
    return {
        {IdRole, "storeId"},          {NameRole, "name"},
        {AddressRole, "address"},     {CityNameRole, "cityName"},
        {DistanceRole, "distance"},   {LatitudeRole, "latitude"},
        {LongitudeRole, "longitude"}, {TelephonesRole, "telephones"},
    };
}

QVariant StoreListModel::recordData(const std::shared_ptr<CompanyModel> &record, int role) const
{
    // The record is dereferenced without a check, so every entry must be a non-null record.
    const CompanyModel &store = *record;
    switch (role) {
    // DisplayRole and NameRole both give the store's name.
    case Qt::DisplayRole: return store.name();
    case IdRole: return store.Id();
    case NameRole: return store.name();
    case AddressRole: return store.address();
    case CityNameRole: return store.cityName();
    case DistanceRole: return store.distance();
    case LatitudeRole: return store.latitude();
    case LongitudeRole: return store.longitude();
    // The telephone list is wrapped whole in one QVariant.
    case TelephonesRole: return QVariant::fromValue(store.telephone());
    default: return QVariant();
    }
}
