/*
 * Turns server pages into owned Company_Aryicle_Model entries for the paged list and exposes their
 * fields through item roles. Each entry's thumbnail arrival becomes a change of the row that entry
 * holds at that moment. readPage builds the page, recordData answers the view role by role, and
 * keepPicture hands the list's keep or release request on to the entry.
 */
#include "content/CompanyArticleListModel.h"

#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

CompanyArticleListModel::CompanyArticleListModel(QObject *parent)
    : PagedList(0, kPageSize, kPageSize, parent)
{
}

Company_Aryicle_Model *CompanyArticleListModel::entryAt(int row) const
{
    const auto *entry = at(row);
    // A row that has no slot gives null instead of being dereferenced.
    return entry ? entry->get() : nullptr;
}

int CompanyArticleListModel::rowOf(const Company_Aryicle_Model *entry) const
{
    // A linear search that compares addresses. An entry with the same content but a different
    // object is not found, and the result is -1.
    for (int row = 0; row < count(); ++row)
        if (entries()[size_t(row)].get() == entry)
            return row;
    return -1;
}

std::optional<CompanyArticleListModel::Page> CompanyArticleListModel::readPage(const QJsonValue &root, Load)
{
    // A root without entries gives no page at all. This differs from a root whose elements all
    // fail to parse, which gives an empty page.
    if (!JsonValues::hasEntries(root))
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
            // shown is only compared here and never dereferenced, so an entry that has left the
            // list simply yields -1 and emits nothing.
            const int row = rowOf(shown);
            if (row >= 0)
                emit rowChanged(row);
        });
        page.push_back(std::move(entry));
    }
    return page;
}

QHash<int, QByteArray> CompanyArticleListModel::roleNames() const
{
    return {
        {IdRole, "articleId"},
        {TitleRole, "title"},
        {SummaryRole, "summary"},
        {ViewsRole, "views"},
        {LastUpdateDateRole, "lastUpdateDate"},
        {ImageUrlRole, "imageUrl"},
        {ImageRole, "image"},
    };
}

QVariant CompanyArticleListModel::recordData(const std::unique_ptr<Company_Aryicle_Model> &record, int role) const
{
    const Company_Aryicle_Model &entry = *record;
    switch (role) {
    // DisplayRole and TitleRole give the same title.
    case Qt::DisplayRole: return entry.title();
    case IdRole: return entry.Id();
    case TitleRole: return entry.title();
    case SummaryRole: return entry.summary();
    case ViewsRole: return entry.views();
    case LastUpdateDateRole: return entry.last_update_date();
    case ImageUrlRole: return entry.image_url();
    case ImageRole: return entry.image();
    default: return QVariant();
    }
}

void CompanyArticleListModel::keepPicture(int row, bool kept)
{
    // A row without an entry is ignored.
    if (Company_Aryicle_Model *entry = entryAt(row))
        entry->keepImage(kept);
}
