/*
 * Keeps staff logins as rows of staff_sessions in DemoStore. open stores only a digest of a fresh
 * token, and find looks the token up by the same digest. A session is valid only while unexpired
 * and while its password_version still matches the account's.
 */
#include "StaffSessions.h"

#include "DemoStore.h"
#include "SessionTokens.h"

#include <sodium.h>

StaffSessions::StaffSessions(DemoStore &store)
    : m_store(store)
{
}

bool StaffSessions::sameToken(const QString &a, const QString &b)
{
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    // Empty tokens never match, so an empty submitted form token cannot pass against an empty one.
    // Only the length is compared in a way that depends on the input.
    return !left.isEmpty() && left.size() == right.size() &&
        sodium_memcmp(left.constData(), right.constData(), size_t(left.size())) == 0;
}

QString StaffSessions::open(const StaffMember &member, qint64 now)
{
    // Each login first removes expired sessions.
    m_store.exec(QStringLiteral("DELETE FROM staff_sessions WHERE expires_at <= ?"), {now});
    const QString token = SessionTokens::randomToken();
    if (!m_store.exec(QStringLiteral("INSERT INTO staff_sessions (token_hash, staff_id, csrf, password_version,"
                                     " created_at, expires_at) VALUES (?, ?, ?, ?, ?, ?)"),
                      {SessionTokens::digestOf(token), member.id, SessionTokens::randomToken(), member.passwordVersion,
                       now, now + kLifetimeSecs}))
        return QString();
    return token;
}

std::optional<StaffSession> StaffSessions::find(const QString &token, qint64 now) const
{
    // A malformed token is turned away without a query.
    if (!SessionTokens::looksLikeToken(token))
        return std::nullopt;
    const std::optional<QVariantMap> row = m_store.row(
        QStringLiteral("SELECT s.csrf, a.id, a.name, a.nick, a.role, a.must_change, a.password_version"
                       " FROM staff_sessions s JOIN staff a ON a.id = s.staff_id"
                       " WHERE s.token_hash = ? AND s.password_version = a.password_version AND s.expires_at > ?"),
        {SessionTokens::digestOf(token), now});
    if (!row)
        return std::nullopt;
    return StaffSession{StaffMember::fromRow(*row), row->value(QStringLiteral("csrf")).toString()};
}

void StaffSessions::close(const QString &token)
{
    // An unknown token deletes nothing.
    m_store.exec(QStringLiteral("DELETE FROM staff_sessions WHERE token_hash = ?"), {SessionTokens::digestOf(token)});
}
