/*
 * Turns the booking-history answers into a paged Qt list model. The constructor tells the
 * PagedList base how to build the request for a page number. readPage turns each answer into rows,
 * and recordData serves those rows to views by role. Each custom role maps onto one
 * AdvisorHistoryModel field, while the display text and the accessible text are derived from those
 * fields.
 */
#include "appointments/AdvisorHistoryListModel.h"
#include "appointments/HistoryCell.h"
#include "service/CommUtils.h"

#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/JsonValues.h"

#include <QJsonArray>

AdvisorHistoryListModel::AdvisorHistoryListModel(QObject *parent)
    : PagedList(1, 1, kPageSize, parent)
{
    // The Load argument is ignored: every kind of load asks for the same URL, which depends only
    // on the page number.
    setPageUrl([](int page, Load) { return NetURL::GetAdvisorHistoryWithPage(page); });
}

// Every path returns a Page and never nullopt, so a malformed answer counts as an empty page
// rather than a failure.
std::optional<AdvisorHistoryListModel::Page> AdvisorHistoryListModel::readPage(const QJsonValue &root, Load)
{
    Page page;
    if (!root.isObject() || !JsonValues::hasEntries(root))
        return page;
    const QJsonValue value = ResponseEnvelope(root).value();
    if (!value.isArray())
        return page;
    // Elements that are not objects still add a row, with every field null.
    for (const QJsonValue &element : value.toArray())
        page.push_back(AdvisorHistoryModel::initWithDictory(element));
    return page;
}

QHash<int, QByteArray> AdvisorHistoryListModel::roleNames() const
{
    return {
        {IdRole, "bookingId"}, {ShopIdRole, "shopId"},   {CityNameRole, "cityName"},
        {NameRole, "name"},    {AddressRole, "address"}, {StatusRole, "status"},
        {TypeRole, "type"},    {RemarksRole, "remarks"}, {TimeRole, "time"},
    };
}

QVariant AdvisorHistoryListModel::recordData(const AdvisorHistoryModel &record, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return record.name();
    case IdRole: return record.Id();
    case ShopIdRole: return record.shopId();
    case CityNameRole: return record.cityname();
    case NameRole: return record.name();
    case AddressRole: return record.address();
    case StatusRole: return record.status();
    case TypeRole: return record.type();
    case RemarksRole: return record.remarks();
    case TimeRole: return record.time();
    // The card's lines (store, time, item, status) as one sentence.
    case Qt::AccessibleTextRole:
        // The parts are joined with a full-width comma, and type and status are worded as
        // HistoryCell words them, so the spoken text matches the card.
        return QStringList{CommUtils::strEmptyReturn(QJsonValue(record.name())),
                           CommUtils::strEmptyReturn(QJsonValue(record.time())), HistoryCell::typeText(record),
                           HistoryCell::statusText(record)}
            .join(QStringLiteral("，"));
    default: return QVariant();
    }
}
