#include "contact/TelListModel.h"

#include "service/ResponseEnvelope.h"

#include <QJsonArray>
#include <QJsonObject>

TelListModel::TelListModel(QObject *parent)
    : PagedList(1, 1, 0, parent)
{
}

void TelListModel::clear()
{
    receive(Load::Refresh, QJsonObject{{QStringLiteral("value"), QJsonArray()}});
}

std::optional<TelListModel::Page> TelListModel::readPage(const QJsonValue &root, Load)
{
    // A body that does not parse, or an empty object, is no answer: the
    // stores shown stay.
    const ResponseEnvelope envelope(root);
    if (!envelope.isValid())
        return std::nullopt;
    Page page;
    // The status is not consulted: whatever "value" holds is the list.
    for (const QJsonValue &element : envelope.value().toArray()) {
        if (std::optional<TelCompanyModel> store = TelCompanyModel::initWithDictory(element))
            page.push_back(std::move(*store));
    }
    return page;
}

QHash<int, QByteArray> TelListModel::roleNames() const
{
    return {
        {IdRole, "storeId"},
        {NameRole, "name"},
        {TelephonesRole, "telephones"},
    };
}

QVariant TelListModel::recordData(const TelCompanyModel &record, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return record.name();
    case IdRole: return record.Id();
    case NameRole: return record.name();
    case TelephonesRole: return QVariant::fromValue(record.telephone());
    default: return QVariant();
    }
}
