// The paged list model as an item model, and the list part the paged list
// screens share, over a loopback stub: pages of words ("value" is the page's
// array of texts), checked by QAbstractItemModelTester while they load,
// refresh, append and fail.
#include "support/JsonReply.h"
#include "support/WaitTimes.h"
#include "support/StubServer.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "service/HttpRequest.h"
#include "service/PagedList.h"
#include "service/PagedListView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

constexpr int kRowHeight = 40;

// Words a page by page number from 1; a row's picture is only a mark of
// whether the row keeps it.
class WordList : public PagedList<QString>
{
public:
    explicit WordList(const StubServer &stub)
        : PagedList(1, 1, 3, nullptr)
    {
        setPageUrl([&stub](int page, Load) { return stub.url(QStringLiteral("/words?page=%1").arg(page)); });
    }

    QSet<int> released;

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load) override
    {
        if (!root.isObject())
            return std::nullopt;
        Page page;
        for (const QJsonValue &word : root.toObject().value(QLatin1String("value")).toArray())
            page.push_back(word.toString());
        return page;
    }
    QVariant recordData(const QString &record, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(record) : QVariant();
    }
    void keepPicture(int row, bool kept) override
    {
        if (kept)
            released.remove(row);
        else
            released.insert(row);
    }
};

QByteArray words(const QString &prefix, int first, int count)
{
    QJsonArray list;
    for (int n = first; n < first + count; ++n)
        list.append(prefix + QString::number(n));
    return QJsonDocument(QJsonObject{{QStringLiteral("value"), list}}).toJson(QJsonDocument::Compact);
}

void routePage(StubServer &stub, int page, const QByteArray &body, int delayMs = 0, int status = 200)
{
    stub.route(QStringLiteral("/words"), QStringLiteral("page=%1").arg(page), JsonReply::make(body, delayMs, status));
}

QStringList rows(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row, 0)).toString();
    return out;
}

} // namespace

class TestPagedListModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<StubServer> m_stub;
    std::unique_ptr<WordList> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    int requestsFor(int page) const
    {
        int n = 0;
        for (const StubServer::Request &r : m_stub->requests())
            n += r.target.contains("page=" + QByteArray::number(page)) ? 1 : 0;
        return n;
    }

    bool loadEnds()
    {
        QSignalSpy ended(m_model.get(), &PagedListModel::loadEnded);
        return ended.wait(kWaitMs);
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_stub = std::make_unique<StubServer>();
        m_model = std::make_unique<WordList>(*m_stub);
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        m_tester.reset();
        m_model.reset();
        m_stub.reset();
        m_home.reset();
    }

    // A refresh is a reset, a further page inserts its rows at the end, an
    // empty page ends the paging. The tester, like any view, fetches more as
    // soon as rows come and canFetchMore says so: each page is asked for
    // once, in order, and never while another load runs.
    void pagesAsRows()
    {
        routePage(*m_stub, 1, words(QStringLiteral("a"), 1, 3));
        routePage(*m_stub, 2, words(QStringLiteral("a"), 4, 3));
        routePage(*m_stub, 3, words(QStringLiteral("a"), 0, 0));
        QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy loading(m_model.get(), &PagedListModel::loadingChanged);
        QSignalSpy atEnd(m_model.get(), &PagedListModel::atEndChanged);

        // Nothing to fetch before a first page came.
        QVERIFY(m_model->atEnd());
        QVERIFY(!m_model->canFetchMore(QModelIndex()));
        QCOMPARE(m_model->property("loading").toBool(), false);

        m_model->refresh();
        QVERIFY(m_model->property("loading").toBool());
        QCOMPARE(loading.size(), 1);
        QCOMPARE(loading.first().first().toBool(), true);
        QVERIFY(!m_model->canFetchMore(QModelIndex()));
        // A fetch while the first page is on its way asks for nothing.
        m_model->fetchMore(QModelIndex());
        QCOMPARE(m_model->requestedPage(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(m_model->atEnd() && !m_model->isLoading(), kWaitMs);
        QCOMPARE(rows(*m_model), (QStringList{"a1", "a2", "a3", "a4", "a5", "a6"}));
        QCOMPARE(requestsFor(1), 1);
        QCOMPARE(requestsFor(2), 1);
        QCOMPARE(requestsFor(3), 1);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 3);
        QCOMPARE(inserted.first().at(2).toInt(), 5);
        QCOMPARE(m_model->currentPage(), 3);
        // Loading from the first request to the end of the last.
        QCOMPARE(loading.size(), 2);
        QCOMPARE(loading.last().first().toBool(), false);
        QCOMPARE(atEnd.size(), 2);
        QCOMPARE(atEnd.first().first().toBool(), false);
        QCOMPARE(atEnd.last().first().toBool(), true);
        QVERIFY(m_model->property("atEnd").toBool());

        // At the end nothing more is fetched.
        QVERIFY(!m_model->canFetchMore(QModelIndex()));
        const int asked = m_stub->requests().size();
        m_model->fetchMore(QModelIndex());
        QVERIFY(!m_model->isLoading());
        QCOMPARE(m_stub->requests().size(), asked);

        // A refresh replaces the rows (one reset) and offers more again.
        routePage(*m_stub, 1, words(QStringLiteral("b"), 1, 2));
        routePage(*m_stub, 2, words(QStringLiteral("b"), 0, 0));
        m_model->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(requestsFor(2) == 2 && !m_model->isLoading(), kWaitMs);
        QCOMPARE(rows(*m_model), (QStringList{"b1", "b2"}));
        QCOMPARE(resets.size(), 2);
        QCOMPARE(atEnd.size(), 4);
        QCOMPARE(atEnd.at(2).first().toBool(), false);
        // A list has no children to fetch.
        QVERIFY(!m_model->canFetchMore(m_model->index(0, 0)));
    }

    // A failed, unreadable or abandoned load changes no row and no page; the
    // next page can be fetched again afterwards.
    void loadsThatBringNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("abandoned");
        QTest::addColumn<int>("failures");
        QTest::newRow("HTTP 500") << 500 << QByteArray("{}") << false << 1;
        QTest::newRow("no JSON") << 200 << QByteArray("<html>") << false << 0;
        QTest::newRow("abandoned") << 200 << words(QStringLiteral("x"), 1, 3) << true << 0;
    }
    void loadsThatBringNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, abandoned);
        QFETCH(int, failures);
        routePage(*m_stub, 1, words(QStringLiteral("a"), 1, 3));
        routePage(*m_stub, 2, body, abandoned ? 5000 : 0, status);
        m_model->refresh();
        QVERIFY(loadEnds());
        QSignalSpy failed(m_model.get(), &PagedListModel::loadFailed);
        QSignalSpy loading(m_model.get(), &PagedListModel::loadingChanged);
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::rowsInserted);

        // The tester fetched the second page as the first came.
        QCOMPARE(m_model->requestedPage(), 2);
        QVERIFY(m_model->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(requestsFor(2), 1, kWaitMs);
        if (abandoned)
            m_model->abandon();
        else
            QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), kWaitMs);
        QCOMPARE(failed.size(), failures);
        QCOMPARE(loading.size(), 1);
        QCOMPARE(loading.last().first().toBool(), false);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(rows(*m_model), (QStringList{"a1", "a2", "a3"}));
        QCOMPARE(m_model->currentPage(), 1);
        QCOMPARE(requestsFor(2), 1);
        // The page can be fetched again.
        QVERIFY(m_model->canFetchMore(QModelIndex()));
    }

    // A row whose content changed (its picture arrived) is that row's dataChanged.
    void rowChangeIsDataChanged()
    {
        routePage(*m_stub, 1, words(QStringLiteral("a"), 1, 3));
        m_model->refresh();
        QVERIFY(loadEnds());
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        emit m_model->rowChanged(1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), m_model->index(1, 0));
        QCOMPARE(changed.first().at(1).toModelIndex(), m_model->index(1, 0));
    }
};

