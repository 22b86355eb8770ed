#pragma once

#include <QString>

// What each staff role may do on the desk: an advisor answers questions and
// handles bookings, an editor publishes offers and articles, a manager does all of it and
// besides decides on memberships, keeps the staff accounts and reads the audit
// log.
class StaffRole
{
public:
    enum class Area {
        Questions,
        Bookings,
        Offers,
        Articles,
        Members,
        Accounts,
        Audit
    };

    static constexpr const char *kAdvisor = "advisor";
    static constexpr const char *kEditor = "editor";
    static constexpr const char *kManager = "manager";

    static bool isRole(const QString &role);
    static bool allows(const QString &role, Area area);
    // The role's name on the desk ("顾问").
    static QString title(const QString &role);
};
