#pragma once

class LumenarAppDelegate;

// The running application delegate, for the shell code that is handed only
// the shared helpers. The delegate is one and registers itself on creation.
// Lower layers never ask it for anything: the app installs the session
// (CurrentSession) and the notice sink (Notices) at start-up instead.
class AppContext
{
public:
    // The most recently created context still alive; nullptr outside a run.
    static AppContext *current();

    virtual LumenarAppDelegate *appDelegate() = 0;

protected:
    AppContext();
    virtual ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;
};
