#pragma once

#include "StaffSession.h"

#include <QString>
#include <optional>

class DemoStore;

// The staff desk's sessions: a token of 256 random bits in a cookie, kept only
// as its SHA-256, ending kLifetimeSecs after the login whatever the use, at
// logout, and when the account's password changes. Each session has its own
// random form token that every form of the desk carries.
class StaffSessions
{
public:
    static constexpr int kLifetimeSecs = 8 * 3600;

    explicit StaffSessions(DemoStore &store);

    // A new session; empty when it could not be stored.
    QString open(const StaffMember &member, qint64 now);
    std::optional<StaffSession> find(const QString &token, qint64 now) const;
    void close(const QString &token);

    // Compares two tokens in a time that does not depend on where they differ.
    static bool sameToken(const QString &a, const QString &b);

private:
    DemoStore &m_store;
};
