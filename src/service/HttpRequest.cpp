#include "service/HttpRequest.h"

#include "service/ResponseCache.h"

#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "service/CurrentSession.h"
#include "service/LogMask.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "util/CheckNetwork.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <algorithm>
#include <memory>
#include <utility>

namespace {
// Owned here for the whole run (or until resetSharedCache); the manager owns
// the cache.
QNetworkAccessManager *s_manager = nullptr;
QNetworkDiskCache *s_cache = nullptr;
// Set by the first start of a run; requests created before that have no cache.
bool s_cacheIsDefault = false;
bool s_answersHeld = false;
// Answers waiting for the hold to be lifted, in their order of arrival.
QList<std::pair<QPointer<HttpRequest>, void (HttpRequest::*)()>> s_heldAnswers;

const QString kServerErrorDomain = QStringLiteral("服务端错误");

QByteArray charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> params = contentType.split(';');
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray param = params.at(i).trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = param.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QByteArray();
}

// The session's token for a request to this address, or nothing.
QString sessionTokenFor(const QUrl &url)
{
    if (!NetURL::isSessionService(url))
        return QString();
    const QString token = CurrentSession::token();
    // A token a header cannot carry as it is goes nowhere.
    for (const QChar c : token) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return QString();
    }
    return token;
}

// Once per session: a later refusal of the same token finds it gone.
void endRefusedSession(const QString &token)
{
    if (!token.isEmpty() && CurrentSession::token() == token)
        CurrentSession::rejected();
}
}

HttpRequest::HttpRequest(const QUrl &url, QObject *parent)
    : QObject(parent),
      m_url(url),
      m_usesCache(s_cacheIsDefault)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpRequest::onTimeout);
}

HttpRequest::~HttpRequest()
{
    m_cancelled = true;
    detachReply(true);
}

HttpRequest *HttpRequest::requestWithURL(const QUrl &url, QObject *parent)
{
    return new HttpRequest(url, parent);
}

QString HttpRequest::cacheDirectory()
{
    return AppPaths::cachesDir() + QLatin1Char('/') + QLatin1String(kCacheFolderName);
}

QNetworkAccessManager *HttpRequest::sharedManager()
{
    if (!s_manager) {
        s_manager = new QNetworkAccessManager;
        // Not handed to the manager: the network layer would substitute
        // stored bodies for 5xx answers and on 304s without a stored body.
        s_cache = new ResponseCache(s_manager);
        s_cache->setCacheDirectory(cacheDirectory());
        s_cache->setMaximumCacheSize(kCacheMaximumBytes);
    }
    return s_manager;
}

QNetworkDiskCache *HttpRequest::sharedCache()
{
    sharedManager();
    return s_cache;
}

void HttpRequest::resetSharedCache()
{
    // Deleting the manager deletes its replies without a finished signal;
    // the requests hold them through QPointer.
    delete s_manager;
    s_manager = nullptr;
    s_cache = nullptr;
    s_cacheIsDefault = false;
}

void HttpRequest::removeStoredResponses()
{
    QDir(cacheDirectory()).removeRecursively();
    if (s_cache) {
        // Lays the folder out again and recounts its (now empty) size.
        s_cache->setCacheDirectory(cacheDirectory());
        s_cache->clear();
    }
}

int HttpRequest::timeoutSeconds()
{
    const int seconds = Defaults::integer(QStringLiteral("REQUEST_TIMEOUT"), kDefaultTimeoutSeconds);
    if (seconds <= 0)
        return kDefaultTimeoutSeconds;
    return std::clamp(seconds, kMinimumTimeoutSeconds, kMaximumTimeoutSeconds);
}

