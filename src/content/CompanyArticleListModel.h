#pragma once

#include "content/Company_Aryicle_Model.h"
#include "service/PagedList.h"

#include <memory>

// The entries of an article list, ten a page by list offset (0, 10, 20, ...),
// read from "value" -> "articlelist". A thumbnail arriving changes its row.
class CompanyArticleListModel : public PagedList<std::unique_ptr<Company_Aryicle_Model>>
{
public:
    // Qt::DisplayRole is the row's main text.
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        SummaryRole,
        ViewsRole,
        LastUpdateDateRole,
        ImageUrlRole,
        ImageRole,
    };

    QHash<int, QByteArray> roleNames() const override;

    static constexpr int kPageSize = 10;

    explicit CompanyArticleListModel(QObject *parent = nullptr);

    Company_Aryicle_Model *entryAt(int row) const;
    // The row of an entry of this list; -1 when it is none of them.
    int rowOf(const Company_Aryicle_Model *entry) const;

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
    QVariant recordData(const std::unique_ptr<Company_Aryicle_Model> &record, int role) const override;
    void keepPicture(int row, bool kept) override;
};
