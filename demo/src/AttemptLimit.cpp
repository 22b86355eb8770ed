/*
 * Decides how long a guess (a wrong login, a code request) must wait and records each one in the
 * attempt_counts table, keyed by kind, client address and subject. A subject's counts are kept
 * twice: under the address the attempt came from and under kEveryAddress, so that count() writes
 * both rows and wait() reads both and takes the longer wait. Callers ask wait() before an attempt,
 * call count() after a failed one and clear() or clearSubject() after a success. Rows older than
 * the quiet period are ignored when read and deleted on the next count().
 */
#include "AttemptLimit.h"

#include "DemoConfig.h"
#include "DemoStore.h"

#include <QStringList>
#include <algorithm>

namespace {

// The address of the counts kept for a subject from every address.
const QString kEveryAddress = QStringLiteral("");

constexpr int kFreeWrongLoginsPerAccount = 5;
constexpr int kFreeWrongLoginsPerAddress = 3;
constexpr int kOwnerMaxWaitSecs = 60;
constexpr int kWrongAccountsPerAddress = 100;

} // namespace

// Only a reference to the store is kept, so the store must outlive this object.
AttemptLimit::AttemptLimit(DemoStore &store, Policy policy)
    : m_store(store),
      m_policy(std::move(policy))
{
}

// Customers' and staff's logins share these numbers and are kept apart only by kind. The
// account-wide step stops at a short longest wait so the owner is hardly held up; the pair's step
// runs up to the whole quiet period.
AttemptLimit::Policy AttemptLimit::loginPolicy(const DemoConfig &config, const QString &kind)
{
    Policy policy;
    policy.kind = kind;
    policy.subject = {kFreeWrongLoginsPerAccount, config.loginDelaySecs, kOwnerMaxWaitSecs};
    policy.pair = {kFreeWrongLoginsPerAddress, config.loginDelaySecs, config.accountLimitWindowSecs};
    policy.quietSecs = config.accountLimitWindowSecs;
    policy.subjectsPerAddress = kWrongAccountsPerAddress;
    return policy;
}

// Below a minute, whole seconds and never fewer than 1, so 0 reads as 1 second; otherwise minutes
// rounded up, so 61 seconds gives (61 + 59) / 60 = 2 minutes.
QString AttemptLimit::waitText(int seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1秒").arg(std::max(1, seconds));
    return QStringLiteral("%1分钟").arg((seconds + 59) / 60);
}

int AttemptLimit::delayAfter(const Step &step, int attempts)
{
    // With freeAttempts 5, firstDelaySecs 10 and maxDelaySecs 60, attempts 5 waits 10, 6 waits 20,
    // 7 waits 40 and 8 would wait 80, capped at 60.
    if (attempts < step.freeAttempts || step.firstDelaySecs <= 0)
        return 0;
    // Capping the shift at 30 and shifting a 64-bit value keeps large counts from overflowing
    // before the cap applies.
    const int doublings = std::min(attempts - step.freeAttempts, 30);
    const qint64 delay = qint64(step.firstDelaySecs) << doublings;
    return int(std::min<qint64>(delay, step.maxDelaySecs));
}

AttemptLimit::Count AttemptLimit::countOf(const QString &address, const QString &subject, qint64 now) const
{
    // A row older than the quiet period counts as no attempts, even before count() has deleted it.
    const auto row = m_store.row(QStringLiteral("SELECT attempts, last_at FROM attempt_counts"
                                                " WHERE kind = ? AND address = ? AND subject = ? AND last_at >= ?"),
                                 {m_policy.kind, address, subject, now - m_policy.quietSecs});
    if (!row)
        return {};
    return Count{row->value(QStringLiteral("attempts")).toInt(), row->value(QStringLiteral("last_at")).toLongLong()};
}

int AttemptLimit::waitFor(const Step &step, const Count &count, qint64 now) const
{
    if (count.attempts == 0)
        return 0;
    // A count is forgotten after the quiet period: no wait is longer.
    const int delay = std::min(delayAfter(step, count.attempts), m_policy.quietSecs);
    // Counted from the last attempt: with lastAt 100, a delay of 40 and now 120, 20 seconds are
    // left. A wait already over gives 0.
    return int(std::max<qint64>(0, count.lastAt + delay - now));
}

