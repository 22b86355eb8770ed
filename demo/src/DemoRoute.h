#pragma once

#include "DemoReply.h"
#include "SignatureCheck.h"
#include "UserAuthority.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class DemoContext;
class DemoRequest;

// One entry of the route table: the handler and how the router treats its answers.
// Set up fluently where the route is added:
//   router.api("ask", "answering", &answering).mutating().signedWith(SignatureCheck::Scheme::WholeUrl);
class DemoRoute
{
public:
    using Handler = std::function<DemoReply(const DemoRequest &, DemoContext &)>;

    // Seconds a successful read-only answer may be reused by the client
    // without asking. Lists change when users post, so by default the client
    // revalidates (and gets 304 when nothing changed).
    static constexpr int kReadMaxAge = 0;

    explicit DemoRoute(Handler handler = {})
        : m_handler(std::move(handler))
    {
    }

    // The operation changes state: its answers are never cached.
    DemoRoute &mutating()
    {
        m_mutating = true;
        return *this;
    }
    // A successful answer may be reused for this many seconds (read-only routes).
    DemoRoute &maxAge(int seconds)
    {
        m_maxAge = seconds;
        return *this;
    }
    // Checks "sign" with this scheme whenever the request carries one.
    DemoRoute &signedWith(SignatureCheck::Scheme scheme)
    {
        m_scheme = scheme;
        return *this;
    }
    // A request without a valid "sign" is refused even when it carries none.
    DemoRoute &signatureRequired()
    {
        m_signatureRequired = true;
        return *this;
    }
    // A request carrying this key must carry a valid "sign" (the booking with an item).
    DemoRoute &signatureRequiredWith(const char *key)
    {
        m_signedWhenKey = QString::fromLatin1(key);
        return *this;
    }
    // The route takes POST (a staff desk form) besides GET.
    DemoRoute &takesPost()
    {
        m_takesPost = true;
        m_mutating = true;
        return *this;
    }
    // Answers only for the user the request names in "userid", to the holder of
    // that user's session token (UserAuthority); its answers are never stored.
    DemoRoute &forUser(UserAuthority::Scope scope)
    {
        m_userScope = scope;
        return *this;
    }
    // Keys the catalogue itself places outside the signed text (registration's code
    // piece). A signed request with any other piece there is refused, and the handler
    // sees only the signed pieces and these.
    DemoRoute &unsignedPieces(std::initializer_list<const char *> keys)
    {
        for (const char *key : keys)
            m_unsignedKeys.insert(QString::fromLatin1(key));
        return *this;
    }

    const Handler &handler() const { return m_handler; }
    bool isMutating() const { return m_mutating; }
    bool isTakingPost() const { return m_takesPost; }
    int readMaxAge() const { return m_maxAge; }
    const std::optional<SignatureCheck::Scheme> &scheme() const { return m_scheme; }
    bool isSignatureRequired() const { return m_signatureRequired; }
    const QString &signedWhenKey() const { return m_signedWhenKey; }
    const QSet<QString> &unsignedKeys() const { return m_unsignedKeys; }
    UserAuthority::Scope userScope() const { return m_userScope; }

private:
    Handler m_handler;
    bool m_mutating = false;
    bool m_takesPost = false;
    int m_maxAge = kReadMaxAge;
    std::optional<SignatureCheck::Scheme> m_scheme;
    bool m_signatureRequired = false;
    QString m_signedWhenKey;
    QSet<QString> m_unsignedKeys;
    UserAuthority::Scope m_userScope = UserAuthority::Scope::None;
};
