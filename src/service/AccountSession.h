#pragma once

#include <QJsonValue>
#include <QString>

class ResponseEnvelope;

// What the account screens' answers do to the shared session: the one place
// that logs a user in or out after a login or a registration.
class AccountSession
{
public:
    // The identifiers of a session in an accepted answer's "value": an
    // object whose "userId" and "kvuser" (the token that makes the session
    // logged in) are not empty. An accepted login or registration without
    // them is a failed one: it would log in with an empty token.
    static bool hasIdentifiers(const QJsonValue &value);

    // A login's answer as the login screen reads it: nothing for a body that
    // is no envelope; status 1 without identifiers fails as a failed request
    // does (loginFailed, its "msg" not shown); else its "msg" shown, then
    // status 1 logs in (loginAccepted), 0 logs out (loginRefused), any other
    // status changes nothing.
    static void loginAnswered(const QJsonValue &root, const QString &account, const QString &password);
    // Status 1 of the login with identifiers: they are taken, logged in, the
    // account and password kept (the password in memory only), saved,
    // "登录成功" and "loginSuccess".
    static void loginAccepted(const QJsonValue &value, const QString &account, const QString &password);
    // Status 0 of the login: logged out.
    static void loginRefused();
    // A login that failed: the network check (the failure notice when there
    // is no network), then logged out.
    static void loginFailed();
    // Logging out (the menu's logout, and a session whose token the platform
    // refused): the user is forgotten and the session saved; the module
    // titles stay.
    static void logOut();
    // Status 1 of either registration with identifiers: "注册成功", the
    // identifiers taken, logged in as the account, saved, "loginSuccess".
    static void registered(const QJsonValue &value, const QString &account);
    // A registration's answer as both registration screens read it: nothing
    // for a body that does not parse; status 1 without identifiers fails as
    // a failed request does (registrationFailed, its "msg" not shown); else
    // its "msg" shown and registered on status 1.
    static void registrationAnswered(const QJsonValue &root, const QString &account);
    // A registration that failed: the network check (the failure notice when
    // there is no network); the session stays as it was.
    static void registrationFailed();

private:
    static void takeIdentifiers(const QJsonValue &value);
};
