#pragma once

#include "service/RequestSlot.h"

#include <QAbstractListModel>
#include <QJsonValue>
#include <QUrl>
#include <functional>
#include <optional>

// A network list loaded page by page: owns its one request, reads each answer
// into records (PagedList<Record> keeps them) and merges the pages. Its
// bookkeeping moves only when an answer arrives: a failed, unreadable or
// abandoned load leaves the entries and the page counter as they were, and a
// refresh replaces the entries when its answer comes, not before.
//
// As an item model it has one row per entry: a refresh that replaces the
// entries is a reset, a further page inserts its rows at the end, a row whose
// content changed (its picture arrived) reports dataChanged. fetchMore asks
// for the next page, which canFetchMore offers while there are more pages and
// no load runs.
class PagedListModel : public QAbstractListModel
{
    Q_OBJECT
    // A load runs.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    // No further page is offered (before the first page came, too).
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY atEndChanged)
public:
    // The values match the pull types of the list screens.
    enum class Load {
        None = 0,
        Refresh = -1,
        More = 1
    };
    Q_ENUM(Load)

    // When a first page (or a refresh) offers more pages.
    enum class MoreAfterRefresh {
        Always,   // until a later page comes back empty
        WhenFull, // only when it held a whole page of records
    };

    // The address of a page; Load tells a refresh from a further page where
    // the two are asked for differently.
    using PageUrl = std::function<QUrl(int page, Load load)>;

    ~PagedListModel() override;

    void setPageUrl(PageUrl pageUrl) { m_pageUrl = std::move(pageUrl); }
    void setMoreAfterRefresh(MoreAfterRefresh rule) { m_moreAfterRefresh = rule; }
    // A page holding fewer than pageSize() records (first or later) ends the paging.
    void setEndsOnShortPage(bool ends) { m_endsOnShortPage = ends; }

    int firstPage() const { return m_firstPage; }
    int pageStep() const { return m_pageStep; }
    int pageSize() const { return m_pageSize; }
    // The page of the entries shown (the first page until one arrived).
    int currentPage() const { return m_currentPage; }
    // The page being loaded, else currentPage().
    int requestedPage() const { return m_loading == Load::None ? m_currentPage : m_loadingPage; }
    bool hasMore() const { return m_hasMore; }
    bool atEnd() const { return !m_hasMore; }
    void setHasMore(bool hasMore);
    Load loading() const { return m_loading; }
    bool isLoading() const { return m_loading != Load::None; }
    // The latest load ended in a failure (cleared by the next page).
    bool lastLoadFailed() const { return m_lastLoadFailed; }
    // An answer (readable or not) or a failure came back since the model was
    // made; abandoned loads do not count.
    bool hasAnswered() const { return m_hasAnswered; }
    HttpRequest *request() const { return m_request.get(); }
    virtual int count() const = 0;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Rows far off screen give up their decoded pictures and take them back
    // when they come near again: the pictures of rows first..last are kept,
    // the others released. Their rows keep their layout meanwhile.
    void keepPicturesOf(int first, int last);

    // The first page again (cancels a load in progress).
    void refresh();
    // The first page asked for at another address (a child category's first
    // page starts at offset 1); it is still the first page when it arrives.
    void refreshFrom(const QUrl &url);
    // The page after currentPage() (cancels a load in progress).
    void loadMore();
    // Cancels the load in progress; nothing changes but the loading state.
    void abandon();

    // Reads a canned answer as if the load had brought it (parsing and
    // merging without the network).
    void receive(Load load, const QJsonValue &root);

    void RequestDiFinish(HttpRequest *request);
    void RequestDidFail(HttpRequest *request);

Q_SIGNALS:
    // The entries were replaced or a page was appended.
    void entriesChanged();
    // One row's content changed (e.g. its thumbnail arrived).
    void rowChanged(int row);
    void loadFailed(PagedListModel::Load load, HttpRequest *request);
    // A load ended: arrived, unreadable, failed or abandoned.
    void loadEnded(PagedListModel::Load load);
    void hasMoreChanged(bool hasMore);
    void loadingChanged(bool loading);
    void atEndChanged(bool atEnd);

protected:
    PagedListModel(int firstPage, int pageStep, int pageSize, QObject *parent);

    // Reads the records of an answer and holds them for mergePage(); the
    // number of records the page held, nullopt when the body is no answer of
    // this list (nothing changes).
    virtual std::optional<int> readAnswer(const QJsonValue &root, Load load) = 0;
    // Merges the records read last into the rows. The page bookkeeping is
    // already up to date, so a view fetching more from inside the row
    // signals asks for the right page.
    virtual void mergePage(Load load) = 0;
    // Releases (kept false) or takes back the decoded picture of a row;
    // rows without pictures ignore it.
    virtual void keepPicture(int row, bool kept);

private:
    void start(Load load, int page, const QUrl &url);
    void arrived(Load load, int page, const QJsonValue &root);
    Load endLoad();
    // Tells the listeners when loading() changed since they last heard.
    void notifyLoading();

    RequestSlot m_request;
    PageUrl m_pageUrl;
    MoreAfterRefresh m_moreAfterRefresh = MoreAfterRefresh::Always;
    bool m_endsOnShortPage = false;
    const int m_firstPage;
    const int m_pageStep;
    const int m_pageSize;
    int m_currentPage;
    int m_loadingPage = 0;
    Load m_loading = Load::None;
    bool m_hasMore = false;
    bool m_hasAnswered = false;
    bool m_lastLoadFailed = false;
    bool m_notifiedLoading = false;
};
