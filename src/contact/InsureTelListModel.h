#pragma once

#include "service/PagedList.h"

#include <QJsonValue>

// The insurance companies' service numbers the enterprise publishes: the
// elements of "value" as sent ({"unit", "telephone"}), no records made. A
// "value" that is not an array gives an empty list; a body that does not
// parse, or an empty object, changes nothing.
class InsureTelListModel : public PagedList<QJsonValue>
{
public:
    // Qt::DisplayRole is the row's main text.
    enum Role {
        UnitRole = Qt::UserRole + 1,
        TelephoneRole,
    };

    QHash<int, QByteArray> roleNames() const override;

    explicit InsureTelListModel(QObject *parent = nullptr);

    // "%@" of the entry's key: texts and numbers as written, else empty.
    static QString text(const QJsonValue &entry, const char *key);

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
    QVariant recordData(const QJsonValue &record, int role) const override;
};
