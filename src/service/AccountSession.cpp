/*
 * Turns login and registration answers into changes of the installed user session. Each answer is
 * unwrapped through ResponseEnvelope and checked for identifiers, then leads to loginAccepted,
 * loginRefused, loginFailed or registered; each of these writes the user model and saves it. When
 * no session is installed, each of those steps returns without any effect. On the success paths
 * loginSuccess is posted only after the save.
 */
#include "service/AccountSession.h"

#include "service/UserModel.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "service/ResponseEnvelope.h"
#include "service/CurrentSession.h"
#include "service/JsonValues.h"
#include "util/Notices.h"
#include "util/RequestFailure.h"

#include <QJsonObject>

void AccountSession::takeIdentifiers(const QJsonValue &value)
{
    // Only called after hasIdentifiers passed, so both identifiers written below are non-empty.
    UserModel *user = CurrentSession::userModel();
    if (!user)
        return;
    const QJsonObject v = value.toObject();
    auto text = [&v](const char *key) { return JsonValues::stringValue(v.value(QLatin1String(key))); };
    user->setUserId(text("userId"));
    user->setUserIden(text("userIden"));
    user->setUserNick(text("userNick"));
    user->setKvuser(text("kvuser"));
}

bool AccountSession::hasIdentifiers(const QJsonValue &value)
{
    const QJsonObject v = value.toObject();
    // toObject of a non-object gives an empty object, so calling it before isObject is checked
    // does no harm.
    return value.isObject() && !JsonValues::stringValue(v.value(QLatin1String("userId"))).isEmpty() &&
        !JsonValues::stringValue(v.value(QLatin1String("kvuser"))).isEmpty();
}

void AccountSession::loginAnswered(const QJsonValue &root, const QString &account, const QString &password)
{
    const ResponseEnvelope envelope(root);
    if (!envelope.isValid())
        return;
    // This check comes before any message is shown, so loginFailed's network check, then the
    // logout, is all that happens.
    if (envelope.succeeded() && !hasIdentifiers(envelope.value())) {
        loginFailed();
        return;
    }
    if (envelope.hasMessage())
        Notices::show(envelope.msg());
    switch (envelope.status()) {
    case ResponseEnvelope::kStatusSuccess: loginAccepted(envelope.value(), account, password); break;
    // Status 0 logs out; every other status leaves the session as it was.
    case 0: loginRefused(); break;
    default: break;
    }
}

void AccountSession::loginAccepted(const QJsonValue &value, const QString &account, const QString &password)
{
    UserModel *user = CurrentSession::userModel();
    // The identifiers are checked again because loginAccepted is public and can be called without
    // loginAnswered.
    if (!user || !hasIdentifiers(value))
        return;
    takeIdentifiers(value);
    user->setHadRegist(true);
    user->setUserName(account);
    user->setPassWord(password);
    // One save after all fields are set, so the stored session never holds identifiers without the
    // flag and account.
    user->saveData();
    Notices::show(QStringLiteral("登录成功"));
    // Posted after the save, so listeners read the new session.
    NotificationCenter::instance().post(NotificationName::loginSuccess, nullptr);
}

void AccountSession::loginRefused()
{
    UserModel *user = CurrentSession::userModel();
    if (!user)
        return;
    // The flag is cleared before initData and saveData, so the saved state is logged out.
    user->setHadRegist(false);
    user->initData();
    user->saveData();
}

void AccountSession::loginFailed()
{
    RequestFailure::report();
    loginRefused();
}

void AccountSession::logOut()
{
    UserModel *user = CurrentSession::userModel();
    if (!user)
        return;
    user->initData();
    user->saveData();
}

void AccountSession::registered(const QJsonValue &value, const QString &account)
{
    UserModel *user = CurrentSession::userModel();
    if (!user || !hasIdentifiers(value))
        return;
    // Unlike a login, the notice comes before the identifiers are taken.
    Notices::show(QStringLiteral("注册成功"));
    takeIdentifiers(value);
    user->setHadRegist(true);
    user->setUserName(account);
    user->saveData();
    NotificationCenter::instance().post(NotificationName::loginSuccess, nullptr);
}

void AccountSession::registrationAnswered(const QJsonValue &root, const QString &account)
{
    // Any defined root is wrapped, whether it is an object or not; its status then decides.
    if (root.isUndefined())
        return;
    const ResponseEnvelope envelope(root);
    if (envelope.succeeded() && !hasIdentifiers(envelope.value())) {
        registrationFailed();
        return;
    }
    if (envelope.hasMessage())
        Notices::show(envelope.msg());
    // A non-success status ends here after its message, and unlike a login, status 0 does not log
    // out.
    if (envelope.status() != ResponseEnvelope::kStatusSuccess)
        return;
    registered(envelope.value(), account);
}

void AccountSession::registrationFailed()
{
    RequestFailure::report();
}
