#pragma once

#include <QString>
#include <optional>

class DemoStore;

// The login sessions of the account service. A token is 256 random bits from
// the system's generator, handed to the client once (as "kvuser", 64 hex
// digits) and kept only as its SHA-256, with the user and the time of its last
// use. A session ends when it has not been used for the lifetime (each use
// moves the end) and when the user's password changes: every session carries
// the password version (users.password_version) it was opened under, and only
// sessions of the current version count.
class SessionTokens
{
public:
    // Uses closer together than this do not move the session's end again
    // (saves a write on every request).
    static constexpr int kTouchGranularitySecs = 60;

    SessionTokens(DemoStore &store, int lifetimeSecs);

    // A new session for the user under the current password version; empty
    // when it could not be stored. Sessions of older versions and sessions that
    // ran out are dropped on the way.
    QString open(qint64 userId, qint64 now);
    // The user the token belongs to, if its session is alive. Changes nothing.
    std::optional<qint64> userOf(const QString &token, qint64 now) const;
    // Moves the end of the token's session (a use on behalf of its user).
    void touch(const QString &token, qint64 now);
    // A new password: its version goes up and every session of the user ends.
    bool passwordChanged(qint64 userId);

    // The SHA-256 hex of a token, as it is stored.
    static QString digestOf(const QString &token);
    // 32 random bytes as 64 hex digits (customer and staff sessions alike).
    static QString randomToken();
    // A token as the clients send it: 64 hex digits. Anything else is no token.
    static bool looksLikeToken(const QString &token);

private:
    DemoStore &m_store;
    int m_lifetimeSecs;
};
