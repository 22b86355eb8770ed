#pragma once

#include "DemoReply.h"

#include <QString>
#include <optional>

class DemoContext;
class DemoRequest;

// Who may act for the user a request names in "userid": only the holder of a
// live session token of that user, sent as "Authorization: Bearer <kvuser>".
// The request catalogue's URLs cannot carry proof of identity (their signing
// suffix ships inside the client), so the router asks this class before any
// user-scoped handler reads or changes anything.
class UserAuthority
{
public:
    enum class Scope {
        None,      // not about a user
        Required,  // always names a user (member status, application)
        WhenNamed, // a user when one is named, else the device or a guest
    };

    static constexpr int kRefusalStatus = 401;

    // Nothing when the request may go on; otherwise the refusal to send.
    // An accepted token's session is kept alive by the use.
    static std::optional<DemoReply> check(const DemoRequest &request, DemoContext &context, Scope scope);

    // The user id the request names: "" for none (absent, empty, or the
    // "(null)" / "null" the clients send for nobody).
    static QString namedUser(const DemoRequest &request);
    // The token of an "Authorization: Bearer" header; null when there is none.
    static QString bearerToken(const DemoRequest &request);
    // HTTP 401 with the envelope's status 0 and "请先登录".
    static DemoReply refusal();
};
