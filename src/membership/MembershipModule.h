#pragma once

// VIP membership: the card, the invitation, the application and the status
// screens the menu's VIP entry opens.
class MembershipModule
{
public:
    static void registerModule();
};
