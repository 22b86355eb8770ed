// A list re-opened over the response cache, counted on the wire: a page and
// thumbnails stored fresh come back without a byte sent; stale ones are asked
// for with their validators, answered 304 and shown from the store, their
// bodies never sent again.
#include "support/EnvelopeText.h"
#include "support/WaitTimes.h"
#include "support/StubServer.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "content/CompanyArticleListModel.h"
#include "content/Company_Article_ViewController.h"
#include "content/Company_Aryicle_Model.h"
#include "platform/Defaults.h"
#include "service/HttpRequest.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {

// Ten entries, each with its own thumbnail URL differing only in the query n. The single kThumb
// route answers all ten, while each URL is a separate response.
constexpr int kEntries = 10;
const QString kCacheApi = QStringLiteral("/api.php");
const QString kThumb = QStringLiteral("/thumb.png");

// The same PNG bytes every time, so a stored body still matches what the stub would send.
QByteArray png()
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(QColor(0x1F, 0x4E, 0x8C));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What one opening of the list showed.
struct Shown
{
    // The ids in row order, and how many rows had a decoded thumbnail.
    QStringList ids;
    int thumbnails = 0;
};

} // namespace

class ListCacheTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<StubServer> m_stub;

    QByteArray page() const
    {
        // Builds an envelope with status 1 around ten entries whose image URLs point at the stub.
        // It needs m_stub, so it is called only after init().
        QJsonArray list;
        for (int n = 1; n <= kEntries; ++n)
            list.append(QJsonObject{
                {QStringLiteral("id"), QString::number(n)},
                {QStringLiteral("title"), QStringLiteral("文章%1").arg(n)},
                {QStringLiteral("summary"), QStringLiteral("第%1篇的摘要").arg(n)},
                {QStringLiteral("last_update_date"), QStringLiteral("1733900000")},
                {QStringLiteral("image_url"), m_stub->url(kThumb + QStringLiteral("?n=%1").arg(n)).toString()}});
        return EnvelopeText::make(1, QString(), QJsonObject{{QStringLiteral("articlelist"), list}});
    }

    // The page and the thumbnails, both with these headers and validators.
    void serve(const QList<StubServer::Header> &headers, const QByteArray &etag, const QByteArray &lastModified)
    {
        // The page and the thumbnails carry the same headers and validators. Calling serve again
        // replaces both routes.
        StubServer::Reply list{.body = page(), .headers = headers, .etag = etag, .lastModified = lastModified};
        list.header("Content-Type", "application/json; charset=utf-8");
        m_stub->route(kCacheApi, list);
        StubServer::Reply thumb{.body = png(), .headers = headers, .etag = etag, .lastModified = lastModified};
        thumb.header("Content-Type", "image/png");
        m_stub->route(kThumb, thumb);
    }

    // The run's first request goes without the cache, as the start-up one does.
    void beginRun()
    {
        m_stub->route(QStringLiteral("/warmup"), StubServer::Reply{.body = "ok"});
        HttpRequest warmup(m_stub->url(QStringLiteral("/warmup")));
        bool ended = false;
        // Either outcome ends the wait, so a failed warm-up cannot hold up the run until the
        // timeout. The warm-up counts as one request in openAndStore.
        connect(&warmup, &HttpRequest::finished, this, [&] { ended = true; });
        connect(&warmup, &HttpRequest::failed, this, [&] { ended = true; });
        warmup.startAsynchronous();
        QTRY_VERIFY_WITH_TIMEOUT(ended, kWaitMs);
    }

    // Opens the newest-articles list, waits for its page and every thumbnail,
    // and closes it again.
    void openList(Shown &shown)
    {
        auto list = std::make_unique<Company_Article_ViewController>(QStringLiteral("最新资讯"));
        list->resize(320, 460);
        list->show();
        CompanyArticleListModel *model = list->model();
        // Rows exist only once the page has answered and the load ended, so the thumbnail wait
        // comes after this.
        QTRY_VERIFY_WITH_TIMEOUT(model->hasAnswered() && !model->isLoading(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The lambda is called on each retry and succeeds only when every row has a
                // decoded image.
                for (int row = 0; row < model->count(); ++row)
                    if (model->entryAt(row)->image().isNull())
                        return false;
                return true;
            }(),
            kWaitMs);
        for (int row = 0; row < model->count(); ++row) {
            shown.ids << model->entryAt(row)->Id();
            shown.thumbnails += model->entryAt(row)->image().isNull() ? 0 : 1;
        }
    }

    // Stores the list (and its thumbnails) by opening it once; the counters
    // then start from zero.
    void openAndStore(Shown &first)
    {
        beginRun();
        openList(first);
        QCOMPARE(first.thumbnails, kEntries);
        // One warm-up, one page and ten thumbnails make 12 requests.
        QCOMPARE(m_stub->counters().requests, 1 + 1 + kEntries); // warm-up, page, thumbnails
        m_stub->resetCounters();
        // Both the counters and the request log are cleared, so the next opening is measured
        // alone.
        m_stub->clearRequests();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_stub = std::make_unique<StubServer>();
        QVERIFY(m_stub->isListening());
        // CONTENT_ORIGIN points the list's requests at the stub.
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), m_stub->url(QString()).toString());
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
    }

    void cleanup()
    {
        m_stub.reset();
        m_home.reset();
    }

    void freshListSendsNothing_data()
    {
        QTest::addColumn<QList<StubServer::Header>>("headers");
        // An Expires value one hour ahead, in HTTP date form.
        const QByteArray later = StubServer::httpDate(QDateTime::currentDateTimeUtc().addSecs(3600));
        QTest::newRow("max-age") << QList<StubServer::Header>{{"Cache-Control", "max-age=600"}};
        QTest::newRow("Expires ahead") << QList<StubServer::Header>{{"Expires", later}};
        // Under HTTP caching rules max-age wins over Expires, so the 1970 date does not make the
        // page stale.
        QTest::newRow("max-age beside an old Expires") << QList<StubServer::Header>{
            {"Cache-Control", "public, max-age=600"}, {"Expires", "Thu, 01 Jan 1970 00:00:00 GMT"}};
    }

    void freshListSendsNothing()
    {
        QFETCH(QList<StubServer::Header>, headers);
        serve(headers, "\"v1\"", QByteArray());
        Shown first;
        openAndStore(first);
        // If storing failed, the second opening would measure nothing meaningful, so the test
        // stops here.
        if (QTest::currentTestFailed())
            return;

        Shown again;
        openList(again);
        QCOMPARE(again.ids, first.ids);
        QCOMPARE(again.thumbnails, kEntries);
        QCOMPARE(m_stub->counters().connections, 0);
        QCOMPARE(m_stub->counters().bytesReceived, 0);
        QCOMPARE(m_stub->counters().bytesSent, 0);
    }

    void staleListIsRevalidated_data()
    {
        QTest::addColumn<QList<StubServer::Header>>("headers");
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<QByteArray>("condition");
        const QByteArray modified = "Sat, 01 Jan 2022 08:00:00 GMT";
        // Stale by max-age=0, by no freshness information at all, by no-cache or by a past
        // Expires. An ETag must be revalidated with If-None-Match, and a Last-Modified with
        // If-Modified-Since.
        QTest::newRow("max-age=0, ETag") << QList<StubServer::Header>{{"Cache-Control", "max-age=0"}}
                                         << QByteArray("\"v1\"") << QByteArray() << QByteArray("If-None-Match");
        QTest::newRow("nothing said, ETag")
            << QList<StubServer::Header>{} << QByteArray("\"v1\"") << QByteArray() << QByteArray("If-None-Match");
        QTest::newRow("no-cache, Last-Modified") << QList<StubServer::Header>{{"Cache-Control", "no-cache"}}
                                                 << QByteArray() << modified << QByteArray("If-Modified-Since");
        QTest::newRow("Expires past, Last-Modified")
            << QList<StubServer::Header>{{"Expires", "Thu, 01 Jan 1970 00:00:00 GMT"}} << QByteArray() << modified
            << QByteArray("If-Modified-Since");
    }

    void staleListIsRevalidated()
    {
        QFETCH(QList<StubServer::Header>, headers);
        QFETCH(QByteArray, etag);
        QFETCH(QByteArray, lastModified);
        QFETCH(QByteArray, condition);
        serve(headers, etag, lastModified);
        Shown first;
        openAndStore(first);
        if (QTest::currentTestFailed())
            return;

        Shown again;
        openList(again);
        QCOMPARE(again.ids, first.ids);
        QCOMPARE(again.thumbnails, kEntries);
        // Each of them asked once, conditionally, answered "not modified".
        QCOMPARE(m_stub->counters().requests, 1 + kEntries);
        QCOMPARE(m_stub->counters().notModified, 1 + kEntries);
        QCOMPARE(m_stub->counters().bodyBytesSent, 0);
        for (const StubServer::Request &request : m_stub->requests())
            QVERIFY2(request.hasHeader(condition), request.target.constData());
    }

    // A 304 that brings new freshness makes the stored page fresh again: the
    // next opening sends nothing.
    void revalidationRenewsFreshness()
    {
        // Stored already expired, so the second opening has to revalidate.
        serve({{"Expires", "Thu, 01 Jan 1970 00:00:00 GMT"}}, "\"v1\"", QByteArray());
        Shown first;
        openAndStore(first);
        if (QTest::currentTestFailed())
            return;

        // The 304 answers now carry max-age=600, which the cache must take up for the stored page
        // and thumbnails.
        serve({{"Cache-Control", "max-age=600"}}, "\"v1\"", QByteArray());
        Shown revalidated;
        openList(revalidated);
        QCOMPARE(m_stub->counters().notModified, 1 + kEntries);
        QCOMPARE(m_stub->counters().bodyBytesSent, 0);

        // Only the counters are reset, so the third opening is judged by connections and bytes
        // alone.
        m_stub->resetCounters();
        Shown third;
        openList(third);
        QCOMPARE(third.ids, first.ids);
        QCOMPARE(third.thumbnails, kEntries);
        QCOMPARE(m_stub->counters().connections, 0);
        QCOMPARE(m_stub->counters().bytesReceived, 0);
    }
};

LUMENAR_TEST(ListCacheTest)
#include "tst_listcache.moc"