void HttpRequest::startAsynchronous()
{
    if (m_started || m_cancelled)
        return;
    m_started = true;
    s_cacheIsDefault = true;

    LogMask::logRequestUrl(m_url);

    m_sessionToken = sessionTokenFor(m_url);
    // Nothing sent with the token, and no personal answer, is stored or served.
    m_cacheable = m_usesCache && m_sessionToken.isEmpty() && !ResponseCache::isPrivate(m_url);
    if (m_cacheable) {
        m_stored = static_cast<ResponseCache *>(sharedCache())->storedEntry(m_url);
        if (m_stored && ResponseCache::isFresh(m_stored->metaData)) {
            // Answered as if from the network: later, on the main thread.
            QTimer::singleShot(0, this, &HttpRequest::serveFreshEntry);
            return;
        }
    }
    sendToNetwork(m_stored.has_value());
}

void HttpRequest::holdAnswers()
{
    s_answersHeld = true;
}

void HttpRequest::releaseAnswers()
{
    s_answersHeld = false;
    const auto held = std::exchange(s_heldAnswers, {});
    for (const auto &[request, handler] : held)
        if (request)
            (request.data()->*handler)();
}

bool HttpRequest::answersHeld()
{
    return s_answersHeld;
}

int HttpRequest::heldAnswerCount()
{
    return int(s_heldAnswers.size());
}

bool HttpRequest::deliverNow(void (HttpRequest::*handler)())
{
    if (!s_answersHeld)
        return true;
    s_heldAnswers.append({QPointer<HttpRequest>(this), handler});
    return false;
}

void HttpRequest::serveFreshEntry()
{
    if (m_cancelled || m_finished || !deliverNow(&HttpRequest::serveFreshEntry))
        return;
    serveBody(m_stored->metaData, m_stored->body);
    reportHttpAnswer();
}

void HttpRequest::sendToNetwork(bool withValidators)
{
    QNetworkRequest request(m_url);
    // Accept-Encoding is left to the network layer: it then asks for gzip
    // and inflates the body itself (it would not if we set the header).
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!m_sessionToken.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + m_sessionToken.toLatin1());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
    m_sentValidators = false;
    if (withValidators && m_stored) {
        for (const auto &[name, value] : ResponseCache::validatorsOf(m_stored->metaData)) {
            request.setRawHeader(name, value);
            m_sentValidators = true;
        }
    }

    QNetworkReply *reply = sharedManager()->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, &HttpRequest::onReplyFinished);
    // The time-out counts inactivity: any sign of life restarts it.
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpRequest::restartTimer);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpRequest::restartTimer);
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpRequest::restartTimer);
    m_timer.setInterval(timeoutSeconds() * 1000);
    m_timer.start();
}

void HttpRequest::restartTimer()
{
    if (m_reply && !m_cancelled)
        m_timer.start();
}

void HttpRequest::detachReply(bool abort)
{
    m_timer.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->disconnect(this);
    if (abort)
        reply->abort();
    reply->deleteLater();
}

void HttpRequest::clearDelegatesAndCancel()
{
    clearDelegates();
    cancel();
}

void HttpRequest::clearDelegates()
{
    disconnect(m_finishLink);
    disconnect(m_failLink);
    m_delegate = nullptr;
}

void HttpRequest::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    const bool wasRunning = !m_reply.isNull();
    detachReply(true);
    if (wasRunning && !m_finished)
        setError(QLatin1String(kTransportErrorDomain), kCancelledCode, QStringLiteral("The request was cancelled"));
    // A cancelled request reports nothing.
}

void HttpRequest::onReplyFinished()
{
    if (!m_reply || m_cancelled)
        return;
    // The time-out does not run while the answer waits.
    m_timer.stop();
    if (deliverNow(&HttpRequest::handleReply))
        handleReply();
}

