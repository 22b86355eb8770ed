#include "service/RequestSlot.h"

HttpRequest *RequestSlot::issue(QObject *delegate, const QUrl &url, const char *finishSlot,
                                const char *failSlot)
{
    cancel();
    auto *request = HttpRequest::requestWithURL(url);
    request->setDelegate(delegate);
    request->setDefaultResponseEncoding("UTF-8");
    request->setDidFailSelector(failSlot);
    request->setDidFinishSelector(finishSlot);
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
