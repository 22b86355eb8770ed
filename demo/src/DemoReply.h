#pragma once

#include <QByteArray>
#include <QFuture>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

// One answer of the platform: HTTP status, content type, body and how long the client
// may keep it. Route handlers build it with the factories; the router decides the
// cache lifetime from the route's kind and whether the answer is a success.
class DemoReply
{
public:
    static constexpr const char *kJsonType = "application/json; charset=utf-8";
    static constexpr const char *kHtmlType = "text/html; charset=utf-8";
    static constexpr const char *kTextType = "text/plain; charset=utf-8";

    // The envelope {"status", "msg", "value"}; a missing value is sent as "" (the
    // platform's way of saying "nothing").
    static DemoReply envelope(int status, const QString &msg, const QJsonValue &value = QJsonValue());
    static DemoReply success(const QJsonValue &value, const QString &msg = QString());
    // A refusal; HTTP 200 unless another status says more (401: log in first).
    static DemoReply failure(const QString &msg, int httpStatus = 200);
    // Any JSON document outside the envelope (the weather feed).
    static DemoReply json(const QJsonValue &document);
    static DemoReply html(const QString &page, int httpStatus = 200);
    // Any other body (pictures), sent with the given content type.
    static DemoReply bytes(const QByteArray &body, const QByteArray &contentType);
    static DemoReply notFound();
    // 503 with Retry-After: the platform has too much work queued to take this now.
    static DemoReply busy();
    // An answer that is not ready yet (work done off the request thread): the
    // server sends it once the future has it.
    static DemoReply later(QFuture<DemoReply> answer);

    bool isLater() const { return bool(m_later); }
    QFuture<DemoReply> laterAnswer() const;

    // Further response headers, sent as given.
    DemoReply &header(const QByteArray &name, const QByteArray &value)
    {
        m_headers.append({name, value});
        return *this;
    }
    const QList<QPair<QByteArray, QByteArray>> &headers() const { return m_headers; }

    int httpStatus() const { return m_httpStatus; }
    const QByteArray &contentType() const { return m_contentType; }
    const QByteArray &body() const { return m_body; }
    // A successful answer (HTTP 200 and, for an envelope, status 1).
    bool isSuccess() const { return m_success; }

    // Seconds the client may reuse the answer; 0 = must not be stored.
    // kNoStore: never stored; 0: stored but revalidated every time; N > 0:
    // reusable for N seconds.
    static constexpr int kNoStore = -1;
    int maxAge() const { return m_maxAge; }
    void setMaxAge(int seconds) { m_maxAge = seconds; }

private:
    int m_httpStatus = 200;
    QByteArray m_contentType;
    QByteArray m_body;
    bool m_success = false;
    int m_maxAge = kNoStore;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    std::shared_ptr<QFuture<DemoReply>> m_later;
};
