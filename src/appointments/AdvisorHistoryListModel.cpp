#include "appointments/AdvisorHistoryListModel.h"

#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "util/CommUtils.h"

#include <QJsonArray>

AdvisorHistoryListModel::AdvisorHistoryListModel(QObject *parent)
    : PagedList(1, 1, kPageSize, parent)
{
    setPageUrl([](int page, Load) { return NetURL::GetAdvisorHistoryWithPage(page); });
}

std::optional<AdvisorHistoryListModel::Page> AdvisorHistoryListModel::readPage(const QJsonValue &root, Load)
{
    Page page;
    if (!root.isObject() || !CommUtils::hasEntries(root))
        return page;
    const QJsonValue value = ResponseEnvelope(root).value();
    if (!value.isArray())
        return page;
    for (const QJsonValue &element : value.toArray())
        page.push_back(AdvisorHistoryModel::initWithDictory(element));
    return page;
}