// The list part of the paged list screens: its gestures load through the
// model, it outlives no answer, and rows far off screen give up their
// pictures.
class TestPagedListView : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<StubServer> m_stub;
    std::unique_ptr<QWidget> m_area;
    std::unique_ptr<PagedListView> m_list;
    WordList *m_model = nullptr;
    int m_afterReload = 0;
    int m_failures = 0;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_stub = std::make_unique<StubServer>();
        m_area = std::make_unique<QWidget>();
        m_area->resize(320, 460);
        m_list = std::make_unique<PagedListView>(m_area.get());
        m_model = new WordList(*m_stub);
        m_list->setModel(m_model);
        m_list->table()->setDataSource({
            [this] { return m_model->count(); },
            [](int) { return kRowHeight; },
            [this](int row, QWidget *reusable) -> QWidget * {
                auto *cell = qobject_cast<QLabel *>(reusable);
                if (!cell)
                    cell = new QLabel;
                cell->setText(m_model->data(m_model->index(row, 0)).toString());
                return cell;
            },
        });
        m_list->pull()->setLoadMoreEnabled(true);
        m_list->setEmptyView(new QLabel(QStringLiteral("empty"), m_area.get()));
        m_list->setAfterReload([this] { ++m_afterReload; });
        m_list->setFailureReport([this](HttpRequest *) { ++m_failures; });
        m_list->setGeometry(QRect(0, 0, 320, 460));
        m_area->show();
        m_afterReload = 0;
        m_failures = 0;
    }
    void cleanup()
    {
        m_list.reset();
        m_area.reset();
        m_stub.reset();
        m_home.reset();
    }

    // Pulling down asks for the first page, pulling up past the end for the
    // next; the header springs back when the answer is in and the
    // placeholder shows exactly while the list is empty.
    void pullsDownAndUp()
    {
        routePage(*m_stub, 1, words(QStringLiteral("a"), 1, 15));
        routePage(*m_stub, 2, words(QStringLiteral("a"), 16, 15));
        routePage(*m_stub, 3, words(QStringLiteral("a"), 0, 0), 0, 500);
        m_model->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(m_model->count(), 15, kWaitMs);
        QVERIFY(!m_list->emptyView()->isVisible());
        QVERIFY(!m_list->isPull());
        QCOMPARE(m_afterReload, 1);

        // Past the end: the next page, appended.
        m_list->table()->setContentOffsetY(m_list->table()->maxOffsetY());
        Touch::pull(m_list->table(), -(PullRefreshController::kThreshold + 1), 200);
        QVERIFY(m_list->isPull());
        QVERIFY(m_list->pull()->isLoading());
        QCOMPARE(m_model->requestedPage(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_model->count(), 30, kWaitMs);
        QVERIFY(!m_list->isPull());
        QCOMPARE(m_list->table()->numberOfRows(), 30);
        QTRY_VERIFY_WITH_TIMEOUT(!m_list->pull()->isReturning(), kWaitMs);

        // A failed page is reported through the screen's report, and the
        // pull ends.
        m_list->table()->setContentOffsetY(m_list->table()->maxOffsetY());
        Touch::pull(m_list->table(), -(PullRefreshController::kThreshold + 1), 200);
        QVERIFY(m_list->isPull());
        QTRY_COMPARE_WITH_TIMEOUT(m_failures, 1, kWaitMs);
        QVERIFY(!m_list->isPull());
        QCOMPARE(m_model->count(), 30);
        QTRY_VERIFY_WITH_TIMEOUT(!m_list->pull()->isReturning(), kWaitMs);

        // Pulled down past the top: the first page again, replacing the rows;
        // an empty one shows the placeholder.
        routePage(*m_stub, 1, words(QStringLiteral("a"), 0, 0));
        m_list->table()->setContentOffsetY(0);
        Touch::pull(m_list->table(), PullRefreshController::kThreshold + 1, 200);
        QVERIFY(m_list->isPull());
        QCOMPARE(m_model->requestedPage(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_model->count(), 0, kWaitMs);
        QVERIFY(!m_list->isPull());
        QVERIFY(m_list->emptyView()->isVisible());
    }

    // Destroyed while a page loads: its model, gestures, table and
    // placeholder go with it, the load is cancelled and no answer reaches
    // the screen's work.
    void destroyedWhileLoading_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("page on its way") << 200;
        QTest::newRow("failure on its way") << 500;
    }
    void destroyedWhileLoading()
    {
        QFETCH(int, status);
        routePage(*m_stub, 1, words(QStringLiteral("a"), 1, 3), 300, status);
        m_model->refresh();
        QPointer<HttpRequest> request = m_model->request();
        QVERIFY(request);
        QPointer<PagedListModel> model = m_model;
        QPointer<ScrollTableView> table = m_list->table();
        QPointer<QWidget> empty = m_list->emptyView();
        QPointer<PullRefreshController> pull = m_list->pull();
        m_list.reset();
        QVERIFY(!model && !table && !empty && !pull);
        QVERIFY(!request || request->isCancelled());
        QTest::qWait(500);
        QCOMPARE(m_afterReload, 0);
        QCOMPARE(m_failures, 0);
    }

    // Rows more than kPictureRowsKept rows off the screen give up their
    // pictures, and take them back when they come near again.
    void farRowsReleasePictures()
    {
        routePage(*m_stub, 1, words(QStringLiteral("a"), 1, 200));
        m_model->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(m_model->count(), 200, kWaitMs);
        const int shownRows = 460 / kRowHeight + 1;
        // At the top: the rows on screen and the next kPictureRowsKept keep theirs.
        QVERIFY(!m_model->released.contains(0));
        QVERIFY(!m_model->released.contains(shownRows - 1 + PagedListView::kPictureRowsKept));
        QVERIFY(m_model->released.contains(shownRows + 1 + PagedListView::kPictureRowsKept));
        QVERIFY(m_model->released.contains(199));

        m_list->table()->setContentOffsetY(m_list->table()->maxOffsetY());
        QVERIFY(m_model->released.contains(0));
        QVERIFY(!m_model->released.contains(199));
        QVERIFY(!m_model->released.contains(200 - shownRows - PagedListView::kPictureRowsKept + 1));

        m_list->table()->setContentOffsetY(0);
        QVERIFY(!m_model->released.contains(0));
        QVERIFY(m_model->released.contains(199));
    }
};

LUMENAR_TEST(TestPagedListModel)
LUMENAR_TEST(TestPagedListView)
#include "tst_pagedlistmodel.moc"
