/*
 * Holds at most one request: create() cancels the held one first, and start() records the new one
 * so that cancel() or the destructor can stop it.
 */
#include "service/RequestSlot.h"

HttpRequest *RequestSlot::create(const QUrl &url)
{
    cancel();
    auto *request = HttpRequest::requestWithURL(url);
    request->setDefaultResponseEncoding("UTF-8");
    return request;
}

HttpRequest *RequestSlot::start(HttpRequest *request)
{
    m_request = request;
    request->startAsynchronous();
    return request;
}

void RequestSlot::cancel()
{
    if (m_request) {
        m_request->clearDelegatesAndCancel();
        m_request->deleteLater();
    }
    m_request = nullptr;
}
