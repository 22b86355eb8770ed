#include "content/CompanyArticleListModel.h"

#include "util/CommUtils.h"

#include <QJsonArray>
#include <QJsonObject>

CompanyArticleListModel::CompanyArticleListModel(QObject *parent)
    : PagedList(0, kPageSize, kPageSize, parent)
{
}

Company_Aryicle_Model *CompanyArticleListModel::entryAt(int row) const
{
    const auto *entry = at(row);
    return entry ? entry->get() : nullptr;
}

int CompanyArticleListModel::rowOf(const Company_Aryicle_Model *entry) const
{
    for (int row = 0; row < count(); ++row)
        if (entries()[size_t(row)].get() == entry)
            return row;
    return -1;
}

std::optional<CompanyArticleListModel::Page> CompanyArticleListModel::readPage(const QJsonValue &root, Load)
{
    if (!CommUtils::hasEntries(root))
        return std::nullopt;
    const QJsonArray elements =
        root.toObject().value(QLatin1String("value")).toObject().value(QLatin1String("articlelist")).toArray();
    Page page;
    for (const QJsonValue &element : elements) {
        std::unique_ptr<Company_Aryicle_Model> entry = Company_Aryicle_Model::initWithDictionary(element);
        if (!entry)
            continue;
        // Rows are looked up when the thumbnail comes: pages merged or
        // replaced meanwhile move them.
        connect(entry.get(), &Company_Aryicle_Model::imageChanged, this, [this, shown = entry.get()] {
            const int row = rowOf(shown);
            if (row >= 0)
                emit rowChanged(row);
        });
        page.push_back(std::move(entry));
    }
    return page;
}
