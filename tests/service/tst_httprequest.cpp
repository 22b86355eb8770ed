/*
 * Tests HttpRequest against a local StubServer: which HTTP statuses succeed, body decoding and
 * gzip, the shared disk cache, holding and releasing answers, time-outs, the network alert,
 * cancellation and delegate lifetime, RequestSlot, and masking of logged URLs and dictionaries.
 * init gives every test a fresh TestHome and StubServer, and cleanup lifts any answer hold,
 * destroys all requests, then the stub and the home. The start helper owns every request in
 * m_requests, and Receiver snapshots each callback into an Outcome the test compares. A run's
 * first request carries no cache, so cache tests call beginRun to spend it on a warm-up address
 * first. LogMaskTest checks LogMask directly on URL strings, QUrl values and JSON.
 */
#include "platform/AlertView.h"
#include "support/WaitTimes.h"
#include "platform/Defaults.h"
#include "service/HttpRequest.h"
#include "service/LogMask.h"
#include "service/NetURL.h"
#include "service/RequestSlot.h"
#include "service/ResponseCache.h"
#include "util/MD5.h"
#include "support/StubServer.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QUrlQuery>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDiskCache>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// Used as the Expires header so a stored answer is stale at once and must be revalidated, or
// served only as a fallback.
const QByteArray kStale = "Thu, 01 Jan 1970 00:00:00 GMT"; // an Expires long past
// Sent as the Last-Modified validator; the revalidation row expects it back unchanged as
// If-Modified-Since.
const QByteArray kLastModified = "Sat, 01 Jan 2022 08:00:00 GMT";

// What a request looked like at the moment one of its delegate callbacks ran.
struct Outcome
{
    // True when taken in the success callback, false in the failure callback.
    bool finished = false;
    int status = 0;
    QByteArray body;
    QString text;
    bool fromCache = false;
    bool usesCache = false;
    QString domain;
    int code = 0;
    QString description;
};

// The brace list follows the field order of Outcome, so a field added there must be added here in
// the same position.
Outcome outcomeOf(HttpRequest *request, bool finished)
{
    return {finished,
            request->responseStatusCode(),
            request->responseData(),
            request->responseString(),
            request->didUseCachedResponse(),
            request->usesCache(),
            request->errorDomain(),
            request->errorCode(),
            request->errorDescription()};
}
}

// A screen as the requests see it: its two callbacks.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // One entry per callback in arrival order; tests compare count() to catch both missing and
    // repeated callbacks.
    QList<Outcome> outcomes;
    // When set, each callback appends "delegate", so a test can see whether the callback comes
    // before or after the finished or failed signals it also records.
    QStringList *trace = nullptr;

    int count() const { return int(outcomes.size()); }
    const Outcome &last() const { return outcomes.last(); }

public Q_SLOTS:
    // The spelling RequestDiFinish is what start binds through &Delegate::RequestDiFinish, so
    // every receiver type used with start must declare it under this exact name.
    void RequestDiFinish(HttpRequest *request)
    {
        outcomes.append(outcomeOf(request, true));
        if (trace)
            trace->append(QStringLiteral("delegate"));
    }
    void RequestDidFail(HttpRequest *request)
    {
        outcomes.append(outcomeOf(request, false));
        if (trace)
            trace->append(QStringLiteral("delegate"));
    }
};

// Counts calls without touching the object, so a call reaching a destroyed
// receiver would still be seen.
class CountingReceiver : public QObject
{
    Q_OBJECT
public:
    // Static, so the count still reads correctly after the receiver has been deleted; a test must
    // reset it before use.
    static inline int calls = 0;
public Q_SLOTS:
    // Neither slot reads the request or any member, so a call on a deleted receiver would only
    // bump the shared count.
    void RequestDiFinish(HttpRequest *) { ++calls; }
    void RequestDidFail(HttpRequest *) { ++calls; }
};

class HttpRequestTest : public QObject
{
    Q_OBJECT

private:
    // Recreated for every test in init and destroyed in cleanup after the requests.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<StubServer> m_stub;
    // Keeps each request started by start alive until cleanup, so the raw pointers start returns
    // stay valid for the whole test.
    std::vector<std::unique_ptr<HttpRequest>> m_requests;

    // Creates the request, binds both callbacks of the delegate unless it is null, sets the
    // default response encoding, starts it and hands ownership to m_requests. The delegate is a
    // template parameter so Receiver and CountingReceiver both work; a null delegate needs a typed
    // null pointer, as requestWithoutDelegateStillSignals passes.
    template <typename Delegate>
    HttpRequest *start(const QUrl &url, Delegate *delegate)
    {
        auto request = std::make_unique<HttpRequest>(url);
        if (delegate)
            request->setDelegate(delegate, &Delegate::RequestDiFinish, &Delegate::RequestDidFail);
        // Bodies with no charset, no Content-Type or an unknown charset decode as UTF-8 in
        // bodyDecoding, which this default covers.
        request->setDefaultResponseEncoding("UTF-8");
        request->startAsynchronous();
        m_requests.push_back(std::move(request));
        return m_requests.back().get();
    }

    // The run's first request, after which requests carry the cache.
    void beginRun()
    {
        // The warm-up request is the run's first and carries no cache, as checked below; requests
        // created after it carry the cache, which every cache test calling this relies on. Waiting
        // for its callback keeps its answer from overlapping the test's own requests.
        m_stub->route(QStringLiteral("/warmup"), StubServer::Reply{.body = "ok"});
        Receiver receiver;
        HttpRequest *request = start(m_stub->url(QStringLiteral("/warmup")), &receiver);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        QVERIFY(!request->usesCache());
    }

