#pragma once

#include <QString>

#include <functional>

class UserModel;

// The one user session, as the layers below the app reach it. The app
// installs its session at start-up, and what to do when the platform refuses
// the session's token; nothing here looks up the application.
class CurrentSession
{
public:
    // Null: no session (before start-up, after the app is gone).
    static void install(UserModel *user);
    static UserModel *userModel();
    // The session's user identifier; null when there is no session.
    static QString userId();
    // The session's login token (kvuser) while someone is logged in; empty
    // when nobody is.
    static QString token();

    // The platform refused the session's token on a request of the user's
    // own: the installed handler logs out (nothing happens without one).
    static void setRejectionHandler(std::function<void()> handler);
    static void rejected();
};
