/*
 * Follows a screen's request slot rather than one request, spinning short event loops until the
 * slot is empty, its request has finished, or timeoutMs runs out.
 */
#include "support/RequestWait.h"

#include "service/HttpRequest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool waitForRequestSlot(const std::function<HttpRequest *()> &slot, int timeoutMs)
{
    auto ended = [&slot] {
        HttpRequest *request = slot();
        return !request || request->isFinished();
    };
    QElapsedTimer clock;
    clock.start();
    while (!ended() && clock.elapsed() < timeoutMs) {
        // Each pass ends on finish, failure, destruction or 20 ms, then re-reads the slot.
        QEventLoop loop;
        HttpRequest *request = slot();
        QObject::connect(request, &HttpRequest::finished, &loop, &QEventLoop::quit);
        QObject::connect(request, &HttpRequest::failed, &loop, &QEventLoop::quit);
        QObject::connect(request, &QObject::destroyed, &loop, &QEventLoop::quit);
        // A replaced request may end without a word.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return ended();
}
