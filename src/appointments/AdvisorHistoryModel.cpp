/*
 * Builds one history record from a JSON object by reading ten string keys into the matching
 * fields; JsonValues::stringValue decides what each key yields.
 */
#include "appointments/AdvisorHistoryModel.h"

#include "service/JsonValues.h"

#include <QJsonObject>

AdvisorHistoryModel AdvisorHistoryModel::initWithDictory(const QJsonValue &dictionary)
{
    AdvisorHistoryModel m;
    if (!dictionary.isObject())
        return m;
    const QJsonObject o = dictionary.toObject();
    // Keys are read in lowercase as sent, e.g. "shopid" fills shopId.
    auto text = [&o](const char *key) { return JsonValues::stringValue(o.value(QLatin1String(key))); };
    m.setId(text("id"));
    m.setShopId(text("shopid"));
    m.setCityname(text("cityname"));
    m.setName(text("name"));
    m.setAddress(text("address"));
    m.setStatus(text("status"));
    m.setType(text("type"));
    m.setRemarks(text("remarks"));
    m.setTime(text("time"));
    m.setNote(text("note"));
    return m;
}