    // A reply that the cache stores but that is stale at once, through the past Expires date.
    static StubServer::Reply stale(const QByteArray &body)
    {
        StubServer::Reply reply{.body = body};
        reply.header("Expires", kStale);
        return reply;
    }

private Q_SLOTS:
    // A new home and server per test, so no cache entry, preference or recorded request leaks from
    // one test into the next.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_stub = std::make_unique<StubServer>();
        QVERIFY(m_stub->isListening());
    }

    void cleanup()
    {
        // A test that fails while answers are held would otherwise leave the hold on for every
        // later test.
        if (HttpRequest::answersHeld())
            HttpRequest::releaseAnswers();
        // Requests are destroyed before the stub and the home, so none is still talking to the
        // server or writing into the home when those go away.
        m_requests.clear();
        m_stub.reset();
        m_home.reset();
    }

    void onlyStatus200Succeeds_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
        QTest::newRow("204") << 204;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
    }

    void onlyStatus200Succeeds()
    {
        QFETCH(int, status);
        // A 204 reply is sent with no body; the other statuses send the same JSON body.
        const QByteArray body = status == 204 ? QByteArray() : QByteArray(R"({"status":1,"msg":"好"})");
        m_stub->route(QStringLiteral("/api.php"), StubServer::Reply{.status = status, .body = body});

        Receiver receiver;
        QStringList trace;
        receiver.trace = &trace;
        HttpRequest *request = start(m_stub->url(QStringLiteral("/api.php?m=ask&a=qa_info")), &receiver);
        // These signals are recorded into the same trace as the delegate callbacks, so the order
        // of the two can be compared.
        connect(request, &HttpRequest::finished, this, [&trace] { trace << QStringLiteral("finished"); });
        connect(request, &HttpRequest::failed, this, [&trace] { trace << QStringLiteral("failed"); });

        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        const Outcome &o = receiver.last();
        QCOMPARE(o.status, status);
        QVERIFY(request->isFinished());
        // Only 200 counts as success: the raw bytes come back unchanged, the text is decoded as
        // UTF-8, and the delegate runs before the finished signal.
        if (status == 200) {
            QVERIFY(o.finished);
            QCOMPARE(o.body, body);
            QCOMPARE(o.text, QStringLiteral(R"({"status":1,"msg":"好"})"));
            QVERIFY(!request->hasError());
            QCOMPARE(trace, QStringList({"delegate", "finished"}));
        } else {
            QVERIFY(!o.finished);
            // Any other status, 201 and 204 included, fails with this error domain, code 11 and a
            // description naming the status; the delegate runs before the failed signal.
            QCOMPARE(o.domain, QStringLiteral("服务端错误"));
            QCOMPARE(o.code, 11);
            QCOMPARE(o.description, QStringLiteral("错误代码 %1").arg(status));
            QCOMPARE(trace, QStringList({"delegate", "failed"}));
        }
        // Exactly one GET reaches the server, with path and query sent as given.
        QCOMPARE(m_stub->countFor(QStringLiteral("/api.php")), 1);
        QCOMPARE(m_stub->requests().first().method, QByteArray("GET"));
        QCOMPARE(m_stub->requests().first().target, QByteArray("/api.php?m=ask&a=qa_info"));
    }

    void requestWithoutDelegateStillSignals()
    {
        m_stub->route(QStringLiteral("/a"), StubServer::Reply{.body = "x"});
        // The null pointer is cast to Receiver* only so the template can deduce its type; the
        // delegate is not set, yet the finished signal still fires with the body.
        HttpRequest *request = start(m_stub->url(QStringLiteral("/a")), static_cast<Receiver *>(nullptr));
        QSignalSpy finished(request, &HttpRequest::finished);
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(request->responseData(), QByteArray("x"));
    }

    void gzipBodyIsInflated()
    {
        // 200 entries make a body large enough to be worth compressing; the trailing {} closes the
        // list after the last comma.
        QByteArray body = R"({"status":1,"value":[)";
        for (int i = 0; i < 200; ++i)
            body += QStringLiteral(R"({"title":"新车上市 %1"},)").arg(i).toUtf8();
        body += R"({}]})";
        m_stub->route(QStringLiteral("/zip"), StubServer::Reply{.body = body, .gzip = true});

        Receiver receiver;
        start(m_stub->url(QStringLiteral("/zip")), &receiver);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        QVERIFY(receiver.last().finished);
        QCOMPARE(receiver.last().body, body);
        // The request must advertise gzip in Accept-Encoding and hand its receiver the inflated
        // bytes, equal to the original body.
        QVERIFY(m_stub->lastFor(QStringLiteral("/zip")).header("Accept-Encoding").contains("gzip"));
    }

    // Each row gives a Content-Type (empty means the header is left out), the raw body bytes and
    // the text expected after decoding.
    void bodyDecoding_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const QString chinese = QStringLiteral("汽车保养 été");
        QTest::newRow("no charset: UTF-8") << QByteArray("application/json") << chinese.toUtf8() << chinese;
        QTest::newRow("no content type: UTF-8") << QByteArray() << chinese.toUtf8() << chinese;
        QTest::newRow("named UTF-8") << QByteArray("text/html; charset=utf-8") << chinese.toUtf8() << chinese;
        // The bytes are Latin-1: \xe9 is é, \xe0 is à and \xe8 is è, which would not decode as
        // valid UTF-8.
        QTest::newRow("named Latin-1") << QByteArray("text/plain; charset=ISO-8859-1")
                                       << QByteArray("caf\xe9 \xe0 la cr\xe8me") << QStringLiteral("café à la crème");
        // The charset is quoted and follows the semicolon without a space; both forms must still
        // be recognised.
        QTest::newRow("quoted Latin-1") << QByteArray("text/plain;charset=\"latin1\"") << QByteArray("\xe9t\xe9")
                                        << QStringLiteral("été");
        QTest::newRow("unknown charset: UTF-8")
            << QByteArray("text/plain; charset=x-nowhere") << chinese.toUtf8() << chinese;
    }

    void bodyDecoding()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        StubServer::Reply reply{.body = body};
        if (!contentType.isEmpty())
            reply.header("Content-Type", contentType);
        m_stub->route(QStringLiteral("/text"), reply);

        Receiver receiver;
        start(m_stub->url(QStringLiteral("/text")), &receiver);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        QCOMPARE(receiver.last().text, expected);
    }

    // The run's first request does not use the cache: even with max-age its answer is not stored,
    // so the second request goes to the server too and only that answer is stored.
    void firstRequestOfRunHasNoCache()
    {
        StubServer::Reply reply{.body = "v1"};
        reply.header("Cache-Control", "max-age=3600");
        m_stub->route(QStringLiteral("/page"), reply);
        const QUrl url = m_stub->url(QStringLiteral("/page?x=1"));

        Receiver first;
        HttpRequest *one = start(url, &first);
        // Created after the first start: this one carries the cache.
        auto two = std::make_unique<HttpRequest>(url);
        QVERIFY(!one->usesCache());
        QVERIFY(two->usesCache());
        QTRY_COMPARE_WITH_TIMEOUT(first.count(), 1, kWaitMs);
        QVERIFY(first.last().finished);
        QVERIFY(!HttpRequest::sharedCache()->metaData(url).isValid());

        Receiver second;
        HttpRequest *again = start(url, &second);
        QTRY_COMPARE_WITH_TIMEOUT(second.count(), 1, kWaitMs);
        QVERIFY(again->usesCache());
        QVERIFY(!second.last().fromCache);
        QCOMPARE(m_stub->countFor(QStringLiteral("/page")), 2);
        QVERIFY(HttpRequest::sharedCache()->metaData(url).isValid());
        // The shared cache lives in HttpRequest::cacheDirectory, whose path ends in the folder
        // name checked below.
        QVERIFY(HttpRequest::sharedCache()->cacheDirectory().startsWith(HttpRequest::cacheDirectory()));
        QVERIFY(HttpRequest::cacheDirectory().endsWith(QLatin1String("/Library/Caches/ASIHTTPRequestCache")));
    }

    // A fresh stored answer (max-age 3600) is served from disk without contacting the server;
    // changing the route to "changed" proves the body did not come from the server.
    void freshEntryServedWithoutServer()
    {
        beginRun();
        StubServer::Reply reply{.body = "stored"};
        reply.header("Cache-Control", "max-age=3600");
        m_stub->route(QStringLiteral("/fresh"), reply);
        const QUrl url = m_stub->url(QStringLiteral("/fresh"));

        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);
        QCOMPARE(m_stub->countFor(QStringLiteral("/fresh")), 1);

        m_stub->route(QStringLiteral("/fresh"), StubServer::Reply{.body = "changed"});
        Receiver hit;
        start(url, &hit);
        QTRY_COMPARE_WITH_TIMEOUT(hit.count(), 1, kWaitMs);
        QVERIFY(hit.last().finished);
        QCOMPARE(hit.last().body, QByteArray("stored"));
        QCOMPARE(hit.last().status, 200);
        QVERIFY(hit.last().fromCache);
        QCOMPARE(m_stub->countFor(QStringLiteral("/fresh")), 1);

        // The cache is permanent: a new run in the same home still has it.
        HttpRequest::resetSharedCache();
        // resetSharedCache makes the next request a run's first again, with no cache, so beginRun
        // spends that on the warm-up and nextRun carries the cache.
        beginRun();
        Receiver nextRun;
        start(url, &nextRun);
        QTRY_COMPARE_WITH_TIMEOUT(nextRun.count(), 1, kWaitMs);
        QCOMPARE(nextRun.last().body, QByteArray("stored"));
        QCOMPARE(m_stub->countFor(QStringLiteral("/fresh")), 1);
    }

    // Held answers (network, failures and fresh stored ones alike) reach
    // nobody until the hold is lifted, then each reaches its delegate once;
    // one cancelled meanwhile reaches nobody. Answers after that are not held.
    void answersWaitWhileHeld()
    {
        // Stores a fresh /fresh answer first, so one of the held answers below comes from the
        // cache rather than the network.
        beginRun();
        StubServer::Reply stored{.body = "stored"};
        stored.header("Cache-Control", "max-age=3600");
        m_stub->route(QStringLiteral("/fresh"), stored);
        Receiver warm;
        start(m_stub->url(QStringLiteral("/fresh")), &warm);
        QTRY_COMPARE_WITH_TIMEOUT(warm.count(), 1, kWaitMs);

        m_stub->route(QStringLiteral("/list"), StubServer::Reply{.body = "list"});
        m_stub->route(QStringLiteral("/missing"), StubServer::Reply{.status = 404, .body = "no"});
        m_stub->route(QStringLiteral("/dropped"), StubServer::Reply{.body = "late"});
        // From here on, answers are kept back instead of delivered: a network success, a 404
        // failure, a cache hit, and one request that is cancelled below.
        HttpRequest::holdAnswers();
        Receiver list, missing, fresh, dropped;
        start(m_stub->url(QStringLiteral("/list")), &list);
        start(m_stub->url(QStringLiteral("/missing")), &missing);
        start(m_stub->url(QStringLiteral("/fresh")), &fresh);
        HttpRequest *cancelled = start(m_stub->url(QStringLiteral("/dropped")), &dropped);
        // All four answers, the cancelled request's included, must be in hand before the cancel,
        // so the test shows that a held answer is dropped on cancel.
        QTRY_COMPARE_WITH_TIMEOUT(HttpRequest::heldAnswerCount(), 4, kWaitMs);
        QCOMPARE(list.count() + missing.count() + fresh.count() + dropped.count(), 0);
        cancelled->cancel();

        // Release delivers synchronously: the counts are checked straight afterwards without
        // waiting, each delegate has exactly one callback and the cancelled one has none.
        HttpRequest::releaseAnswers();
        QVERIFY(!HttpRequest::answersHeld());
        QCOMPARE(HttpRequest::heldAnswerCount(), 0);
        QCOMPARE(list.count(), 1);
        QVERIFY(list.last().finished);
        QCOMPARE(list.last().body, QByteArray("list"));
        QCOMPARE(missing.count(), 1);
        QVERIFY(!missing.last().finished);
        QCOMPARE(fresh.count(), 1);
        QVERIFY(fresh.last().fromCache);
        QCOMPARE(fresh.last().body, QByteArray("stored"));
        QCOMPARE(dropped.count(), 0);

        Receiver after;
        start(m_stub->url(QStringLiteral("/list")), &after);
        QTRY_COMPARE_WITH_TIMEOUT(after.count(), 1, kWaitMs);
        // A request started after the release is answered directly; nothing joins the held list.
        QCOMPARE(HttpRequest::heldAnswerCount(), 0);
    }

    // With no Cache-Control or Expires, an answer is stored but not treated as fresh: the next
    // request goes to the server again and gets the new body.
    void answerWithoutFreshnessIsAskedForAgain()
    {
        beginRun();
        m_stub->route(QStringLiteral("/list"), StubServer::Reply{.body = "page 1"});
        const QUrl url = m_stub->url(QStringLiteral("/list"));
        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);

        // Something was posted meanwhile: the list must not come from the cache.
        m_stub->route(QStringLiteral("/list"), StubServer::Reply{.body = "page 1 with a new entry"});
        Receiver again;
        start(url, &again);
        QTRY_COMPARE_WITH_TIMEOUT(again.count(), 1, kWaitMs);
        QCOMPARE(again.last().body, QByteArray("page 1 with a new entry"));
        QCOMPARE(m_stub->countFor(QStringLiteral("/list")), 2);

        // Still stored, for the fallback when the line is down.
        m_stub->route(QStringLiteral("/list"), StubServer::Reply{.drop = true});
        Receiver offline;
        start(url, &offline);
        QTRY_COMPARE_WITH_TIMEOUT(offline.count(), 1, kWaitMs);
        QVERIFY(offline.last().finished);
        // When the connection drops, the latest stored answer, the second body, is served in its
        // place.
        QCOMPARE(offline.last().body, QByteArray("page 1 with a new entry"));
    }

    void removedStoresAreFetchedAndStoredAgain()
    {
        beginRun();
        StubServer::Reply reply{.body = "v1"};
        reply.header("Cache-Control", "max-age=3600");
        m_stub->route(QStringLiteral("/weekly"), reply);
        const QUrl url = m_stub->url(QStringLiteral("/weekly"));
        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);
        QVERIFY(HttpRequest::sharedCache()->metaData(url).isValid());

        // Removes every stored entry but leaves the run state, so the next request still carries
        // the cache, fetches again and stores the new answer.
        HttpRequest::removeStoredResponses();
        QVERIFY(!HttpRequest::sharedCache()->metaData(url).isValid());
        reply.body = "v2";
        m_stub->route(QStringLiteral("/weekly"), reply);
        Receiver refetch;
        HttpRequest *request = start(url, &refetch);
        QVERIFY(request->usesCache()); // still not the run's first request
        QTRY_COMPARE_WITH_TIMEOUT(refetch.count(), 1, kWaitMs);
        QCOMPARE(refetch.last().body, QByteArray("v2"));
        QCOMPARE(m_stub->countFor(QStringLiteral("/weekly")), 2);
        QVERIFY(HttpRequest::sharedCache()->metaData(url).isValid());
    }

    // Each row names the validator the server sends (an ETag or a Last-Modified date) and the
    // conditional header with the value expected on the second request.
    void staleEntryIsRevalidated_data()
    {
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<QByteArray>("conditionHeader");
        QTest::addColumn<QByteArray>("conditionValue");
        QTest::newRow("ETag") << QByteArray("\"v1\"") << QByteArray() << QByteArray("If-None-Match")
                              << QByteArray("\"v1\"");
        QTest::newRow("Last-Modified") << QByteArray() << kLastModified << QByteArray("If-Modified-Since")
                                       << kLastModified;
    }

    void staleEntryIsRevalidated()
    {
        QFETCH(QByteArray, etag);
        QFETCH(QByteArray, lastModified);
        QFETCH(QByteArray, conditionHeader);
        QFETCH(QByteArray, conditionValue);
        beginRun();
        // The JSON body is stored stale, so the second request must revalidate instead of being
        // served straight from disk.
        StubServer::Reply reply = stale(R"({"status":1,"value":"stored"})");
        reply.etag = etag;
        reply.lastModified = lastModified;
        m_stub->route(QStringLiteral("/stale"), reply);
        const QUrl url = m_stub->url(QStringLiteral("/stale?page=1"));

        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);
        // The first request has nothing stored yet, so it carries no conditional header.
        QVERIFY(!m_stub->lastFor(QStringLiteral("/stale")).hasHeader(conditionHeader));

        Receiver revalidated;
        start(url, &revalidated);
        QTRY_COMPARE_WITH_TIMEOUT(revalidated.count(), 1, kWaitMs);
        QCOMPARE(m_stub->countFor(QStringLiteral("/stale")), 2);
        // The second request reaches the server with the stored validator as its condition, and
        // the stored body is delivered as a 200 with fromCache set.
        QCOMPARE(m_stub->lastFor(QStringLiteral("/stale")).header(conditionHeader), conditionValue);
        const Outcome &o = revalidated.last();
        QVERIFY(o.finished);
        QCOMPARE(o.status, 200);
        QCOMPARE(o.body, QByteArray(R"({"status":1,"value":"stored"})"));
        QVERIFY(o.fromCache);
    }

    // When the revalidating request gets a new body with a different ETag, that body is delivered
    // as a network answer, not from the cache.
    void changedEntryIsReplaced()
    {
        beginRun();
        StubServer::Reply reply = stale("old");
        reply.etag = "\"v1\"";
        m_stub->route(QStringLiteral("/news"), reply);
        const QUrl url = m_stub->url(QStringLiteral("/news"));
        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);

        reply.body = "new";
        reply.etag = "\"v2\"";
        m_stub->route(QStringLiteral("/news"), reply);
        Receiver changed;
        start(url, &changed);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, kWaitMs);
        QCOMPARE(changed.last().body, QByteArray("new"));
        QVERIFY(!changed.last().fromCache);
    }

    // Each row makes the second request fail differently: the connection dropped, the same with a
    // gzip-stored body, the server stopped, or a reply delayed past a one-second time-out.
    void transportFailureFallsBackToStoredResponse_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("gzip");
        QTest::newRow("connection dropped") << QStringLiteral("drop") << false;
        QTest::newRow("connection dropped, gzip body") << QStringLiteral("drop") << true;
        QTest::newRow("server down") << QStringLiteral("stop") << false;
        QTest::newRow("timed out") << QStringLiteral("delay") << false;
    }

    void transportFailureFallsBackToStoredResponse()
    {
        QFETCH(QString, failure);
        QFETCH(bool, gzip);
        beginRun();
        const QByteArray body = R"({"status":1,"value":[{"title":"离线也能看"}]})";
        StubServer::Reply reply = stale(body);
        // In the gzip row the stored body was compressed on the wire; the fallback must still
        // deliver the inflated bytes and decode them as UTF-8.
        reply.gzip = gzip;
        reply.header("Content-Type", "application/json; charset=utf-8");
        m_stub->route(QStringLiteral("/list"), reply);
        const QUrl url = m_stub->url(QStringLiteral("/list"));
        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);
        QCOMPARE(store.last().body, body);

        if (failure == QLatin1String("drop")) {
            m_stub->route(QStringLiteral("/list"), StubServer::Reply{.drop = true});
        } else if (failure == QLatin1String("stop")) {
            m_stub->stop();
        } else {
            // A 1-second time-out against a 3000 ms delay makes the request time out, which counts
            // as a transport failure and falls back.
            Defaults::setValue(QStringLiteral("REQUEST_TIMEOUT"), 1);
            m_stub->route(QStringLiteral("/list"), StubServer::Reply{.body = "late", .delayMs = 3000});
        }
        Receiver offline;
        start(url, &offline);
        QTRY_COMPARE_WITH_TIMEOUT(offline.count(), 1, kWaitMs);
        const Outcome &o = offline.last();
        // A fallback looks like a success to the receiver: finished, status 200, the stored bytes
        // and text, with only fromCache marking it.
        QVERIFY(o.finished);
        QCOMPARE(o.status, 200);
        QCOMPARE(o.body, body);
        QCOMPARE(o.text, QString::fromUtf8(body));
        QVERIFY(o.fromCache);
    }

    // Only a missing HTTP answer falls back: a server error fails with its
    // code even with an answer stored for the address.
    void serverErrorWithStoredAnswerFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("500") << 500;
        QTest::newRow("502") << 502;
        QTest::newRow("503") << 503;
        QTest::newRow("404") << 404;
    }

    void serverErrorWithStoredAnswerFails()
    {
        QFETCH(int, status);
        beginRun();
        const QByteArray stored = R"({"status":1,"value":[{"title":"存着的"}]})";
        // Stored stale with no-cache and an ETag, so every later request goes to the server
        // instead of being served from disk.
        StubServer::Reply reply = stale(stored);
        reply.etag = "\"v1\"";
        reply.header("Cache-Control", "no-cache");
        m_stub->route(QStringLiteral("/list"), reply);
        const QUrl url = m_stub->url(QStringLiteral("/list?page=1"));
        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);

        const QByteArray errorBody = "<html>Internal Server Error</html>";
        m_stub->route(QStringLiteral("/list"), StubServer::Reply{.status = status, .body = errorBody});
        // Three rounds show that each server error fails with its own status and error body and
        // never turns into a cache answer, however often it repeats.
        for (int round = 0; round < 3; ++round) {
            Receiver failing;
            start(url, &failing);
            QTRY_COMPARE_WITH_TIMEOUT(failing.count(), 1, kWaitMs);
            const Outcome &o = failing.last();
            QVERIFY(!o.finished);
            QCOMPARE(o.status, status);
            QVERIFY(!o.fromCache);
            QCOMPARE(o.description, QStringLiteral("错误代码 %1").arg(status));
            QCOMPARE(o.body, errorBody);
        }

        // The stored answer is still there for a line that is down.
        m_stub->route(QStringLiteral("/list"), StubServer::Reply{.drop = true});
        Receiver offline;
        start(url, &offline);
        QTRY_COMPARE_WITH_TIMEOUT(offline.count(), 1, kWaitMs);
        QVERIFY(offline.last().finished);
        // The stored entry survives the errors: a dropped connection still falls back to it.
        QCOMPARE(offline.last().body, stored);
    }

    // A 304 needs the body it stands for. The stored body is held from the
    // start of the request, so emptying the cache meanwhile does not lose it;
    // with nothing held at all the address is fetched again in full.
    void notModifiedNeedsAStoredBody_data()
    {
        // true stores a stale answer and empties the cache while the revalidation is in flight;
        // false gets a 304 with nothing stored and no validators sent.
        QTest::addColumn<bool>("storedFirst");
        QTest::newRow("cache emptied while revalidating") << true;
        QTest::newRow("304 to a request without validators") << false;
    }

    void notModifiedNeedsAStoredBody()
    {
        QFETCH(bool, storedFirst);
        beginRun();
        const QByteArray body = R"({"status":1,"value":[{"title":"最新"}]})";
        const QUrl url = m_stub->url(QStringLiteral("/newest?start=0"));
        if (storedFirst) {
            StubServer::Reply reply = stale(body);
            reply.etag = "\"v1\"";
            m_stub->route(QStringLiteral("/newest"), reply);
            Receiver store;
            start(url, &store);
            QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);
            // The 200 ms delay on the revalidating answer leaves time to empty the cache after the
            // server has the request but before the answer arrives.
            reply.delayMs = 200;
            m_stub->route(QStringLiteral("/newest"), reply);
        } else {
            // A server (or proxy) that answers 304 to anything, once.
            m_stub->route(QStringLiteral("/newest"), StubServer::Reply{.status = 304});
            // The 304 reply is served once: as soon as the server receives a request, the route
            // switches to the full body, so the refetch gets a normal 200.
            connect(m_stub.get(), &StubServer::requestReceived, this,
                    [this, body] { m_stub->route(QStringLiteral("/newest"), StubServer::Reply{.body = body}); });
        }
        // Forgets the storing request, so the counts below cover only the request under test and
        // any refetch it makes.
        m_stub->clearRequests();

        Receiver receiver;
        start(url, &receiver);
        if (storedFirst) {
            // Empties the cache only once the request has reached the server, so the stored body
            // must already be held by the request.
            QTRY_COMPARE_WITH_TIMEOUT(m_stub->countFor(QStringLiteral("/newest")), 1, kWaitMs);
            HttpRequest::removeStoredResponses();
        }
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        const Outcome &o = receiver.last();
        QVERIFY2(o.finished, qPrintable(o.description));
        QCOMPARE(o.status, 200);
        QCOMPARE(o.body, body);
        if (storedFirst) {
            // The stored case needs no second request: the held body answers the 304.
            QCOMPARE(m_stub->countFor(QStringLiteral("/newest")), 1);
            QVERIFY(o.fromCache);
        } else {
            QCOMPARE(m_stub->countFor(QStringLiteral("/newest")), 2);
            // The refetch after the stray 304 carries no If-None-Match, so it cannot get a 304
            // again.
            QVERIFY(!m_stub->lastFor(QStringLiteral("/newest")).hasHeader("If-None-Match"));
        }
        // Stored (again) for the next time.
        QVERIFY(HttpRequest::sharedCache()->metaData(url).isValid());
    }

    // A stored entry whose body was damaged on disk is dropped and fetched
    // again without validators, instead of being revalidated for good.
    void damagedEntryIsFetchedAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut in half") << QStringLiteral("half");
        QTest::newRow("last byte changed") << QStringLiteral("flip");
        QTest::newRow("emptied") << QStringLiteral("empty");
    }

    void damagedEntryIsFetchedAgain()
    {
        QFETCH(QString, damage);
        beginRun();
        // About a hundred entries, sent gzipped with no-cache and an ETag, so the stored entry is
        // large and is revalidated on every later request.
        QByteArray body = R"({"status":1,"value":[)";
        for (int i = 0; i < 100; ++i)
            body += QStringLiteral(R"({"title":"文章 %1"},)").arg(i).toUtf8();
        body += R"({}]})";
        StubServer::Reply reply{.body = body};
        reply.header("Cache-Control", "no-cache");
        reply.header("Content-Type", "text/html; charset=utf-8");
        reply.etag = "\"v1\"";
        reply.gzip = true;
        m_stub->route(QStringLiteral("/cat"), reply);
        const QUrl url = m_stub->url(QStringLiteral("/cat?id=11"));
        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);

        int damaged = 0;
        // Every file under the cache directory is damaged; the count check below requires the
        // stored answer to be exactly one file.
        QDirIterator it(HttpRequest::cacheDirectory(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray bytes = f.readAll();
            if (damage == QLatin1String("half")) {
                QVERIFY(f.resize(bytes.size() / 2));
            } else if (damage == QLatin1String("empty")) {
                QVERIFY(f.resize(0));
            } else {
                f.seek(bytes.size() - 1);
                // XOR with 0x55 always changes the byte, so the last byte is surely different.
                f.putChar(char(bytes.back() ^ 0x55));
            }
            ++damaged;
        }
        QCOMPARE(damaged, 1);

        // Round 0 must fetch again without validators, as a network answer; round 1 finds the
        // freshly stored whole entry and revalidates it with the ETag.
        for (int round = 0; round < 2; ++round) {
            Receiver again;
            start(url, &again);
            QTRY_COMPARE_WITH_TIMEOUT(again.count(), 1, kWaitMs);
            QVERIFY(again.last().finished);
            QCOMPARE(again.last().body, body);
            if (round == 0) {
                QVERIFY(!m_stub->lastFor(QStringLiteral("/cat")).hasHeader("If-None-Match"));
                QVERIFY(!again.last().fromCache);
            } else {
                // Stored whole again: revalidated as usual.
                QCOMPARE(m_stub->lastFor(QStringLiteral("/cat")).header("If-None-Match"), QByteArray("\"v1\""));
                QVERIFY(again.last().fromCache);
            }
        }
    }

    // Secrets must never reach the disk, whatever the server's headers (here:
    // none at all), and a private address is never answered from the cache.
    void privateRequestsAreNeverStored()
    {
        beginRun();
        // Points both origins at the stub, so the NetURL builders below address it; every account
        // path answers with a body containing the token.
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(m_stub->port());
        for (const char *key : {"CONTENT_ORIGIN", "ACCOUNT_ORIGIN"})
            Defaults::setValue(QLatin1String(key), origin);
        const QByteArray token = "KVUSER-TOKEN-7f3a";
        const QByteArray answer =
            "{\"status\":1,\"msg\":\"\",\"value\":{\"userId\":\"42\",\"kvuser\":\"" + token + "\"}}";
        for (const char *path : {"/mobile/login.do", "/mobile/registerAndLogin.do", "/mobile/mobilecapcha.do",
                                 "/mobile/getPwd.do", "/mobile/autoLogin.do", "/mobile/logout.do"})
            m_stub->route(QLatin1String(path), StubServer::Reply{.body = answer});
        m_stub->route(QStringLiteral("/api.php"),
                      StubServer::Reply{.body = R"({"status":1,"msg":"PUBLIC-ANSWER-9c1"})"});

        const QString password = QStringLiteral("Clear-Pass-5521");
        const QString capcha = QStringLiteral("836291");
        const QList<QUrl> privateUrls{
            NetURL::VantaGetLoginWithEmail(QStringLiteral("a@b.cn"), password),
            NetURL::VantaGetRegistWithEmail(QStringLiteral("a@b.cn"), password, QStringLiteral("nick"), capcha),
            NetURL::VantaGetRegistWithEmail(QStringLiteral("a@b.cn"), password, QStringLiteral("nick")),
            NetURL::GetMobilecapchaWithPhoneNaber(QStringLiteral("13800138000"), QStringLiteral("1")),
            NetURL::ChangePasswordWithPhoneNaber(QStringLiteral("13800138000"), capcha, password),
            NetURL::VantaAutoLoginByKVuser(QString::fromLatin1(token)),
            NetURL::VantaOutLoginWithId(QStringLiteral("42")),
            NetURL::VantaAmswerWithUserId(QStringLiteral("42"), QStringLiteral("7"), QStringLiteral("回答")),
            NetURL::VantaTWandvantaId(QStringLiteral("1024"), QStringLiteral("t"), QStringLiteral("问题")),
        };
        // Values that must never appear in any stored file: the password, the code, the token and
        // the password's MD5, plus every sign parameter collected in the loop below.
        QStringList secrets{password, capcha, QString::fromLatin1(token), MD5(password)};
        for (const QUrl &url : privateUrls) {
            const QString sign = QUrlQuery(url).queryItemValue(QStringLiteral("sign"));
            if (!sign.isEmpty())
                secrets << sign;
            // Each address must be classified private by ResponseCache and must still succeed over
            // the network.
            QVERIFY2(ResponseCache::isPrivate(url), qPrintable(url.toString()));
            Receiver receiver;
            start(url, &receiver);
            QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
            QVERIFY(receiver.last().finished);
        }
        // A public address with its own marker, as a control for the file search.
        const QUrl publicUrl = NetURL::VantaGetQustionPage(1, QStringLiteral("PUBLIC-QUERY-41d"));
        QVERIFY(!ResponseCache::isPrivate(publicUrl));
        Receiver publicReceiver;
        start(publicUrl, &publicReceiver);
        QTRY_COMPARE_WITH_TIMEOUT(publicReceiver.count(), 1, kWaitMs);

        // Every file of the app home, in the encodings a file may use.
        QByteArray everything;
        // Reads every file under the home, hidden ones included, into one buffer to search.
        QDirIterator it(m_home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                everything += f.readAll();
        }
        // A secret counts as found in UTF-8, in percent-encoded form, or as raw UTF-16 code units
        // in host byte order.
        const auto found = [&everything](const QString &text) {
            return everything.contains(text.toUtf8()) || everything.contains(QUrl::toPercentEncoding(text)) ||
                everything.contains(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
        };
        // The search does see what the cache stores.
        QVERIFY(found(QStringLiteral("PUBLIC-ANSWER-9c1")));
        // If the public markers were not found, the search would prove nothing about the secrets.
        QVERIFY(found(QStringLiteral("PUBLIC-QUERY-41d")));
        for (const QString &secret : secrets)
            QVERIFY2(!found(secret), qPrintable(secret));

        // Nor answered from the cache when the line is down.
        m_stub->stop();
        Receiver offline;
        start(privateUrls.first(), &offline);
        QTRY_COMPARE_WITH_TIMEOUT(offline.count(), 1, kWaitMs);
        QVERIFY(!offline.last().finished);
    }

    // Time-outs read from the preferences are clamped: a huge one neither
    // overflows into an instant time-out nor disables it.
    void timeoutSettingIsClamped_data()
    {
        // Each row gives a REQUEST_TIMEOUT preference and the seconds expected: over-large values,
        // numbers and text alike, clamp to the maximum; zero, negative and non-numeric ones fall
        // back to the default; 7 stays 7.
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("seconds");
        QTest::newRow("3,000,000") << QVariant(3000000) << HttpRequest::kMaximumTimeoutSeconds;
        QTest::newRow("INT_MAX as text") << QVariant(QStringLiteral("2147483647"))
                                         << HttpRequest::kMaximumTimeoutSeconds;
        QTest::newRow("past int") << QVariant(QStringLiteral("99999999999")) << HttpRequest::kMaximumTimeoutSeconds;
        QTest::newRow("negative") << QVariant(-5) << HttpRequest::kDefaultTimeoutSeconds;
        QTest::newRow("zero") << QVariant(0) << HttpRequest::kDefaultTimeoutSeconds;
        QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << HttpRequest::kDefaultTimeoutSeconds;
        QTest::newRow("7") << QVariant(7) << 7;
    }

    void timeoutSettingIsClamped()
    {
        QFETCH(QVariant, setting);
        QFETCH(int, seconds);
        Defaults::setValue(QStringLiteral("REQUEST_TIMEOUT"), setting);
        // timeoutSeconds reads the preference when called. The 150 ms request after it must still
        // finish, which would fail if clamping broke into an instant time-out.
        QCOMPARE(HttpRequest::timeoutSeconds(), seconds);

        m_stub->route(QStringLiteral("/slowish"), StubServer::Reply{.body = "ok", .delayMs = 150});
        Receiver receiver;
        start(m_stub->url(QStringLiteral("/slowish")), &receiver);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        QVERIFY2(receiver.last().finished, qPrintable(receiver.last().description));
    }

    // Runs once as the run's first request without cache, and once with cache but nothing stored
    // for the address.
    void transportFailureWithoutStoredResponseFails_data()
    {
        QTest::addColumn<bool>("withCache");
        QTest::newRow("first request of the run") << false;
        QTest::newRow("nothing stored") << true;
    }

    void transportFailureWithoutStoredResponseFails()
    {
        QFETCH(bool, withCache);
        if (withCache)
            beginRun();
        m_stub->route(QStringLiteral("/gone"), StubServer::Reply{.drop = true});
        Receiver receiver;
        HttpRequest *request = start(m_stub->url(QStringLiteral("/gone")), &receiver);
        // Only a request created after beginRun carries the cache.
        QCOMPARE(request->usesCache(), withCache);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        QVERIFY(!receiver.last().finished);
        // A dropped connection with nothing to fall back to fails in the transport domain with a
        // non-empty description, not as a server error.
        QCOMPARE(receiver.last().domain, QString::fromLatin1(HttpRequest::kTransportErrorDomain));
        QVERIFY(!receiver.last().description.isEmpty());
    }

    // Stores a stale answer, then resetSharedCache makes the next request a run's first, which has
    // no cache, so it fails when the connection drops instead of falling back.
    void firstRequestDoesNotFallBack()
    {
        // Something is stored for the URL, but the run's first request has
        // no cache at all.
        beginRun();
        m_stub->route(QStringLiteral("/list"), stale("stored"));
        const QUrl url = m_stub->url(QStringLiteral("/list"));
        Receiver store;
        start(url, &store);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, kWaitMs);

        HttpRequest::resetSharedCache();
        m_stub->route(QStringLiteral("/list"), StubServer::Reply{.drop = true});
        Receiver first;
        start(url, &first);
        QTRY_COMPARE_WITH_TIMEOUT(first.count(), 1, kWaitMs);
        QVERIFY(!first.last().finished);
    }

    // A 1-second time-out against a 3-second delay must fail with kTimedOutCode, somewhere between
    // 900 and 2500 ms after start.
    void timeOutFails()
    {
        Defaults::setValue(QStringLiteral("REQUEST_TIMEOUT"), 1);
        m_stub->route(QStringLiteral("/slow"), StubServer::Reply{.body = "late", .delayMs = 3000});
        Receiver receiver;
        QElapsedTimer clock;
        clock.start();
        start(m_stub->url(QStringLiteral("/slow")), &receiver);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 900 && elapsed < 2500, qPrintable(QString::number(elapsed)));
        QVERIFY(!receiver.last().finished);
        QCOMPARE(receiver.last().code, HttpRequest::kTimedOutCode);
        QVERIFY(receiver.last().description.contains(QLatin1String("timed out")));
    }

    void networkCheckOnReport_data()
    {
        // Each row gives the reply status (0 stops the server so no answer arrives), whether
        // TestHome reports the network up, and the expected success and alert.
        QTest::addColumn<int>("status"); // 0: the server is down
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<bool>("expectFinish");
        QTest::addColumn<bool>("expectAlert");
        QTest::newRow("500, network up") << 500 << true << false << false;
        QTest::newRow("500, network down") << 500 << false << false << true;
        // A 200 still succeeds while the network is reported down, but the alert is shown; with no
        // answer at all, no alert is shown.
        QTest::newRow("200, network down") << 200 << false << true << true;
        QTest::newRow("no answer, network down") << 0 << false << false << false;
    }

    void networkCheckOnReport()
    {
        QFETCH(int, status);
        QFETCH(bool, networkUp);
        QFETCH(bool, expectFinish);
        QFETCH(bool, expectAlert);
        m_home->setNetworkUp(networkUp);
        m_stub->route(QStringLiteral("/x"), StubServer::Reply{.status = status, .body = "{}"});
        const QUrl url = m_stub->url(QStringLiteral("/x"));
        if (status == 0)
            m_stub->stop();

        Receiver receiver;
        start(url, &receiver);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        QCOMPARE(receiver.last().finished, expectFinish);
        const QList<AlertView *> alerts = AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), expectAlert ? 1 : 0);
        if (expectAlert) {
            QCOMPARE(alerts.first()->title(), QStringLiteral("哎呀！"));
            QCOMPARE(alerts.first()->message(), QStringLiteral("你的网络好像有问题，请重试！"));
            // Dismisses the alert so it does not count in the next row's alert check.
            alerts.first()->clickButton(0);
        }
        if (status == 500)
            QCOMPARE(receiver.last().description, QStringLiteral("错误代码 500"));
    }

    void noCallbackAfterCancelOrDestruction_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("clearDelegatesAndCancel") << false;
        QTest::newRow("request destroyed") << true;
    }

    void noCallbackAfterCancelOrDestruction()
    {
        QFETCH(bool, destroy);
        m_stub->route(QStringLiteral("/cancelled"), StubServer::Reply{.body = "late", .delayMs = 100});
        // The control reply comes 300 ms after the cancelled one would, so once the control is
        // answered the cancelled answer would have arrived too.
        m_stub->route(QStringLiteral("/control"), StubServer::Reply{.body = "control", .delayMs = 400});

        Receiver receiver;
        auto request = std::make_unique<HttpRequest>(m_stub->url(QStringLiteral("/cancelled")));
        request->setDelegate(&receiver, &Receiver::RequestDiFinish, &Receiver::RequestDidFail);
        QSignalSpy finished(request.get(), &HttpRequest::finished);
        QSignalSpy failed(request.get(), &HttpRequest::failed);
        request->startAsynchronous();
        // Cancel while the server is working on it.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->countFor(QStringLiteral("/cancelled")), 1, kWaitMs);
        if (destroy) {
            // Destroying the request also destroys the spies' target, so only the receiver count
            // is checked in this row.
            request.reset();
        } else {
            request->clearDelegatesAndCancel();
            QVERIFY(request->isCancelled());
        }

        // A request started later and answered later than the cancelled one.
        Receiver control;
        start(m_stub->url(QStringLiteral("/control")), &control);
        QTRY_COMPARE_WITH_TIMEOUT(control.count(), 1, kWaitMs);
        QCOMPARE(receiver.count(), 0);
        if (!destroy) {
            QCOMPARE(finished.count(), 0);
            QCOMPARE(failed.count(), 0);
            // A request cleared and cancelled never finishes and emits neither signal.
            QVERIFY(!request->isFinished());
        }
    }

    void cancelAfterAnswerArrived()
    {
        // Two answers arrive together; the first callback cancels the other
        // request, whose answer is already in: it must stay silent.
        m_stub->route(QStringLiteral("/one"), StubServer::Reply{.body = "1"});
        Receiver a;
        Receiver b;
        HttpRequest *first = start(m_stub->url(QStringLiteral("/one?a")), &a);
        HttpRequest *second = start(m_stub->url(QStringLiteral("/one?b")), &b);
        // finished passes the request that finished; the lambda cancels the other one, whose
        // answer may already have arrived.
        auto cancelOther = [&](HttpRequest *done) { (done == first ? second : first)->clearDelegatesAndCancel(); };
        connect(first, &HttpRequest::finished, this, cancelOther);
        connect(second, &HttpRequest::finished, this, cancelOther);
        // The finished signal comes after the delegate callback, so the first answer reaches its
        // receiver before the other request is cancelled.
        QTRY_COMPARE_WITH_TIMEOUT(a.count() + b.count(), 1, kWaitMs);
        Receiver control;
        m_stub->route(QStringLiteral("/control"), StubServer::Reply{.body = "c", .delayMs = 200});
        start(m_stub->url(QStringLiteral("/control")), &control);
        QTRY_COMPARE_WITH_TIMEOUT(control.count(), 1, kWaitMs);
        // The control, answered 200 ms later, shows the cancelled request stayed silent even
        // though its answer had arrived.
        QCOMPARE(a.count() + b.count(), 1);
    }

    void destroyedDelegateGetsNoCallback()
    {
        m_stub->route(QStringLiteral("/d"), StubServer::Reply{.body = "x", .delayMs = 100});
        CountingReceiver::calls = 0;
        // Allocated with new so it can be deleted while the request is still waiting on the 100 ms
        // reply.
        auto *receiver = new CountingReceiver;
        HttpRequest *request = start(m_stub->url(QStringLiteral("/d")), receiver);
        QSignalSpy finished(request, &HttpRequest::finished);
        delete receiver;
        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(CountingReceiver::calls, 0);
        // The request notices its delegate's destruction: no callback reaches it, the finished
        // signal still fires, and delegate() reads null.
        QVERIFY(request->delegate() == nullptr);
    }

    void requestSlotKeepsOnlyTheLatest()
    {
        // The first answer would come first if it were not cancelled.
        m_stub->route(QStringLiteral("/role"), QStringLiteral("n=1"),
                      StubServer::Reply{.body = "first", .delayMs = 50});
        m_stub->route(QStringLiteral("/role"), QStringLiteral("n=2"),
                      StubServer::Reply{.body = "second", .delayMs = 400});
        Receiver receiver;
        auto slot = std::make_unique<RequestSlot>();
        HttpRequest *first = slot->issue(&receiver, m_stub->url(QStringLiteral("/role?n=1")),
                                         &Receiver::RequestDiFinish, &Receiver::RequestDidFail);
        QPointer<HttpRequest> firstGuard(first);
        // Issuing again cancels the first request, so only "second" reaches the receiver even
        // though the first would have answered earlier.
        HttpRequest *second = slot->issue(&receiver, m_stub->url(QStringLiteral("/role?n=2")),
                                          &Receiver::RequestDiFinish, &Receiver::RequestDidFail);
        QVERIFY(second != first);
        QCOMPARE(slot->get(), second);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        QCOMPARE(receiver.last().body, QByteArray("second"));
        // The guard turns null once the slot has released the cancelled request object.
        QTRY_VERIFY_WITH_TIMEOUT(firstGuard.isNull(), kWaitMs); // released

        // Destroying the slot cancels what it holds.
        m_stub->route(QStringLiteral("/role"), QStringLiteral("n=3"),
                      StubServer::Reply{.body = "third", .delayMs = 50});
        slot->issue(&receiver, m_stub->url(QStringLiteral("/role?n=3")), &Receiver::RequestDiFinish,
                    &Receiver::RequestDidFail);
        // Destroying the slot cancels the third request before its 50 ms answer; the control's 300
        // ms delay outlasts it, so the receiver count staying at 1 proves the cancel.
        slot.reset();
        m_stub->route(QStringLiteral("/control"), StubServer::Reply{.body = "c", .delayMs = 300});
        Receiver control;
        start(m_stub->url(QStringLiteral("/control")), &control);
        QTRY_COMPARE_WITH_TIMEOUT(control.count(), 1, kWaitMs);
        QCOMPARE(receiver.count(), 1);
    }

    void startLogsMaskedUrl()
    {
        // Static because a plain function-pointer handler cannot capture a local.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { lines << message; });
        m_stub->route(QStringLiteral("/mobile/login.do"), StubServer::Reply{.body = "{}"});
        Receiver receiver;
        start(m_stub->url(QStringLiteral("/mobile/login.do?email=a%40b.cn&password=0c89fa0f301cccba&sourceId="
                                         "corvina&id=TEST-DEVICE-0001&mobileType=iphone")),
              &receiver);
        // The handler is removed right after start, so the URL line must be logged during start
        // itself, not when the answer arrives.
        qInstallMessageHandler(previous);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.count(), 1, kWaitMs);
        const QString expected = QStringLiteral("requesturl = http://127.0.0.1:%1/mobile/login.do?email=a%40b.cn&"
                                                "password=***&sourceId=corvina&id=TEST-DEVICE-0001&mobileType=iphone")
                                     .arg(m_stub->port());
        QVERIFY2(lines.contains(expected), qPrintable(lines.join(QLatin1Char('\n'))));
        // No part of the password value may reach the log, while the server still receives it
        // whole.
        QVERIFY(!lines.join(QString()).contains(QLatin1String("0cc175b9")));
        // The server still gets the real value.
        QVERIFY(m_stub->requests().first().target.contains("password=0c89fa0f301cccba"));
    }
};

