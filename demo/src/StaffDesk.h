#pragma once

#include "DemoReply.h"
#include "DemoRoute.h"
#include "StaffForm.h"
#include "StaffRole.h"
#include "StaffSession.h"

#include <QString>
#include <functional>
#include <optional>

class DemoContext;
class DemoRequest;

// What every page of the staff desk shares: the checks before a handler runs,
// the page frame, refusals, redirects and cookies.
//
// A guarded handler runs only for a live session of an account that has
// changed its one-time password and whose role covers the area; a POST must
// besides carry the session's form token. Each check comes before anything is
// read, and a refusal changes nothing: a Chinese message page, or for a
// request that accepts JSON the envelope with status 0 and "msg".
class StaffDesk
{
public:
    static constexpr const char *kCookie = "lumenar_staff";
    static constexpr const char *kLoginCookie = "lumenar_staff_login";
    static constexpr const char *kCsrfField = "csrf";

    using Handler =
        std::function<DemoReply(const DemoRequest &, DemoContext &, const StaffSession &, const StaffForm &)>;

    // A handler behind the checks; no area: any role (the home page).
    static DemoRoute::Handler guarded(std::optional<StaffRole::Area> area, Handler handler);
    // The session of the request's cookie, if alive.
    static std::optional<StaffSession> sessionOf(const DemoRequest &request, DemoContext &context);

    // A page in the desk's frame (its menu for the session's role).
    static DemoReply page(DemoContext &context, const QString &title, const QString &body, const StaffSession *session,
                          int status = 200);
    static DemoReply refusal(const DemoRequest &request, DemoContext &context, int status, const QString &message,
                             const StaffSession *session = nullptr);
    // 303 to a page of the desk.
    static DemoReply redirect(const QString &to);
    // A page saying what was done, with a link back.
    static DemoReply done(DemoContext &context, const StaffSession &session, const QString &message,
                          const QString &back);

    static QString escape(const QString &text);
    static QString csrfField(const StaffSession &session);
    static QString cookieOf(const DemoRequest &request, const char *name);
    // A Set-Cookie value: HttpOnly, SameSite=Strict, the desk's path, Secure
    // when the proxy in front says the request came over TLS.
    static QByteArray cookie(const DemoRequest &request, const char *name, const QString &value, int maxAgeSecs);
    static QString timeText(qint64 seconds);
    static qint64 now();
    // The number in the path (the first capture).
    static std::optional<qint64> idArg(const DemoRequest &request);
    static QString styleSheet();
};
