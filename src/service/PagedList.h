#pragma once

#include "service/PagedListModel.h"

#include <iterator>
#include <vector>

// A paged list of records of one kind: a first page (or a refresh) replaces
// the entries, a further page is appended. Subclasses read one answer into
// the records of its page and give a record's roles (recordData, roleNames).
template <typename Record>
class PagedList : public PagedListModel
{
public:
    using Page = std::vector<Record>;

    int count() const override { return int(m_entries.size()); }
    const Page &entries() const { return m_entries; }
    const Record *at(int row) const { return row >= 0 && row < count() ? &m_entries[size_t(row)] : nullptr; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return QVariant();
        return recordData(m_entries[size_t(index.row())], role);
    }

protected:
    using PagedListModel::PagedListModel;

    // The records of an answer, in server order; nullopt when the body is no
    // answer of this list.
    virtual std::optional<Page> readPage(const QJsonValue &root, Load load) = 0;
    // A record's value for a role (Qt::DisplayRole: the row's main text);
    // an invalid value for a role it does not have.
    virtual QVariant recordData(const Record &record, int role) const = 0;

private:
    std::optional<int> readAnswer(const QJsonValue &root, Load load) final
    {
        std::optional<Page> page = readPage(root, load);
        if (!page)
            return std::nullopt;
        m_read = std::move(*page);
        return int(m_read.size());
    }

    void mergePage(Load load) final
    {
        Page page = std::move(m_read);
        m_read.clear();
        const int records = int(page.size());
        if (load == Load::Refresh) {
            beginResetModel();
            m_entries = std::move(page);
            endResetModel();
        } else if (records > 0) {
            beginInsertRows(QModelIndex(), count(), count() + records - 1);
            m_entries.insert(m_entries.end(), std::make_move_iterator(page.begin()),
                             std::make_move_iterator(page.end()));
            endInsertRows();
        }
    }

    Page m_entries;
    // The records of the answer being merged.
    Page m_read;
};
