#pragma once

#include <QJsonValue>
#include <QString>

class ResponseEnvelope;

// What the account screens' answers do to the shared session: the one place
// that logs a user in or out after a login or a registration.
class AccountSession
{
public:
    static constexpr const char *kLoginSuccess = "loginSuccess";

    // Status 1 of the login: the identifiers from "value" when it has any,
    // logged in, the account and password kept (the password in memory
    // only), saved, "登录成功" and "loginSuccess".
    static void loginAccepted(const QJsonValue &value, const QString &account, const QString &password);
    // Status 0 of the login, and a login request that failed: logged out.
    static void loginRefused();
    // Logging out (the menu's logout, and a session whose token the platform
    // refused): the user is forgotten and the session saved; the module
    // titles stay.
    static void logOut();
    // Status 1 of either registration: "注册成功", the identifiers unless the
    // value is JSON null, logged in as the account, saved, "loginSuccess".
    static void registered(const QJsonValue &value, const QString &account);
    // A registration's answer as both registration screens read it: nothing
    // for a body that does not parse, its "msg" shown, registered on status 1.
    static void registrationAnswered(const QJsonValue &root, const QString &account);

private:
    static void takeIdentifiers(const QJsonValue &value);
};
