/*
 * Drives registration with an e-mail address, a password and a nickname. The fields are checked
 * and sent through m_registRequest, and the answer goes to AccountSession with the address that
 * was sent. liftFor gives the nickname field a larger lift than the others. A press on the title
 * bar's back button first ends any editing, and only a press with nothing being edited leaves the
 * screen. The right button returns to the root of the navigation stack.
 */
#include "accounts/VTLoginViewViewController.h"

#include "service/AccountSession.h"
#include "app/NavigationController.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"

#include <QLineEdit>
#include <QPushButton>
#include <utility>

VTLoginViewViewController::VTLoginViewViewController(QWidget *parent)
    : AccountFormViewController(parent)
{
    setObjectName(QStringLiteral("VTLoginViewViewController"));
    setTitleText(QStringLiteral("邮箱注册"));
    setBackButtonVisible(true);
    right_Button()->setText(QStringLiteral("登录"));
    right_Button()->setIcon(QIcon());
    right_Button()->show();

    // The rows stand as on the login form: with the form lifted, the e-mail
    // field leaves room for suggestions above the keyboard.
    addNote(QStringLiteral("欢迎注册"), QRect(16, 14, 288, 30))->setObjectName(QStringLiteral("AccountHeading"));
    addNote(QStringLiteral("用常用邮箱注册，注册后即自动登录"), QRect(16, 44, 288, 20))
        ->setObjectName(QStringLiteral("SecondaryText"));
    m_loEmailTextField = addField(QStringLiteral("邮    箱:"), QStringLiteral("常用邮箱"), 80, Entry::Ascii);
    m_loPasswordTextField = addField(QStringLiteral("密    码:"), QStringLiteral("6-16个字符"), 128, Entry::Secure);
    m_loNicknameTextField =
        addField(QStringLiteral("昵    称:"), QStringLiteral("七个汉子或14个字符"), 176, Entry::Ascii);
    m_registerButton = addButton(QStringLiteral("立即注册"), QRect(16, 236, 288, 42));
    // Passed false here, while the sign-in form passes true for its account field.
    setEmailField(m_loEmailTextField, false);
    connect(m_registerButton, &QPushButton::clicked, this, &VTLoginViewViewController::resginPressed);
}

VTLoginViewViewController::~VTLoginViewViewController()
{
    m_registRequest.cancel();
}

int VTLoginViewViewController::liftFor(QLineEdit *field) const
{
    // The nickname field, the lowest row at y 176, gets 70; the e-mail and password fields get 50.
    return field == m_loNicknameTextField ? kNicknameLift : kLift;
}

void VTLoginViewViewController::backBtnPressed()
{
    // A press during editing only ends the editing; the screen stays.
    if (isEditing()) {
        endEditing();
        return;
    }
    // Text watching is switched off before the screen is popped.
    setWatchingText(false);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated();
}

void VTLoginViewViewController::rightBtnPressed()
{
    endEditing();
    if (NavigationController *navigation = navigationController())
        navigation->popToRootViewControllerAnimated();
}

void VTLoginViewViewController::resginPressed()
{
    endEditing();
    const QString email = m_loEmailTextField->text();
    const QString password = m_loPasswordTextField->text();
    const QString nick = m_loNicknameTextField->text();
    // Checks run in the order e-mail, password, nickname, and only for emptiness, with no format
    // or length check here.
    if (CommUtils::isEmpty(email)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入邮箱！"));
        return;
    }
    if (CommUtils::isEmpty(password)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入密码！"));
        return;
    }
    if (CommUtils::isEmpty(nick)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入昵称！"));
        return;
    }
    m_sentAccount = email;
    // An empty string is passed as the code, since this form has none.
    m_registRequest.issue(this, NetURL::VantaGetRegistWithEmail(email, password, nick, QString()),
                          &VTLoginViewViewController::registRequestDiFinish,
                          &VTLoginViewViewController::registRequestDidFail);
}

void VTLoginViewViewController::registRequestDiFinish(HttpRequest *request)
{
    // The sent address is handed over and the member emptied in the same step.
    AccountSession::registrationAnswered(ResponseEnvelope::parse(*request), std::exchange(m_sentAccount, QString()));
}

void VTLoginViewViewController::registRequestDidFail(HttpRequest *)
{
    m_sentAccount.clear();
    AccountSession::registrationFailed();
}
