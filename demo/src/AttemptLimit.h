#pragma once

#include <QString>

class DemoStore;

// Counts attempts (wrong logins, code requests) per kind and subject (an
// account, a client address) in a sliding time window kept in SQLite. Old
// attempts fall out of the window, so nothing stays refused for ever.
class AttemptLimit
{
public:
    AttemptLimit(DemoStore &store, int windowSecs);

    static bool setup(DemoStore &store);

    // Attempts within the window up to now.
    int count(const QString &kind, const QString &subject, qint64 now) const;
    // Seconds until the oldest attempt in the window leaves it (0 when none).
    int secondsUntilFree(const QString &kind, const QString &subject, qint64 now) const;
    void record(const QString &kind, const QString &subject, qint64 now);
    void clear(const QString &kind, const QString &subject);
    int windowSecs() const { return m_windowSecs; }

private:
    DemoStore &m_store;
    int m_windowSecs;
};
