/*
 * Turns login and registration answers into changes of the shared UserModel. Each answer is read
 * through ResponseEnvelope and its msg is shown. A success with usable identifiers stores them,
 * marks the user registered, saves, and posts kLoginSuccess. A success that lacks identifiers
 * counts as a failed request. Each step returns early when CommUtils::userModel() gives no user.
 */
#include "accounts/AccountSession.h"

#include "accounts/UserModel.h"
#include "platform/NotificationCenter.h"
#include "service/ResponseEnvelope.h"
#include "util/CommUtils.h"
#include "util/RequestFailure.h"

#include <QJsonObject>

void AccountSession::takeIdentifiers(const QJsonValue &value)
{
    UserModel *user = CommUtils::userModel();
    if (!user)
        return;
    const QJsonObject v = value.toObject();
    auto text = [&v](const char *key) { return CommUtils::stringValue(v.value(QLatin1String(key))); };
    user->setUserId(text("userId"));
    user->setUserIden(text("userIden"));
    user->setUserNick(text("userNick"));
    user->setKvuser(text("kvuser"));
}

// Only userId and kvuser must be non-empty, while userIden and userNick may be absent; for example
// {"userId":"7","kvuser":""} gives false.
bool AccountSession::hasIdentifiers(const QJsonValue &value)
{
    const QJsonObject v = value.toObject();
    return value.isObject() && !CommUtils::stringValue(v.value(QLatin1String("userId"))).isEmpty() &&
        !CommUtils::stringValue(v.value(QLatin1String("kvuser"))).isEmpty();
}

void AccountSession::loginAnswered(const QJsonValue &root, const QString &account, const QString &password)
{
    const ResponseEnvelope envelope(root);
    if (!envelope.isValid())
        return;
    // This check runs before the msg is shown, so such an answer reports a failure and logs out
    // without showing it.
    if (envelope.succeeded() && !hasIdentifiers(envelope.value())) {
        loginFailed();
        return;
    }
    if (envelope.hasMessage())
        CommUtils::showMessageWithStr(envelope.msg());
    // Status 0 logs out; any status other than success or 0 leaves the session as it is.
    switch (envelope.status()) {
    case ResponseEnvelope::kStatusSuccess: loginAccepted(envelope.value(), account, password); break;
    case 0: loginRefused(); break;
    default: break;
    }
}

void AccountSession::loginAccepted(const QJsonValue &value, const QString &account, const QString &password)
{
    UserModel *user = CommUtils::userModel();
    if (!user || !hasIdentifiers(value))
        return;
    takeIdentifiers(value);
    user->setHadRegist(true);
    user->setUserName(account);
    user->setPassWord(password);
    // The session is saved before kLoginSuccess is posted, so its handlers meet the stored
    // session.
    user->saveData();
    CommUtils::showMessageWithStr(QStringLiteral("登录成功"));
    NotificationCenter::instance().post(QString::fromLatin1(kLoginSuccess), nullptr);
}

void AccountSession::loginRefused()
{
    UserModel *user = CommUtils::userModel();
    if (!user)
        return;
    // Unlike logOut, this also clears the registered flag before resetting and saving.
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
    UserModel *user = CommUtils::userModel();
    if (!user)
        return;
    user->initData();
    user->saveData();
}

void AccountSession::registered(const QJsonValue &value, const QString &account)
{
    UserModel *user = CommUtils::userModel();
    if (!user || !hasIdentifiers(value))
        return;
    CommUtils::showMessageWithStr(QStringLiteral("注册成功"));
    takeIdentifiers(value);
    user->setHadRegist(true);
    user->setUserName(account);
    user->saveData();
    NotificationCenter::instance().post(QString::fromLatin1(kLoginSuccess), nullptr);
}

void AccountSession::registrationAnswered(const QJsonValue &root, const QString &account)
{
    // An undefined root changes nothing and shows nothing.
    if (root.isUndefined())
        return;
    const ResponseEnvelope envelope(root);
    if (envelope.succeeded() && !hasIdentifiers(envelope.value())) {
        registrationFailed();
        return;
    }
    if (envelope.hasMessage())
        CommUtils::showMessageWithStr(envelope.msg());
    // Any status but success ends here, after its msg has been shown.
    if (envelope.status() != ResponseEnvelope::kStatusSuccess)
        return;
    registered(envelope.value(), account);
}

void AccountSession::registrationFailed()
{
    RequestFailure::report();
}
