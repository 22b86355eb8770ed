#pragma once

#include <QString>

class LumenarAppDelegate;
class MessageView;
class UserModel;

// What the lower layers may ask of the running application without linking
// to it. The application delegate is one and registers itself on creation.
class AppContext
{
public:
    // The most recently created context still alive; nullptr outside a run.
    static AppContext *current();

    virtual LumenarAppDelegate *appDelegate() = 0;
    virtual UserModel *userModel() const = 0;
    // The session's user identifier; null when there is no session.
    virtual QString currentUserId() const = 0;
    // The session's login token (kvuser) while someone is logged in; empty
    // when nobody is.
    virtual QString sessionToken() const = 0;
    // The platform refused the session's token on a request of the user's
    // own: log out as the menu's logout does and offer the sign-in screen.
    virtual void sessionRejected() = 0;
    virtual MessageView *messageView() const = 0;

protected:
    AppContext();
    virtual ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;
};