AttemptLimit::Wait AttemptLimit::wait(const QString &address, const QString &subject, qint64 now) const
{
    const Count pair = countOf(address, subject, now);
    // The longer of the two waits wins: the subject's count from every address and the count for
    // this address and subject.
    const int waitSecs = std::max(waitFor(m_policy.subject, countOf(kEveryAddress, subject, now), now),
                                  waitFor(m_policy.pair, pair, now));
    // Once this address has a count for the subject, that subject is already inside the address's
    // ceiling, so the ceiling is not checked again.
    if (waitSecs > 0 || pair.attempts > 0)
        return Wait{waitSecs, false};
    // A subject new to this address counts against the address's ceiling.
    const auto held =
        m_store.row(QStringLiteral("SELECT COUNT(*) AS subjects, MIN(last_at) AS oldest"
                                   " FROM attempt_counts WHERE kind = ? AND address = ? AND last_at >= ?"),
                    {m_policy.kind, address, now - m_policy.quietSecs});
    if (!held || held->value(QStringLiteral("subjects")).toInt() < m_policy.subjectsPerAddress)
        return {};
    // The oldest row stops counting once its last_at falls below now - quietSecs. The +1 covers
    // the >= in the query: with oldest 1000 and a quiet period of 600, the row still counts at
    // 1600 and is gone at 1601.
    const qint64 freeAt = held->value(QStringLiteral("oldest")).toLongLong() + m_policy.quietSecs + 1;
    return Wait{int(std::max<qint64>(1, freeAt - now)), true};
}

void AttemptLimit::count(const QString &address, const QString &subject, qint64 now)
{
    // Clearing stale rows of this kind first keeps the table small and keeps the ceiling query
    // from counting old subjects.
    m_store.exec(QStringLiteral("DELETE FROM attempt_counts WHERE kind = ? AND last_at < ?"),
                 {m_policy.kind, now - m_policy.quietSecs});
    QStringList counted{kEveryAddress};
    // An address equal to the every-address key is counted once, not twice.
    if (address != kEveryAddress)
        counted << address;
    for (const QString &where : counted) {
        // A row whose last attempt is older than the quiet period starts again at 1 instead of
        // adding to a count that is already forgotten.
        m_store.exec(QStringLiteral(
                         "INSERT INTO attempt_counts (kind, address, subject, attempts, last_at)"
                         " VALUES (?, ?, ?, 1, ?) ON CONFLICT (kind, address, subject) DO UPDATE SET"
                         " attempts = CASE WHEN attempt_counts.last_at < ? THEN 1 ELSE attempt_counts.attempts + 1 END,"
                         " last_at = excluded.last_at"),
                     {m_policy.kind, where, subject, now, now - m_policy.quietSecs});
    }
}

void AttemptLimit::clear(const QString &address, const QString &subject)
{
    // Only this address's count and the every-address count go. Counts for the subject from other
    // addresses stay.
    m_store.exec(
        QStringLiteral("DELETE FROM attempt_counts WHERE kind = ? AND subject = ? AND (address = ? OR address = ?)"),
        {m_policy.kind, subject, kEveryAddress, address});
}

void AttemptLimit::clearSubject(const QString &subject)
{
    m_store.exec(QStringLiteral("DELETE FROM attempt_counts WHERE kind = ? AND subject = ?"), {m_policy.kind, subject});
}

// Steps the subject-wide count forward until its delay reaches the longest wait the caller can
// see, which is the smaller of the step's maximum and the quiet period, as in waitFor. For
// example, with 5 attempts, 5 free, a first delay of 10 and a longest wait of 60, the delays are
// 10, 20 and 40, then 80, so it returns 3.
int AttemptLimit::attemptsBeforeLongestWait(const QString &subject, qint64 now) const
{
    const Step &step = m_policy.subject;
    const int longest = std::min(step.maxDelaySecs, m_policy.quietSecs);
    int attempts = countOf(kEveryAddress, subject, now).attempts;
    int left = 0;
    // The bound of 100 ends the loop when the delay never reaches the longest wait, as with a
    // first delay of 0; the result is then 100.
    while (delayAfter(step, attempts) < longest && left < 100) {
        ++attempts;
        ++left;
    }
    return left;
}
