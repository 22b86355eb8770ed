#include "contact/InsureTelListModel.h"

#include "service/ResponseEnvelope.h"
#include "util/CommUtils.h"

#include <QJsonArray>
#include <QJsonObject>

InsureTelListModel::InsureTelListModel(QObject *parent)
    : PagedList(1, 1, 0, parent)
{
}

QString InsureTelListModel::text(const QJsonValue &entry, const char *key)
{
    const QString value = CommUtils::stringValue(entry.toObject().value(QLatin1String(key)));
    return value.isNull() ? QString(QLatin1String("")) : value;
}

std::optional<InsureTelListModel::Page> InsureTelListModel::readPage(const QJsonValue &root, Load)
{
    const ResponseEnvelope envelope(root);
    if (!envelope.isValid())
        return std::nullopt;
    const QJsonArray value = envelope.value().toArray();
    return Page(value.begin(), value.end());
}
