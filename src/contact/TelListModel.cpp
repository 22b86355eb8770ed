#include "contact/TelListModel.h"

#include "service/ResponseEnvelope.h"

#include <QJsonArray>

TelListModel::TelListModel(QObject *parent)
    : PagedList(1, 1, 0, parent)
{
}

void TelListModel::clear()
{
    receive(Load::Refresh, QJsonValue());
}

std::optional<TelListModel::Page> TelListModel::readPage(const QJsonValue &root, Load)
{
    Page page;
    // The status is not consulted: whatever "value" holds is the list.
    for (const QJsonValue &element : ResponseEnvelope(root).value().toArray()) {
        if (std::optional<TelCompanyModel> store = TelCompanyModel::initWithDictory(element))
            page.push_back(std::move(*store));
    }
    return page;
}
