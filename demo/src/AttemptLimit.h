#pragma once

#include <QString>

class DemoConfig;
class DemoStore;

// Slows guessing (wrong logins, code requests) without locking anyone out.
// Attempts are counted per subject (an account, a mobile number) from every
// address, and per subject and client address. After a few free attempts each
// further one waits a delay that doubles with every counted attempt: up to a
// short longest wait for the subject, so that its owner, trying from another
// address, waits little; up to a long one for the pair, so that one address
// guessing one subject is slowed most. A count is forgotten once no attempt
// was counted for the quiet period. Besides, one address may have counts for
// only so many subjects at once (credential stuffing); the ceiling is high
// enough for the many people behind one shared address. Kept in the database,
// so that every instance of the platform counts the same attempts; a count
// goes up in one statement, never read and written back.
class AttemptLimit
{
public:
    struct Step
    {
        int freeAttempts = 0;   // counted attempts before the first wait
        int firstDelaySecs = 0; // the first wait; each further attempt doubles it
        int maxDelaySecs = 0;   // the longest wait
    };
    struct Policy
    {
        QString kind; // "login", "code": what is counted
        Step subject;
        Step pair;
        int quietSecs = 0;
        int subjectsPerAddress = 0;
    };
    struct Wait
    {
        int secs = 0;             // 0: the attempt may go ahead
        bool addressFull = false; // the wait comes from the address's ceiling
    };

    AttemptLimit(DemoStore &store, Policy policy);

    // Wrong logins (customers' and staff's, counted apart by kind): a few free
    // ones per account from every address and from one address, a short
    // longest wait for an account's owner, and how many accounts one address
    // (a whole office behind one NAT address) may be getting wrong at once.
    static Policy loginPolicy(const DemoConfig &config, const QString &kind);
    // A wait as the refusals say it ("5秒", "2分钟").
    static QString waitText(int seconds);

    // How long an attempt on the subject from the address must still wait.
    Wait wait(const QString &address, const QString &subject, qint64 now) const;
    // Counts an attempt (a wrong login, a code sent).
    void count(const QString &address, const QString &subject, qint64 now);
    // A success from the address: the subject's counts there and everywhere go.
    void clear(const QString &address, const QString &subject);
    // The subject's counts go from every address (a new password).
    void clearSubject(const QString &subject);
    // Further attempts on the subject before its wait is the longest.
    int attemptsBeforeLongestWait(const QString &subject, qint64 now) const;

    // The wait after `attempts` counted attempts.
    static int delayAfter(const Step &step, int attempts);

private:
    struct Count
    {
        int attempts = 0;
        qint64 lastAt = 0;
    };
    Count countOf(const QString &address, const QString &subject, qint64 now) const;
    int waitFor(const Step &step, const Count &count, qint64 now) const;

    DemoStore &m_store;
    Policy m_policy;
};
