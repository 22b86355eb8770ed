#pragma once

#include "StaffMember.h"

#include <QList>
#include <QString>
#include <optional>

class DemoStore;

// The staff accounts. A new account gets a one-time password, shown once to
// whoever made it and changed at the first login. Passwords are kept as
// customers' are (PasswordHash over the password's digest); a new password
// ends every session of the account.
class StaffAccounts
{
public:
    static constexpr int kMinPasswordLength = 10;
    static constexpr int kMaxPasswordLength = 128;
    static constexpr int kMaxNameLength = 32;

    explicit StaffAccounts(DemoStore &store);

    // Adds an account; answers its one-time password, or a null text with
    // the reason in *error (a name taken or not allowed, an unknown role).
    QString add(const QString &name, const QString &nick, const QString &role, QString *error);
    std::optional<StaffMember> find(qint64 id) const;
    // The account whose name and password these are.
    std::optional<StaffMember> check(const QString &name, const QString &password) const;
    // Sets a new password (no longer a one-time one); false with *error when
    // it is not allowed.
    bool changePassword(qint64 id, const QString &password, QString *error);
    QList<StaffMember> all() const;

    // Why a new password is refused, or a null text.
    static QString passwordProblem(const QString &password);
    // Letters and digits, dot, dash, underscore; at most kMaxNameLength.
    static bool isName(const QString &name);

private:
    DemoStore &m_store;
};
