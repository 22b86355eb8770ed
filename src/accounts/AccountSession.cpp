#include "accounts/AccountSession.h"

#include "accounts/UserModel.h"
#include "platform/NotificationCenter.h"
#include "service/ResponseEnvelope.h"
#include "util/CommUtils.h"

#include <QJsonObject>

void AccountSession::takeIdentifiers(const QJsonValue &value)
{
    UserModel *user = CommUtils::userModel();
    if (!user)
        return;
    // Anything but an object has no keys: the fields become empty.
    const QJsonObject v = value.toObject();
    auto text = [&v](const char *key) { return CommUtils::stringValue(v.value(QLatin1String(key))); };
    user->setUserId(text("userId"));
    user->setUserIden(text("userIden"));
    user->setUserNick(text("userNick"));
    user->setKvuser(text("kvuser"));
}

void AccountSession::loginAccepted(const QJsonValue &value, const QString &account, const QString &password)
{
    UserModel *user = CommUtils::userModel();
    if (!user)
        return;
    if (value.isObject() && CommUtils::hasEntries(value))
        takeIdentifiers(value);
    user->setHadRegist(true);
    user->setUserName(account);
    user->setPassWord(password);
    user->saveData();
    CommUtils::showMessageWithStr(QStringLiteral("登录成功"));
    NotificationCenter::instance().post(QString::fromLatin1(kLoginSuccess), nullptr);
}

void AccountSession::loginRefused()
{
    UserModel *user = CommUtils::userModel();
    if (!user)
        return;
    user->setHadRegist(false);
    user->initData();
    user->saveData();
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
    if (!user)
        return;
    CommUtils::showMessageWithStr(QStringLiteral("注册成功"));
    if (!value.isNull())
        takeIdentifiers(value);
    user->setHadRegist(true);
    user->setUserName(account);
    user->saveData();
    NotificationCenter::instance().post(QString::fromLatin1(kLoginSuccess), nullptr);
}

void AccountSession::registrationAnswered(const QJsonValue &root, const QString &account)
{
    if (root.isUndefined())
        return;
    const ResponseEnvelope envelope(root);
    if (envelope.hasMessage())
        CommUtils::showMessageWithStr(envelope.msg());
    if (envelope.status() != ResponseEnvelope::kStatusSuccess)
        return;
    registered(envelope.value(), account);
}
