#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>
#include <type_traits>

#include "service/ResponseCache.h"

class QNetworkAccessManager;
class QNetworkDiskCache;

// One asynchronous GET, as every screen runs it: a delegate with its finish
// and fail callbacks taking (HttpRequest *), a time-out (setting
// REQUEST_TIMEOUT, 20 s), UTF-8 as the default body encoding, gzip, and the
// permanent response cache in Library/Caches/ASIHTTPRequestCache:
//  - a fresh stored response is used without asking the server,
//  - a stale one is revalidated with its validators (its body is held from
//    the start, so emptying the cache meanwhile does not lose it); a 304
//    with nothing stored behind it is fetched again in full,
//  - a request that gets no HTTP answer at all falls back to the stored
//    response; an HTTP answer other than 200 always fails.
// Only answers of HTTP 200 are stored, and never those of private requests
// (ResponseCache::isPrivate).
// While a session is logged in, requests to the content API and the account
// service (NetURL::isSessionService) carry its token in an
// "Authorization: Bearer" header; the URL stays as it is. Such a request
// neither reads nor writes the cache, and follows no redirect to another
// origin. When the platform refuses the token on a user-scoped request
// (HTTP 401, or status 0 with "请先登录"), the delegate hears the answer as
// usual and then the session is logged out (CurrentSession::rejected).
// Every HTTP answer (a stored one included) runs the network check first,
// for its alert. Success is HTTP 200 only; anything else fails with
// "错误代码 %d". Transport failures fail without the check. A cancelled
// request reports nothing.
// The first request of a run neither reads nor writes the cache.
class HttpRequest : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutSeconds = 20;
    static constexpr int kServerErrorCode = 11;
    static constexpr int kHttpOk = 200;
    // Generous: the cache is emptied weekly at start-up anyway.
    static constexpr qint64 kCacheMaximumBytes = 256LL * 1024 * 1024;
    static constexpr const char *kCacheFolderName = "ASIHTTPRequestCache";
    // Transport failures (no HTTP answer at all).
    static constexpr const char *kTransportErrorDomain = "HttpRequestErrorDomain";
    static constexpr int kConnectionFailureCode = 1;
    static constexpr int kTimedOutCode = 2;
    static constexpr int kCancelledCode = 4;
    static constexpr int kHttpNotModified = 304;
    static constexpr int kHttpUnauthorized = 401;
    // The platform's answer to a request it needs a login for.
    static constexpr const char *kLoginRequiredMessage = "请先登录";
    // REQUEST_TIMEOUT is clamped to this range (seconds).
    static constexpr int kMinimumTimeoutSeconds = 1;
    static constexpr int kMaximumTimeoutSeconds = 600;
    static int timeoutSeconds();

    explicit HttpRequest(const QUrl &url, QObject *parent = nullptr);
    ~HttpRequest() override;

    static HttpRequest *requestWithURL(const QUrl &url, QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    // The delegate's finish and fail callbacks, checked by the compiler: they
    // run on finished / failed (before receivers connected later), never
    // once the delegate is destroyed. A new delegate replaces the previous one.
    template <typename Delegate, typename Receiver>
    void setDelegate(Delegate *delegate, void (Receiver::*didFinish)(HttpRequest *),
                     void (Receiver::*didFail)(HttpRequest *))
    {
        static_assert(std::is_base_of_v<Receiver, Delegate> && std::is_base_of_v<QObject, Receiver>,
                      "the callbacks must be members of the delegate");
        clearDelegates();
        m_delegate = delegate;
        m_finishLink = connect(this, &HttpRequest::finished, delegate, didFinish, Qt::DirectConnection);
        m_failLink = connect(this, &HttpRequest::failed, delegate, didFail, Qt::DirectConnection);
    }
    QObject *delegate() const { return m_delegate; }
    void setDefaultResponseEncoding(const QByteArray &encoding) { m_defaultEncoding = encoding; }

    void startAsynchronous();
    // Cancels and guarantees that no callback of this request runs any more.
    void clearDelegatesAndCancel();
    void clearDelegates();
    void cancel();

    bool isFinished() const { return m_finished; }
    bool isCancelled() const { return m_cancelled; }
    int responseStatusCode() const { return m_statusCode; }
    QByteArray responseData() const { return m_body; }
    QString responseString() const;
    QByteArray responseHeader(const QByteArray &name) const;
    bool didUseCachedResponse() const { return m_fromCache; }
    // Sent with the session's token (known once started).
    bool sentSessionToken() const { return !m_sessionToken.isEmpty(); }
    bool usesCache() const { return m_usesCache; }

    bool hasError() const { return m_hasError; }
    QString errorDomain() const { return m_errorDomain; }
    int errorCode() const { return m_errorCode; }
    QString errorDescription() const { return m_errorDescription; }

    // The shared manager and cache (created on first use in the current home).
    static QNetworkAccessManager *sharedManager();
    static QNetworkDiskCache *sharedCache();
    static QString cacheDirectory();
    // Forget the shared cache and the "first request" state (new home, tests).
    static void resetSharedCache();
    // Deletes every stored response (the weekly cleaning). Requests in flight
    // and the "first request" state are left alone.
    static void removeStoredResponses();

    // While held, answers that arrive (from the network or the cache) wait,
    // in their order of arrival, until the hold is lifted: the launch draws its
    // first frame before it handles any answer.
    static void holdAnswers();
    static void releaseAnswers();
    static bool answersHeld();
    static int heldAnswerCount();

Q_SIGNALS:
    void finished(HttpRequest *request);
    void failed(HttpRequest *request);

private:
    void sendToNetwork(bool withValidators);
    void serveFreshEntry();
    void onReplyFinished();
    void handleReply();
    // False when the answer must wait for the hold to be lifted.
    bool deliverNow(void (HttpRequest::*handler)());
    void onTimeout();
    void restartTimer();
    void detachReply(bool abort);
    void failTransport(int code, const QString &description);
    void reportHttpAnswer();
    void reportSuccess();
    void reportFailure();
    bool serveStoredResponse();
    void serveBody(const QNetworkCacheMetaData &metaData, const QByteArray &body);
    void setError(const QString &domain, int code, const QString &description);
    // The answer refuses the token this user-scoped request carried.
    bool refusesSession() const;

    QUrl m_url;
    QPointer<QObject> m_delegate;
    QMetaObject::Connection m_finishLink;
    QMetaObject::Connection m_failLink;
    QByteArray m_defaultEncoding = "UTF-8";
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    bool m_usesCache = false;
    // The session's token, when the request carries it.
    QString m_sessionToken;
    // Uses the cache and is not private.
    bool m_cacheable = false;
    // The stored answer this request is revalidating.
    std::optional<ResponseCache::Entry> m_stored;
    bool m_sentValidators = false;
    bool m_refetched = false;
    bool m_started = false;
    bool m_finished = false;
    bool m_cancelled = false;
    bool m_fromCache = false;
    bool m_hasError = false;
    int m_statusCode = 0;
    QByteArray m_body;
    QList<QNetworkReply::RawHeaderPair> m_headers;
    QString m_errorDomain;
    int m_errorCode = 0;
    QString m_errorDescription;
};
