/*
 * Keeps staff accounts in the store's staff table: creation with a generated one-time password,
 * lookup by id or by name and password, password changes, and a full listing. Every read selects
 * the same kColumns and is built through StaffMember::fromRow. Passwords pass through
 * PasswordHash::digestOf before make or matches, both when set and when checked. A new account
 * starts with must_change set and password_version 0; changePassword clears the one, raises the
 * other and deletes the account's sessions.
 */
#include "StaffAccounts.h"

#include "DemoStore.h"
#include "PasswordHash.h"
#include "StaffRole.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sodium.h>

namespace {

constexpr const char *kColumns = "id, name, nick, role, must_change, password_version";
// No look-alikes (0/O, 1/l/I): the password is read off a screen and typed.
constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int kOneTimeLength = 16;

QString oneTimePassword()
{
    QString password;
    // sizeof counts the terminating NUL, so the -1 keeps every draw on a real letter;
    // randombytes_uniform gives each letter the same chance in each of the 16 draws.
    for (int i = 0; i < kOneTimeLength; ++i)
        password += QLatin1Char(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
    return password;
}

} // namespace

StaffAccounts::StaffAccounts(DemoStore &store)
    : m_store(store)
{
}

bool StaffAccounts::isName(const QString &name)
{
    // Built once with kMaxNameLength filled in, so the pattern is 1 to 32 characters of the class,
    // anchored at both ends.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,%1}$").arg(kMaxNameLength));
    return pattern.match(name).hasMatch();
}

QString StaffAccounts::passwordProblem(const QString &password)
{
    // Length is counted in UTF-16 units of the QString and must be from 10 to 128; an accepted
    // password gives a null text, which changePassword tests with isNull.
    if (password.size() < kMinPasswordLength)
        return QStringLiteral("密码至少需要%1个字符").arg(kMinPasswordLength);
    if (password.size() > kMaxPasswordLength)
        return QStringLiteral("密码不能超过%1个字符").arg(kMaxPasswordLength);
    return QString();
}

QString StaffAccounts::add(const QString &name, const QString &nick, const QString &role, QString *error)
{
    // error is written without a null check, so every caller must pass a valid pointer.
    if (!isName(name)) {
        *error = QStringLiteral("a staff name is 1 to %1 letters, digits, '.', '-' or '_'").arg(kMaxNameLength);
        return QString();
    }
    if (!StaffRole::isRole(role)) {
        *error = QStringLiteral("unknown role %1 (advisor, editor or manager)").arg(role);
        return QString();
    }
    // A blank or spaces-only nick falls back to the account name; the shown text must also fit the
    // name length and hold no control character, line breaks included.
    const QString shown = nick.trimmed().isEmpty() ? name : nick.trimmed();
    if (shown.size() > kMaxNameLength || shown.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")))) {
        *error = QStringLiteral("the nick is at most %1 characters on one line").arg(kMaxNameLength);
        return QString();
    }
    const QString password = oneTimePassword();
    const QString record = PasswordHash::make(PasswordHash::digestOf(password));
    if (record.isEmpty()) {
        *error = QStringLiteral("the password could not be hashed");
        return QString();
    }
    const std::optional<qint64> id = m_store.insert(
        QStringLiteral("INSERT INTO staff (name, nick, role, password_hash, must_change, password_version, created_at)"
                       " VALUES (?, ?, ?, ?, 1, 0, ?) ON CONFLICT DO NOTHING"),
        {name, shown, role, record, QDateTime::currentSecsSinceEpoch()});
    // With ON CONFLICT DO NOTHING a clash inserts nothing, and an empty result is reported as the
    // name being taken.
    if (!id) {
        *error = QStringLiteral("the name %1 is taken").arg(name);
        return QString();
    }
    return password;
}

std::optional<StaffMember> StaffAccounts::find(qint64 id) const
{
    const std::optional<QVariantMap> row =
        m_store.row(QStringLiteral("SELECT %1 FROM staff WHERE id = ?").arg(QLatin1String(kColumns)), {id});
    if (!row)
        return std::nullopt;
    return StaffMember::fromRow(*row);
}

std::optional<StaffMember> StaffAccounts::check(const QString &name, const QString &password) const
{
    // The name is matched case-insensitively, so "Desk" finds an account stored as "desk".
    const std::optional<QVariantMap> row = m_store.row(
        QStringLiteral("SELECT %1, password_hash FROM staff WHERE lower(name) = lower(?)").arg(QLatin1String(kColumns)),
        {name});
    const QString digest = PasswordHash::digestOf(password);
    if (!row) {
        // As slow as a wrong password, so that a name cannot be told from its answer time.
        static const QString unknown = PasswordHash::make(PasswordHash::digestOf(oneTimePassword()));
        // The dummy record is made once, on the first unknown name; the match result is thrown
        // away and only its time cost matters.
        PasswordHash::matches(unknown, digest);
        return std::nullopt;
    }
    if (!PasswordHash::matches(row->value(QStringLiteral("password_hash")).toString(), digest))
        return std::nullopt;
    return StaffMember::fromRow(*row);
}

bool StaffAccounts::changePassword(qint64 id, const QString &password, QString *error)
{
    if (const QString problem = passwordProblem(password); !problem.isNull()) {
        *error = problem;
        return false;
    }
    const QString record = PasswordHash::make(PasswordHash::digestOf(password));
    // Short-circuit order: an empty hash runs no statement, and a failed update skips the session
    // delete; every failure gives the same generic message. Deleting the staff_sessions rows logs
    // the account out everywhere.
    if (record.isEmpty() ||
        !m_store.exec(QStringLiteral("UPDATE staff SET password_hash = ?, must_change = 0,"
                                     " password_version = password_version + 1 WHERE id = ?"),
                      {record, id}) ||
        !m_store.exec(QStringLiteral("DELETE FROM staff_sessions WHERE staff_id = ?"), {id})) {
        *error = QStringLiteral("服务器内部错误");
        return false;
    }
    return true;
}

QList<StaffMember> StaffAccounts::all() const
{
    QList<StaffMember> list;
    for (const QVariantMap &row :
         m_store.rows(QStringLiteral("SELECT %1 FROM staff ORDER BY id").arg(QLatin1String(kColumns))))
        list << StaffMember::fromRow(row);
    return list;
}
