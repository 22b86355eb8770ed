#pragma once

#include "StaffMember.h"

#include <QString>

// A logged-in staff member: the account and the session's form token.
struct StaffSession
{
    StaffMember member;
    QString csrf;
};
