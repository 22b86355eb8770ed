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
    return QList<std::shared_ptr<CompanyModel>>(entries().cbegin(), entries().cend());
}

std::optional<StoreListModel::Page> StoreListModel::readPage(const QJsonValue &root, Load)
{
    const QList<std::shared_ptr<CompanyModel>> stores = CompanyModel::storeList(ResponseEnvelope(root).value());
    return Page(stores.cbegin(), stores.cend());
}
