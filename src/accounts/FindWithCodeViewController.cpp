/*
 * Second password-recovery screen: it requests an SMS code for the number from the first step and
 * reports in the status line whether the code was sent, with a retry button if not. It then sends
 * the code with a new password to change it. One RequestSlot carries both the code request and the
 * password change, and it is cancelled when the screen goes back or is destroyed. On success the
 * navigation returns to its root, past the first step too.
 */
#include "accounts/FindWithCodeViewController.h"

#include "app/NavigationController.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kCodeFormLabelWidth = 80;
}

FindWithCodeViewController::FindWithCodeViewController(QWidget *parent)
    : AccountFormViewController(parent)
{
    setObjectName(QStringLiteral("FindWithCodeViewController"));
    setTitleText(QStringLiteral("找回密码"));
    setBackButtonVisible(true);

    m_statusLabel = addNote(QString(), QRect(16, 12, 288, 24));
    m_statusLabel->setObjectName(QStringLiteral("AccountStatusLine"));
    m_codeField =
        addField(QStringLiteral("验  证  码:"), QStringLiteral("请输入验证码"), 44, Entry::Ascii, kCodeFormLabelWidth);
    m_passwordField =
        addField(QStringLiteral("输入密码:"), QStringLiteral("6-16个字符"), 88, Entry::Secure, kCodeFormLabelWidth);
    m_confirmField = addField(QStringLiteral("确认密码:"), QStringLiteral("请重复输入密码"), 132, Entry::Secure,
                              kCodeFormLabelWidth);
    m_setButton = addButton(QStringLiteral("设置密码"), QRect(16, 182, 288, 42));
    m_againButton = addButton(QStringLiteral("重新获取验证码！"), QRect(16, 234, 288, 38), false);
    // Hidden until a code request fails; codeNotSent shows it and a later success hides it.
    m_againButton->hide();
    connect(m_setButton, &QPushButton::clicked, this, &FindWithCodeViewController::resginPressed);
    connect(m_againButton, &QPushButton::clicked, this, &FindWithCodeViewController::sendCodeRequest);
}

FindWithCodeViewController::~FindWithCodeViewController()
{
    m_selfRequest.cancel();
}

void FindWithCodeViewController::initPhoneNumber(const QString &phoneNumber)
{
    m_phoneNumaber = phoneNumber;
    sendCodeRequest();
}

QString FindWithCodeViewController::sentLine(const QString &phoneNumber)
{
    // For "13812345678" this gives "138****5678"; a number shorter than eight characters loses its
    // tail, so "12345" gives "123****".
    return QStringLiteral("验证码短信已发送到手机%1****%2").arg(phoneNumber.left(3), phoneNumber.mid(7));
}

void FindWithCodeViewController::backBtnPressed()
{
    endEditing();
    m_selfRequest.cancel();
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated();
}

void FindWithCodeViewController::sendCodeRequest()
{
    // The status line says a request is under way until an answer changes it.
    m_statusLabel->setText(QStringLiteral("正在获取验证码..."));
    m_selfRequest.issue(this, NetURL::GetMobilecapchaWithPhoneNaber(m_phoneNumaber, QStringLiteral("FindPassword")),
                        &FindWithCodeViewController::codeRequestDidFinish,
                        &FindWithCodeViewController::codeRequestDidFail);
}

void FindWithCodeViewController::codeRequestDidFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    // An unparsable body changes nothing, so the line keeps saying the code is being fetched.
    if (root.isUndefined())
        return;
    const ResponseEnvelope envelope(root);
    if (envelope.hasMessage())
        CommUtils::showMessageWithStr(envelope.msg());
    if (envelope.status() != ResponseEnvelope::kStatusSuccess) {
        codeNotSent();
        return;
    }
    m_againButton->hide();
    m_statusLabel->setText(sentLine(m_phoneNumaber));
    const QJsonValue value = envelope.value();
    // The model is kept only when the answer's value holds an object under "value"; otherwise one
    // from an earlier answer stays.
    if (value.isObject() && value.toObject().value(QLatin1String("value")).isObject())
        m_codeModel = CodelModel::initWithDictionary(value.toObject().value(QLatin1String("value")));
}

void FindWithCodeViewController::codeRequestDidFail(HttpRequest *)
{
    codeNotSent();
}

void FindWithCodeViewController::codeNotSent()
{
    m_againButton->show();
    m_statusLabel->setText(QStringLiteral("验证码发送失败"));
}

void FindWithCodeViewController::resginPressed()
{
    endEditing();
    const QString code = m_codeField->text();
    const QString password = m_passwordField->text();
    // The checks run in order: code, then password, then confirmation, so only the first problem
    // is shown; an empty confirmation with a password set reads as a mismatch.
    if (CommUtils::isEmpty(code)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入验证码！"));
        return;
    }
    if (CommUtils::isEmpty(password)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入密码！"));
        return;
    }
    if (password != m_confirmField->text()) {
        CommUtils::showMessageWithStr(QStringLiteral("确认密码和密码不一致！"));
        return;
    }
    // The number is the one kept by initPhoneNumber; the confirmation itself is not sent.
    m_selfRequest.issue(this, NetURL::ChangePasswordWithPhoneNaber(m_phoneNumaber, code, password),
                        &FindWithCodeViewController::ChangePasswordDidFinish,
                        &FindWithCodeViewController::ChangePasswordDidFail);
}

void FindWithCodeViewController::ChangePasswordDidFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    // An unparsable answer counts as a failed change and shows the same message as a failed
    // request.
    if (root.isUndefined()) {
        CommUtils::showMessageWithStr(QStringLiteral("更改密码失败！"));
        return;
    }
    const ResponseEnvelope envelope(root);
    // A refusal without a msg ends silently.
    if (envelope.status() != ResponseEnvelope::kStatusSuccess) {
        if (envelope.hasMessage())
            CommUtils::showMessageWithStr(envelope.msg());
        return;
    }
    CommUtils::showMessageWithStr(QStringLiteral("更改密码成功！"));
    if (NavigationController *navigation = navigationController())
        navigation->popToRootViewControllerAnimated();
}

void FindWithCodeViewController::ChangePasswordDidFail(HttpRequest *)
{
    CommUtils::showMessageWithStr(QStringLiteral("更改密码失败！"));
}
