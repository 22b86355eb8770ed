/*
 * Maps the three role names to the desk areas they may use and to their displayed titles.
 */
#include "StaffRole.h"

bool StaffRole::isRole(const QString &role)
{
    // The match is exact and case-sensitive.
    return role == QLatin1String(kAdvisor) || role == QLatin1String(kEditor) || role == QLatin1String(kManager);
}

bool StaffRole::allows(const QString &role, Area area)
{
    if (role == QLatin1String(kManager))
        return true;
    switch (area) {
    case Area::Questions:
    case Area::Bookings: return role == QLatin1String(kAdvisor);
    case Area::Offers:
    case Area::Articles: return role == QLatin1String(kEditor);
    case Area::Members:
    case Area::Accounts:
    // These three areas are open to a manager alone.
    case Area::Audit: return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

QString StaffRole::title(const QString &role)
{
    if (role == QLatin1String(kAdvisor))
        return QStringLiteral("顾问");
    if (role == QLatin1String(kEditor))
        return QStringLiteral("编辑");
    if (role == QLatin1String(kManager))
        return QStringLiteral("经理");
    // An unknown role shows as its raw name.
    return role;
}
