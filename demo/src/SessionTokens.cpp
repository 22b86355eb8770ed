/*
 * Opens, resolves, refreshes and ends login sessions kept in the store's sessions table, where
 * each row is keyed by the SHA-256 hex of a random token. open and userOf both tie a session to
 * users.password_version, so passwordChanged ends all of a user's sessions at once by raising that
 * version and deleting the rows.
 */
#include "SessionTokens.h"

#include "DemoStore.h"

#include <QCryptographicHash>
#include <sodium.h>

namespace {

constexpr int kTokenBytes = 32;

} // namespace

QString SessionTokens::randomToken()
{
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    // toHex gives lower-case digits, which is what looksLikeToken accepts; the raw bytes are wiped
    // once they are encoded.
    const QString token = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
    sodium_memzero(bytes, sizeof bytes);
    return token;
}

bool SessionTokens::looksLikeToken(const QString &token)
{
    if (token.size() != kTokenBytes * 2)
        return false;
    for (const QChar c : token) {
        // Upper-case hex letters are refused, so a token must come back exactly as randomToken
        // wrote it.
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

SessionTokens::SessionTokens(DemoStore &store, int lifetimeSecs)
    : m_store(store),
      m_lifetimeSecs(lifetimeSecs)
{
}

QString SessionTokens::digestOf(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

QString SessionTokens::open(qint64 userId, qint64 now)
{
    const QVariant version =
        m_store.scalar(QStringLiteral("SELECT password_version FROM users WHERE id = ?"), {userId});
    // An unknown user has no version, so no session is opened for it.
    if (!version.isValid())
        return QString();
    // Each call to open deletes the sessions of every user that have been idle for the lifetime or
    // longer, and this user's sessions from older password versions.
    m_store.exec(QStringLiteral("DELETE FROM sessions WHERE last_used_at <= ?"), {now - m_lifetimeSecs});
    m_store.exec(QStringLiteral("DELETE FROM sessions WHERE user_id = ? AND password_version <> ?"), {userId, version});

    const QString token = randomToken();
    if (!m_store.exec(QStringLiteral("INSERT INTO sessions (token_hash, user_id, password_version, created_at,"
                                     " last_used_at) VALUES (?, ?, ?, ?, ?)"),
                      {digestOf(token), userId, version, now, now}))
        return QString();
    return token;
}

std::optional<qint64> SessionTokens::userOf(const QString &token, qint64 now) const
{
    if (!looksLikeToken(token))
        return std::nullopt;
    // A row counts only when its version is the user's current one and its last use falls strictly
    // within the lifetime.
    const QVariant user = m_store.scalar(
        QStringLiteral("SELECT s.user_id FROM sessions s JOIN users u ON u.id = s.user_id"
                       " WHERE s.token_hash = ? AND s.password_version = u.password_version AND s.last_used_at > ?"),
        {digestOf(token), now - m_lifetimeSecs});
    if (!user.isValid())
        return std::nullopt;
    return user.toLongLong();
}

void SessionTokens::touch(const QString &token, qint64 now)
{
    // The last condition skips the write when the session was touched less than
    // kTouchGranularitySecs ago.
    m_store.exec(QStringLiteral("UPDATE sessions SET last_used_at = ? WHERE token_hash = ? AND last_used_at <= ?"),
                 {now, digestOf(token), now - kTouchGranularitySecs});
}

bool SessionTokens::passwordChanged(qint64 userId)
{
    // The && skips the deletion when the version update fails, and a failure of either step
    // returns false.
    return m_store.exec(QStringLiteral("UPDATE users SET password_version = password_version + 1 WHERE id = ?"),
                        {userId}) &&
        m_store.exec(QStringLiteral("DELETE FROM sessions WHERE user_id = ?"), {userId});
}
