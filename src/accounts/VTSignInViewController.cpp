/*
 * Drives the login form: account and password fields, a forgotten-password link, a login button
 * and a register button. loginBtnPressed refuses when the session's user has already registered,
 * then checks the fields. It sends the account and password through m_loginRequest and keeps both
 * until AccountSession receives the answer. The register and forgotten-password buttons push the
 * registration choice screen and the recovery screen. The menu button ends editing on a first
 * press and opens the left pane only when nothing is being edited.
 */
#include "accounts/VTSignInViewController.h"

#include "service/AccountSession.h"
#include "accounts/ResignViewController.h"
#include "accounts/FindPassWordViewController.h"
#include "service/UserModel.h"
#include "app/NavigationController.h"

#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

VTSignInViewController::VTSignInViewController(QWidget *parent)
    : AccountFormViewController(parent)
{
    setObjectName(QStringLiteral("VTSignInViewController"));
    // Without a user model the title is left unset.
    if (UserModel *user = CommUtils::userModel())
        setTitleText(user->Login_Name());

    auto *heading = addNote(QStringLiteral("欢迎登录"), QRect(16, 14, 288, 30));
    heading->setObjectName(QStringLiteral("AccountHeading"));
    addNote(QStringLiteral("使用注册时的邮箱或手机号登录"), QRect(16, 44, 288, 20))
        ->setObjectName(QStringLiteral("SecondaryText"));
    m_siEmailTextField = addField(QStringLiteral("账    号:"), QStringLiteral("请输入邮箱/手机号"), 80, Entry::Ascii);
    m_siPasswordTextField = addField(QStringLiteral("密    码:"), QStringLiteral("请输入密码"), 128, Entry::Secure);
    m_forgetButton = addButton(QStringLiteral("忘记密码?"), QRect(214, 168, 90, 26), false);
    m_forgetButton->setObjectName(QStringLiteral("LinkButton"));
    m_loginButton = addButton(QStringLiteral("登录"), QRect(16, 206, 288, 42));
    m_registerButton = addButton(QStringLiteral("注册"), QRect(16, 260, 288, 42), false);
    setEmailField(m_siEmailTextField, true);

    connect(m_loginButton, &QPushButton::clicked, this, &VTSignInViewController::loginBtnPressed);
    connect(m_registerButton, &QPushButton::clicked, this, &VTSignInViewController::registerBtnPressed);
    connect(m_forgetButton, &QPushButton::clicked, this, &VTSignInViewController::forgetBtnPressed);
}

VTSignInViewController::~VTSignInViewController()
{
    m_loginRequest.cancel();
}

// Every field gets the same lift, unlike on the e-mail registration form.
int VTSignInViewController::liftFor(QLineEdit *) const
{
    return kLift;
}

void VTSignInViewController::btnIsPressend()
{
    if (isEditing()) {
        endEditing();
        return;
    }
    showLeftViewController();
}

void VTSignInViewController::loginBtnPressed()
{
    endEditing();
    UserModel *user = CommUtils::userModel();
    const QString account = m_siEmailTextField->text();
    const QString password = m_siPasswordTextField->text();
    // This check comes first, so a registered user gets its notice even with empty fields.
    if (user && user->hadRegist()) {
        CommUtils::showMessageWithStr(QStringLiteral("您已经登录！"));
        return;
    }
    if (CommUtils::isEmpty(account)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入账号！"));
        return;
    }
    if (CommUtils::isEmpty(password)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入密码！"));
        return;
    }
    // Either format passes; only an account that fails both the phone and the e-mail check is
    // refused.
    if (!CommUtils::validateTel(account) && !CommUtils::validateEmail(account)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入正确的手机号或者邮箱！"));
        return;
    }
    m_sentAccount = account;
    // The password is held too, since loginAnswered receives it along with the answer.
    m_sentPassword = password;
    m_loginRequest.issue(this, NetURL::VantaGetLoginWithEmail(account, password),
                         &VTSignInViewController::loginRequestDidFinish, &VTSignInViewController::loginRequestDidFail);
}

void VTSignInViewController::loginRequestDidFinish(HttpRequest *request)
{
    // Both values are taken and the members emptied before the call, so the credentials don't stay
    // stored after the answer.
    const QString account = std::exchange(m_sentAccount, QString());
    const QString password = std::exchange(m_sentPassword, QString());
    AccountSession::loginAnswered(ResponseEnvelope::parse(*request), account, password);
}

void VTSignInViewController::loginRequestDidFail(HttpRequest *)
{
    // The failure path empties both credentials as well.
    m_sentAccount.clear();
    m_sentPassword.clear();
    AccountSession::loginFailed();
}

void VTSignInViewController::registerBtnPressed()
{
    endEditing();
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new ResignViewController);
}

void VTSignInViewController::forgetBtnPressed()
{
    endEditing();
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new FindPassWordViewController);
}
