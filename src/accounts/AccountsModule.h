#pragma once

// The account screens in the route table: the login screen (code 700 and
// the named sign-in screen), and the certification page (code 503).
class AccountsModule
{
public:
    static void registerModule();
};
