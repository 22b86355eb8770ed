#include "AttemptLimit.h"

#include "DemoStore.h"

#include <algorithm>

AttemptLimit::AttemptLimit(DemoStore &store, int windowSecs)
    : m_store(store),
      m_windowSecs(windowSecs)
{
}

bool AttemptLimit::setup(DemoStore &store)
{
    return store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS account_attempts ("
                                     " kind TEXT NOT NULL, subject TEXT NOT NULL, at INTEGER NOT NULL)")) &&
        store.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS account_attempts_subject"
                                  " ON account_attempts (kind, subject, at)"));
}

int AttemptLimit::count(const QString &kind, const QString &subject, qint64 now) const
{
    m_store.exec(QStringLiteral("DELETE FROM account_attempts WHERE at <= ?"), {now - m_windowSecs});
    return m_store
        .scalar(QStringLiteral("SELECT COUNT(*) FROM account_attempts WHERE kind = ? AND subject = ? AND at > ?"),
                {kind, subject, now - m_windowSecs})
        .toInt();
}

int AttemptLimit::secondsUntilFree(const QString &kind, const QString &subject, qint64 now) const
{
    const QVariant oldest =
        m_store.scalar(QStringLiteral("SELECT MIN(at) FROM account_attempts WHERE kind = ? AND subject = ? AND at > ?"),
                       {kind, subject, now - m_windowSecs});
    if (oldest.isNull())
        return 0;
    return int(std::max<qint64>(1, oldest.toLongLong() + m_windowSecs - now));
}

void AttemptLimit::record(const QString &kind, const QString &subject, qint64 now)
{
    m_store.exec(QStringLiteral("INSERT INTO account_attempts (kind, subject, at) VALUES (?, ?, ?)"),
                 {kind, subject, now});
}

void AttemptLimit::clear(const QString &kind, const QString &subject)
{
    m_store.exec(QStringLiteral("DELETE FROM account_attempts WHERE kind = ? AND subject = ?"), {kind, subject});
}