void HttpRequest::handleReply()
{
    QNetworkReply *reply = m_reply;
    if (!reply || m_cancelled)
        return;
    detachReply(false);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Errors below the content range are the connection's (refused, closed,
    // timed out, proxy); an HTTP status alone is an answer, whatever it is.
    const bool connectionError = error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (!status.isValid() || connectionError) {
        failTransport(kConnectionFailureCode, reply->errorString());
        return;
    }
    const int statusCode = status.toInt();
    const QList<QNetworkReply::RawHeaderPair> headers = reply->rawHeaderPairs();
    const QByteArray body = reply->readAll();
    ResponseCache *cache = static_cast<ResponseCache *>(sharedCache());

    if (statusCode == kHttpNotModified && m_sentValidators && m_stored) {
        cache->refreshAnswer(m_url, *m_stored, headers);
        serveBody(m_stored->metaData, m_stored->body);
        reportHttpAnswer();
        return;
    }
    if (statusCode == kHttpNotModified && m_cacheable && !m_refetched) {
        // Nothing stored to stand behind the 304: ask again, unconditionally.
        m_refetched = true;
        m_stored.reset();
        cache->remove(m_url);
        sendToNetwork(false);
        return;
    }
    m_statusCode = statusCode;
    m_body = body;
    m_headers = headers;
    m_fromCache = false;
    if (m_cacheable && statusCode == kHttpOk)
        cache->storeAnswer(m_url, headers, body);
    reportHttpAnswer();
}

void HttpRequest::onTimeout()
{
    if (!m_reply || m_cancelled)
        return;
    detachReply(true);
    failTransport(kTimedOutCode, QStringLiteral("The request timed out"));
}

void HttpRequest::failTransport(int code, const QString &description)
{
    if (m_usesCache && serveStoredResponse()) {
        reportHttpAnswer();
        return;
    }
    m_finished = true;
    setError(QLatin1String(kTransportErrorDomain), code, description);
    reportFailure();
}

bool HttpRequest::serveStoredResponse()
{
    if (!m_cacheable)
        return false;
    if (!m_stored)
        m_stored = static_cast<ResponseCache *>(sharedCache())->storedEntry(m_url);
    if (!m_stored)
        return false;
    serveBody(m_stored->metaData, m_stored->body);
    return true;
}

void HttpRequest::serveBody(const QNetworkCacheMetaData &metaData, const QByteArray &body)
{
    m_body = body;
    m_headers = metaData.rawHeaders();
    m_statusCode = kHttpOk; // only answers of 200 are stored
    m_fromCache = true;
}

void HttpRequest::reportHttpAnswer()
{
    m_finished = true;
    QPointer<HttpRequest> self(this);
    // Only for its alert: the answer does not change what follows.
    CheckNetwork::isExistenceNetwork();
    if (!self || m_cancelled)
        return;
    // Read before the delegate runs: it may release this request.
    const QString refusedToken = refusesSession() ? m_sessionToken : QString();
    if (m_statusCode == kHttpOk) {
        reportSuccess();
    } else {
        if (!m_hasError)
            setError(kServerErrorDomain, kServerErrorCode, QString::asprintf("错误代码 %d", m_statusCode));
        reportFailure();
    }
    endRefusedSession(refusedToken);
}

bool HttpRequest::refusesSession() const
{
    if (m_sessionToken.isEmpty() || m_fromCache || !NetURL::isUserScoped(m_url))
        return false;
    if (m_statusCode == kHttpUnauthorized)
        return true;
    if (m_statusCode != kHttpOk)
        return false;
    const ResponseEnvelope envelope(ResponseEnvelope::parse(*this));
    return envelope.status() == 0 && envelope.msg() == QString::fromUtf8(kLoginRequiredMessage);
}

void HttpRequest::reportSuccess()
{
    emit finished(this);
}

void HttpRequest::reportFailure()
{
    emit failed(this);
}

void HttpRequest::setError(const QString &domain, int code, const QString &description)
{
    m_hasError = true;
    m_errorDomain = domain;
    m_errorCode = code;
    m_errorDescription = description;
}

QString HttpRequest::responseString() const
{
    std::optional<QStringConverter::Encoding> encoding;
    const QByteArray charset = charsetOf(responseHeader("Content-Type"));
    if (!charset.isEmpty())
        encoding = QStringConverter::encodingForName(charset.constData());
    if (!encoding && !m_defaultEncoding.isEmpty())
        encoding = QStringConverter::encodingForName(m_defaultEncoding.constData());
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(m_body);
}

QByteArray HttpRequest::responseHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}
