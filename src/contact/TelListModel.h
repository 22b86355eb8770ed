#pragma once

#include "contact/TelCompanyModel.h"
#include "service/PagedList.h"

// The stores of one city with their numbers, in the order the service sent
// them, as one page. Every answer replaces the list ("value" that is not an
// array leaves it empty); a body that does not parse, or an empty object,
// changes nothing.
class TelListModel : public PagedList<TelCompanyModel>
{
public:
    // Qt::DisplayRole is the row's main text.
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        TelephonesRole,
    };

    QHash<int, QByteArray> roleNames() const override;

    explicit TelListModel(QObject *parent = nullptr);

    // Empties the list (a new city's stores are on their way).
    void clear();

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
    QVariant recordData(const TelCompanyModel &record, int role) const override;
};
