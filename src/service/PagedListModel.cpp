/*
 * Drives the page loading. refresh and loadMore build the page's address through m_pageUrl; start
 * records which load runs and issues the one request. Its finish or fail callback ends the load,
 * and arrived reads the answer through readAnswer. arrived updates the page counter and "has more"
 * before mergePage, then emits entriesChanged and loadEnded. loadingChanged goes out only when
 * isLoading differs from the value last sent.
 */
#include "service/PagedListModel.h"

#include "service/ResponseEnvelope.h"

PagedListModel::PagedListModel(int firstPage, int pageStep, int pageSize, QObject *parent)
    : QAbstractListModel(parent),
      m_firstPage(firstPage),
      m_pageStep(pageStep),
      m_pageSize(pageSize),
      m_currentPage(firstPage)
{
    // Subclasses emit rowChanged; this turns it into a one-row dataChanged so attached views
    // redraw that row.
    connect(this, &PagedListModel::rowChanged, this, [this](int row) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
    });
}

PagedListModel::~PagedListModel()
{
    m_request.cancel();
}

void PagedListModel::setHasMore(bool hasMore)
{
    // An unchanged value sends nothing; atEndChanged always carries the opposite of
    // hasMoreChanged.
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    emit hasMoreChanged(hasMore);
    emit atEndChanged(!hasMore);
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

bool PagedListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_hasMore && !isLoading();
}

void PagedListModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        loadMore();
}

void PagedListModel::keepPicturesOf(int first, int last)
{
    // For example, first=3 and last=5 over 10 rows keeps rows 3 to 5 and releases rows 0 to 2 and
    // 6 to 9; every row is told on each call.
    for (int row = 0; row < count(); ++row)
        keepPicture(row, row >= first && row <= last);
}

void PagedListModel::keepPicture(int, bool) { }

void PagedListModel::notifyLoading()
{
    if (m_notifiedLoading == isLoading())
        return;
    m_notifiedLoading = isLoading();
    emit loadingChanged(m_notifiedLoading);
}

void PagedListModel::refresh()
{
    // Without a page address nothing starts and the loading state does not change.
    if (m_pageUrl)
        refreshFrom(m_pageUrl(m_firstPage, Load::Refresh));
}

void PagedListModel::refreshFrom(const QUrl &url)
{
    start(Load::Refresh, m_firstPage, url);
}

void PagedListModel::loadMore()
{
    // For example, firstPage 1, step 1 and currentPage 3 ask for page 4; m_currentPage moves only
    // when that answer arrives.
    const int page = m_currentPage + m_pageStep;
    if (m_pageUrl)
        start(Load::More, page, m_pageUrl(page, Load::More));
}

void PagedListModel::start(Load load, int page, const QUrl &url)
{
    m_loading = load;
    m_loadingPage = page;
    // Told before the request goes: one that fails at once ends the load inside issue().
    notifyLoading();
    m_request.issue(this, url, &PagedListModel::RequestDiFinish, &PagedListModel::RequestDidFail);
}

PagedListModel::Load PagedListModel::endLoad()
{
    const Load load = m_loading;
    m_loading = Load::None;
    return load;
}

void PagedListModel::abandon()
{
    m_request.cancel();
    // With no load running, only the cancel happens and no signals go.
    if (!isLoading())
        return;
    const Load load = endLoad();
    notifyLoading();
    emit loadEnded(load);
}

void PagedListModel::RequestDiFinish(HttpRequest *request)
{
    const int page = m_loadingPage;
    // Loading is cleared before arrived so its notifyLoading reports the end.
    const Load load = endLoad();
    // Done with it: its body is no longer held once read.
    const QJsonValue root = ResponseEnvelope::parse(*request);
    m_request.cancel();
    arrived(load, page, root);
}

void PagedListModel::RequestDidFail(HttpRequest *request)
{
    const Load load = endLoad();
    // A failure counts as an answer; the entries, page counter and hasMore stay as they were.
    m_hasAnswered = true;
    m_lastLoadFailed = true;
    notifyLoading();
    emit loadFailed(load, request);
    emit loadEnded(load);
}

void PagedListModel::receive(Load load, const QJsonValue &root)
{
    m_request.cancel();
    endLoad();
    // A canned answer takes the page a real load would have: the first page for a refresh,
    // otherwise currentPage + pageStep (2 + 1 gives 3).
    arrived(load, load == Load::Refresh ? m_firstPage : m_currentPage + m_pageStep, root);
}

void PagedListModel::arrived(Load load, int page, const QJsonValue &root)
{
    m_hasAnswered = true;
    const std::optional<int> records = readAnswer(root, load);
    // An unreadable answer still counts as answered but leaves lastLoadFailed, the page and
    // hasMore untouched.
    if (records) {
        m_lastLoadFailed = false;
        if (load == Load::Refresh) {
            m_currentPage = m_firstPage;
            // With WhenFull and pageSize 20, 20 records offer more, while 12 leave hasMore as it
            // was.
            if (m_moreAfterRefresh == MoreAfterRefresh::Always || *records == m_pageSize)
                setHasMore(true);
        } else {
            // The page was answered, even when empty; an empty one ends the paging.
            m_currentPage = page;
            if (*records == 0)
                setHasMore(false);
        }
        // This runs after the rules above and overrides them: Always with 12 of 20 records sets
        // hasMore true, then false.
        if (m_endsOnShortPage && *records < m_pageSize)
            setHasMore(false);
        mergePage(load);
        emit entriesChanged();
    }
    notifyLoading();
    emit loadEnded(load);
}
