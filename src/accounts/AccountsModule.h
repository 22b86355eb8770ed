#pragma once

// The account screens in the route table: the login screen (code 700 and
// the named sign-in screen), the certification page (code 503), and the
// tour's stops through login, registration and password recovery.
class AccountsModule
{
public:
    static void registerModule();
};
