/*
 * Keeps the installed session pointer and one rejection handler in file-local state. Readers get
 * null or empty results while nothing is installed.
 */
#include "service/CurrentSession.h"

#include "service/UserModel.h"

namespace {
UserModel *s_user = nullptr;

std::function<void()> &rejectionHandler()
{
    // A function-local static, built on first use.
    static std::function<void()> handler;
    return handler;
}
} // namespace

void CurrentSession::install(UserModel *user)
{
    s_user = user;
}

UserModel *CurrentSession::userModel()
{
    return s_user;
}

QString CurrentSession::userId()
{
    return s_user ? s_user->userId() : QString();
}

QString CurrentSession::token()
{
    // Empty unless the user is marked registered, so a kvuser left in a logged-out session is
    // never sent.
    return s_user && s_user->hadRegist() ? s_user->kvuser() : QString();
}

void CurrentSession::setRejectionHandler(std::function<void()> handler)
{
    rejectionHandler() = std::move(handler);
}

void CurrentSession::rejected()
{
    // Copied first, so a handler that calls setRejectionHandler does not replace the function
    // while it is running.
    const std::function<void()> handler = rejectionHandler();
    if (handler)
        handler();
}