LUMENAR_TEST(HttpRequestTest)

class LogMaskTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void maskedUrl_data()
    {
        // Each row gives a URL, its masked form, and whether the same result is expected through
        // the QUrl overload.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        // QUrl normalises some escapes (%77 -> w); such rows check the text form only.
        QTest::addColumn<bool>("sameAsQUrl");
        // Only the sign value is masked; percent escapes in other values stay as written.
        QTest::newRow("signed question")
            << "http://h/api.php?m=ask&a=question_add&question=%E4%BD%A0%20a&sid=D&datatype=json&sign=0123abcd"
            << "http://h/api.php?m=ask&a=question_add&question=%E4%BD%A0%20a&sid=D&datatype=json&sign=***" << true;
        QTest::newRow("registration with code")
            << "http://h/mobile/registerAndLogin.do?email=a@b.cn&password=secret&nick=n&id=D&sign=ff&capcha=1234"
            << "http://h/mobile/registerAndLogin.do?email=a@b.cn&password=***&nick=n&id=D&sign=***&capcha=***" << true;
        // A doubled & and a key with no value are kept exactly as written; only the token value is
        // masked.
        QTest::newRow("token, doubled &&, key without value")
            << "http://h/mobile/autoLogin.do?kvuser=tok&&flag&sourceId=corvina"
            << "http://h/mobile/autoLogin.do?kvuser=***&&flag&sourceId=corvina" << true;
        // Any key containing password, in any case, is masked, while signature is kept, so sign is
        // matched only as a whole key.
        QTest::newRow("keys containing password, any case")
            << "http://h/x?newPassword=a&PASSWORD=b&passwordx=c&signature=keep"
            << "http://h/x?newPassword=***&PASSWORD=***&passwordx=***&signature=keep" << true;
        // The escaped key is masked too, so keys are compared in decoded form while the text keeps
        // its escapes.
        QTest::newRow("escaped key") << "http://h/x?pass%77ord=a&v=1"
                                     << "http://h/x?pass%77ord=***&v=1" << false;
        QTest::newRow("fragment kept") << "http://h/x?sign=a#top"
                                       << "http://h/x?sign=***#top" << true;
        QTest::newRow("no query") << "http://h/data/101010100.html"
                                  << "http://h/data/101010100.html" << true;
        // An empty secret value is still replaced by ***.
        QTest::newRow("empty secret") << "http://h/x?capcha=&a=1"
                                      << "http://h/x?capcha=***&a=1" << true;
        // What a person wrote about themselves stays out of the log too.
        QTest::newRow("member application")
            << "http://h/api.php?m=app_car&a=apply_member&datatype=json&vantaid=1024&name=%E7%8E%8B%E5%B0%8F%E9%B9%BF"
               "&userid=10001&telephone=13800138000&remark=%E5%91%A8%E6%9C%AB&sign=0a1b"
            << "http://h/api.php?m=app_car&a=apply_member&datatype=json&vantaid=1024&name=***"
               "&userid=10001&telephone=***&remark=***&sign=***"
            << true;
        // Remark is masked whatever its case, while an empty userid and the other booking fields
        // stay as they are.
        QTest::newRow("booking")
            << "http://h/api.php?m=app_reserve&a=save&datatype=json&vantaid=1024&name=Li&telephone=139&count=1"
               "&Remark=x&time=2030-01-02%2010:00&userid=&uuid=D&shopid=7"
            << "http://h/api.php?m=app_reserve&a=save&datatype=json&vantaid=1024&name=***&telephone=***&count=1"
               "&Remark=***&time=2030-01-02%2010:00&userid=&uuid=D&shopid=7"
            << true;
    }

    void maskedUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QFETCH(bool, sameAsQUrl);
        QCOMPARE(LogMask::maskedUrl(url), expected);
        // The QUrl overload is given a URL parsed in strict mode and must produce the same text.
        if (sameAsQUrl)
            QCOMPARE(LogMask::maskedUrl(QUrl(url, QUrl::StrictMode)), expected);
    }

    void maskedDictionary()
    {
        const QJsonValue value = QJsonDocument::fromJson(R"({
            "status": 1, "msg": "登录成功",
            "value": {"userId": "42", "kvuser": "tok-123", "userNick": "n",
                      "list": [{"passWord": "p1"}, {"capcha": 5}, "sign"]},
            "Kuduser": "tok-123", "KpassWord": "p2"})")
                                     .object();
        // Keys are masked at every depth, inside nested objects and in objects held by arrays.
        const QJsonObject masked = LogMask::maskedValue(value).toObject();
        QCOMPARE(masked.value("status").toInt(), 1);
        QCOMPARE(masked.value("msg").toString(), QStringLiteral("登录成功"));
        QCOMPARE(masked.value("Kuduser").toString(), QStringLiteral("***"));
        QCOMPARE(masked.value("KpassWord").toString(), QStringLiteral("***"));
        const QJsonObject inner = masked.value("value").toObject();
        QCOMPARE(inner.value("userId").toString(), QStringLiteral("42"));
        QCOMPARE(inner.value("kvuser").toString(), QStringLiteral("***"));
        const QJsonArray list = inner.value("list").toArray();
        QCOMPARE(list.at(0).toObject().value("passWord").toString(), QStringLiteral("***"));
        // A masked value becomes the string ***, even when the original was a number.
        QCOMPARE(list.at(1).toObject().value("capcha").toString(), QStringLiteral("***"));
        QCOMPARE(list.at(2).toString(), QStringLiteral("sign")); // a value, not a key

        // maskedText leaves no secret in the printed text, while other values, Chinese text
        // included, survive.
        const QString text = LogMask::maskedText(value);
        QVERIFY(!text.contains(QLatin1String("tok-123")));
        QVERIFY(!text.contains(QLatin1String("p1")));
        QVERIFY(text.contains(QStringLiteral("登录成功")));
    }

    void logLines()
    {
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { lines << message; });
        // QJsonObject keeps its keys sorted, so "a" prints before "kvuser" in the expected line
        // below.
        LogMask::logDictionary(QJsonObject{{"kvuser", "tok"}, {"a", 1}});
        // An undefined value is logged as (null).
        LogMask::logDictionary(QJsonValue(QJsonValue::Undefined));
        LogMask::logRequestUrl(QUrl(QStringLiteral("http://h/x?sign=abc&b=2")));
        qInstallMessageHandler(previous);
        QCOMPARE(lines,
                 QStringList({R"(dictionary = {"a":1,"kvuser":"***"})", "dictionary = (null)",
                              "requesturl = http://h/x?sign=***&b=2"}));
    }
};

LUMENAR_TEST(LogMaskTest)

#include "tst_httprequest.moc"
