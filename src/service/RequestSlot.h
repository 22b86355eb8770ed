#pragma once

#include "service/HttpRequest.h"

#include <QPointer>

// The request of one role of a screen (e.g. its category request): issuing a
// new one cancels the previous one first, and the slot cancels what it holds
// when it is destroyed, so no callback can reach a destroyed screen.
class RequestSlot
{
public:
    RequestSlot() = default;
    RequestSlot(const RequestSlot &) = delete;
    RequestSlot &operator=(const RequestSlot &) = delete;
    ~RequestSlot() { cancel(); }

    // Cancels the previous request, then starts GET url with the delegate's
    // finish and fail callbacks, e.g.
    // issue(this, url, &Screen::RequestDiFinish, &Screen::RequestDidFail).
    template <typename Delegate, typename Receiver>
    HttpRequest *issue(Delegate *delegate, const QUrl &url, void (Receiver::*didFinish)(HttpRequest *),
                       void (Receiver::*didFail)(HttpRequest *))
    {
        HttpRequest *request = create(url);
        request->setDelegate(delegate, didFinish, didFail);
        return start(request);
    }
    void cancel();
    HttpRequest *get() const { return m_request; }
    explicit operator bool() const { return !m_request.isNull(); }

private:
    HttpRequest *create(const QUrl &url);
    HttpRequest *start(HttpRequest *request);

    QPointer<HttpRequest> m_request;
};
