#pragma once

#include <QJsonValue>

class UserModel;

// The membership fields a VIP status answer carries, copied into the session:
// the menu's status request and the application screen read the same answer.
class VIPStatusFields
{
public:
    // Copies "status", "name", "phone", "begintime", "endtime", "reason",
    // "type", "cardnum" and "cardname" of the answer's "value" when it is an
    // object with at least one entry; anything else leaves the session as it
    // was. Nothing is saved. True when the fields were copied.
    static bool copy(const QJsonValue &value, UserModel *user);
    // The stored member status as a number, read as the services' numbers are
    // (its leading digits: "4.0" and "4 " are 4; 0 when it has none). The one
    // reading for the menu and the membership screens.
    static int status(const UserModel &user);
};
