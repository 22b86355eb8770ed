/*
 * First password-recovery screen: one number-pad field for the mobile number, with editing started
 * as soon as the screen appears. The number is checked when the next button is pressed. It is then
 * handed to a new FindWithCodeViewController, which is pushed.
 */
#include "accounts/FindPassWordViewController.h"

#include "accounts/FindWithCodeViewController.h"
#include "app/NavigationController.h"
#include "service/CommUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindPassWordViewController::FindPassWordViewController(QWidget *parent)
    : AccountFormViewController(parent)
{
    setObjectName(QStringLiteral("FindPassWordViewController"));
    setTitleText(QStringLiteral("找回密码"));
    setBackButtonVisible(true);

    addNote(QStringLiteral("请输入手机号码:"), QRect(16, 24, 288, 24));
    // A label width of 0 leaves the field without a label; the note above it carries the prompt.
    m_textField = addField(QString(), QString(), 56, Entry::NumberPad, 0);
    addNote(QStringLiteral("我们将向该号码发送验证码短信"), QRect(16, 98, 288, 20))
        ->setObjectName(QStringLiteral("SecondaryText"));
    m_nextButton = addButton(QStringLiteral("下一步"), QRect(16, 130, 288, 42));
    connect(m_nextButton, &QPushButton::clicked, this, &FindPassWordViewController::NextBtnAction);
}

void FindPassWordViewController::viewDidAppear()
{
    AccountFormViewController::viewDidAppear();
    beginEditing(m_textField);
}

void FindPassWordViewController::backBtnPressed()
{
    endEditing();
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated();
}

void FindPassWordViewController::NextBtnAction()
{
    // Editing ends first, so the keyboard goes even when a check below fails.
    endEditing();
    const QString phone = m_textField->text();
    if (CommUtils::isEmpty(phone)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入手机号码！"));
        return;
    }
    if (!CommUtils::validateTel(phone)) {
        CommUtils::showMessageWithStr(QStringLiteral("您输入的手机号码格式不对！"));
        return;
    }
    auto *next = new FindWithCodeViewController;
    // This already sends the code request, before the screen is pushed.
    next->initPhoneNumber(phone);
    // Without a navigation controller nothing takes the new screen, so it is deleted.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(next);
    else
        delete next;
}
