/*
 * Keeps each element of the response's "value" array as a raw QJsonValue in a single page. Roles
 * are read from it on demand through text().
 */
#include "contact/InsureTelListModel.h"

#include "service/ResponseEnvelope.h"
#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

InsureTelListModel::InsureTelListModel(QObject *parent)
    : PagedList(1, 1, 0, parent)
{
}

QString InsureTelListModel::text(const QJsonValue &entry, const char *key)
{
    const QString value = JsonValues::stringValue(entry.toObject().value(QLatin1String(key)));
    // A null result becomes an empty non-null QString, so views always get a string value.
    return value.isNull() ? QString(QLatin1String("")) : value;
}

std::optional<InsureTelListModel::Page> InsureTelListModel::readPage(const QJsonValue &root, Load)
{
    const ResponseEnvelope envelope(root);
    // Returning nullopt leaves the current entries in place. A "value" that is not an array
    // converts to an empty array and so gives an empty page.
    if (!envelope.isValid())
        return std::nullopt;
    const QJsonArray value = envelope.value().toArray();
    return Page(value.begin(), value.end());
}

QHash<int, QByteArray> InsureTelListModel::roleNames() const
{
    return {
        {UnitRole, "unit"},
        {TelephoneRole, "telephone"},
    };
}

QVariant InsureTelListModel::recordData(const QJsonValue &record, int role) const
{
    switch (role) {
    // DisplayRole and UnitRole return the same company text.
    case Qt::DisplayRole: return text(record, "unit");
    case UnitRole: return text(record, "unit");
    case TelephoneRole: return text(record, "telephone");
    default: return QVariant();
    }
}
