#pragma once

#include "service/PagedListModel.h"

#include <iterator>
#include <vector>

// A paged list of records of one kind: a first page (or a refresh) replaces
// the entries, a further page is appended. Subclasses read one answer into
// the records of its page.
template <typename Record>
class PagedList : public PagedListModel
{
public:
    using Page = std::vector<Record>;

    int count() const override { return int(m_entries.size()); }
    const Page &entries() const { return m_entries; }
    const Record *at(int row) const { return row >= 0 && row < count() ? &m_entries[size_t(row)] : nullptr; }

protected:
    using PagedListModel::PagedListModel;

    // The records of an answer, in server order; nullopt when the body is no
    // answer of this list.
    virtual std::optional<Page> readPage(const QJsonValue &root, Load load) = 0;

private:
    std::optional<int> mergePage(const QJsonValue &root, Load load) final
    {
        std::optional<Page> page = readPage(root, load);
        if (!page)
            return std::nullopt;
        const int records = int(page->size());
        if (load == Load::Refresh)
            m_entries = std::move(*page);
        else
            m_entries.insert(m_entries.end(), std::make_move_iterator(page->begin()),
                             std::make_move_iterator(page->end()));
        return records;
    }

    Page m_entries;
};
