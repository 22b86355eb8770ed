/*
 * Drives registration with a mobile number: a scrolling form of phone, code, nickname, password
 * and confirmation fields, a button that asks for an SMS code, and a register button. The code
 * button validates the phone and issues m_codeRequest. A successful answer yields a CodelModel
 * whose nextGetTiming starts a one-second QTimer countdown, which keeps the button disabled and
 * showing the seconds left until stopCountdown restores it. The register button checks the fields
 * in order and issues m_registRequest, holding the phone in m_sentAccount until AccountSession
 * gets the answer or the failure. Leaving by either title-bar button stops the countdown first.
 */
#include "accounts/TelResginViewController.h"

#include "service/AccountSession.h"
#include "app/NavigationController.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {
constexpr int kMobileFormLabelWidth = 84;
constexpr int kFirstRow = 62;
constexpr int kRowStep = 46;
constexpr int kCodeButtonWidth = 110;
} // namespace

TelResginViewController::TelResginViewController(QWidget *parent)
    : AccountFormViewController(parent)
{
    setObjectName(QStringLiteral("TelResginViewController"));
    setTitleText(QStringLiteral("手机注册"));
    setBackButtonVisible(true);
    right_Button()->setText(QStringLiteral("登录"));
    right_Button()->setIcon(QIcon());
    right_Button()->show();
    useScrollArea();

    addNote(QStringLiteral("如果您已经注册过凡塔网账号请直接登录"), QRect(16, 14, 288, 40))
        ->setObjectName(QStringLiteral("SecondaryText"));
    int y = kFirstRow;
    m_phoneField = addField(QStringLiteral("手机号码："), QString(), y, Entry::NumberPad, kMobileFormLabelWidth);
    y += kRowStep;
    m_codeField = addField(QStringLiteral("验 证 码："), QString(), y, Entry::Ascii, kMobileFormLabelWidth);
    // The code field is narrowed so the code button fits beside it with a 6 px gap. The button's
    // left edge is 304 − 110 = 194, where 304 is the form's right edge (16 + 288).
    m_codeField->resize(m_codeField->width() - kCodeButtonWidth - 6, m_codeField->height());
    m_codeBtn = addButton(kCodeTitle, QRect(304 - kCodeButtonWidth, y, kCodeButtonWidth, kRowHeight), false);
    m_codeBtn->setObjectName(QStringLiteral("CodeButton"));
    y += kRowStep;
    m_nickField = addField(QStringLiteral("昵        称："), QString(), y, Entry::Ascii, kMobileFormLabelWidth);
    y += kRowStep;
    m_passwordField = addField(QStringLiteral("密        码："), QString(), y, Entry::Secure, kMobileFormLabelWidth);
    y += kRowStep;
    m_confirmField = addField(QStringLiteral("确认密码："), QString(), y, Entry::Secure, kMobileFormLabelWidth);
    // The rows sit at y 62, 108, 154, 200 and 246. The extra 14 px puts the register button at
    // 306, and the form height becomes 306 + 42 + 24 = 372.
    y += kRowStep + 14;
    m_registerButton = addButton(QStringLiteral("立即注册"), QRect(16, y, 288, 42));
    setFormHeight(y + 42 + 24);

    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &TelResginViewController::timerFired);
    connect(m_codeBtn, &QPushButton::clicked, this, &TelResginViewController::codeButtonPressed);
    connect(m_registerButton, &QPushButton::clicked, this, &TelResginViewController::resginPressed);
}

// The timer is stopped and both pending requests cancelled while the fields and button they touch
// still exist, because child widgets are destroyed only after this body.
TelResginViewController::~TelResginViewController()
{
    m_timer.stop();
    m_codeRequest.cancel();
    m_registRequest.cancel();
}

void TelResginViewController::backBtnPressed()
{
    // The code button is reset and the timer stopped before the screen is popped.
    stopCountdown();
    endEditing();
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated();
}

void TelResginViewController::rightBtnPressed()
{
    stopCountdown();
    endEditing();
    // The right button goes back to the root of the navigation stack, not one step.
    if (NavigationController *navigation = navigationController())
        navigation->popToRootViewControllerAnimated();
}

void TelResginViewController::codeButtonPressed()
{
    endEditing();
    const QString phone = m_phoneField->text();
    // Emptiness is checked before the format so each case gets its own notice. No request goes out
    // unless both checks pass.
    if (CommUtils::isEmpty(phone)) {
        CommUtils::showMessageWithStr(QStringLiteral("请输入手机号码！"));
        return;
    }
    if (!CommUtils::validateTel(phone)) {
        CommUtils::showMessageWithStr(QStringLiteral("您输入的手机号码格式不对！"));
        return;
    }
    m_codeRequest.issue(this, NetURL::GetMobilecapchaWithPhoneNaber(phone, QStringLiteral("Register")),
                        &TelResginViewController::codeRequestDidFinish, &TelResginViewController::codeRequestDidFail);
}

void TelResginViewController::codeRequestDidFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    // An undefined root from parse ends handling here, with no message and no countdown.
    if (root.isUndefined())
        return;
    const ResponseEnvelope envelope(root);
    // The service's message is shown whatever the status, before the shape checks below.
    if (envelope.hasMessage())
        CommUtils::showMessageWithStr(envelope.msg());
    const QJsonValue value = envelope.value();
    // A model is built only for a success status whose value is an object holding an object under
    // "value". Otherwise the button is left as it is.
    if (envelope.status() != ResponseEnvelope::kStatusSuccess || !value.isObject() ||
        !value.toObject().value(QLatin1String("value")).isObject())
        return;
    m_codeModel = CodelModel::initWithDictionary(value.toObject().value(QLatin1String("value")));
    // An empty optional gives 0, which startCountdown treats as nothing to wait for, so the button
    // becomes ready again.
    startCountdown(m_codeModel ? m_codeModel->nextGetTiming() : 0);
}

void TelResginViewController::codeRequestDidFail(HttpRequest *) { }

void TelResginViewController::startCountdown(int seconds)
{
    m_timer.stop();
    // With nextGetTiming 60 the counter is 60, and 900 would be cut to 600. Zero or negative waits
    // take the branch below.
    m_counter = std::min(seconds, kLongestWait);
    // Nothing to wait for: the button stays (or comes back) usable.
    if (m_counter <= 0) {
        m_counter = 0;
        codeButtonReady();
        return;
    }
    // The first timeout, kTickMs later, is what disables the button and shows the count.
    m_timer.start();
}

void TelResginViewController::timerFired()
{
    // The counter is decremented before anything is shown. From 3 the button shows 2 and then 1,
    // and the tick that reaches 0 stops the timer and restores the title, so 0 is never displayed.
    --m_counter;
    if (m_counter <= 0) {
        m_counter = 0;
        stopCountdown();
        return;
    }
    m_codeBtn->setText(QStringLiteral("%1秒后重新获取").arg(m_counter));
    // The button is disabled again on every tick, so it cannot be pressed while the count runs.
    m_codeBtn->setEnabled(false);
}

void TelResginViewController::stopCountdown()
{
    m_timer.stop();
    codeButtonReady();
}

// Shared by stopCountdown and the zero-wait branch of startCountdown.
void TelResginViewController::codeButtonReady()
{
    m_codeBtn->setEnabled(true);
    m_codeBtn->setText(kCodeTitle);
}

void TelResginViewController::resginPressed()
{
    endEditing();
    const QString phone = m_phoneField->text();
    const QString code = m_codeField->text();
    const QString nick = m_nickField->text();
    const QString password = m_passwordField->text();
    // Each check returns the void result of refuse after its notice. The order is phone, format,
    // code, nickname, password, confirmation, and the first failure wins.
    auto refuse = [](const char *text) { CommUtils::showMessageWithStr(QString::fromUtf8(text)); };
    if (CommUtils::isEmpty(phone))
        return refuse("请输入手机号码！");
    if (!CommUtils::validateTel(phone))
        return refuse("您输入的手机号码格式不对！");
    if (CommUtils::isEmpty(code))
        return refuse("请输入验证码！");
    if (CommUtils::isEmpty(nick))
        return refuse("请输入昵称！");
    if (CommUtils::isEmpty(password))
        return refuse("请输入密码！");
    if (password != m_confirmField->text())
        return refuse("确认密码和密码不一致！");
    // The phone that was sent is kept for AccountSession, since the field may change while the
    // request is out.
    m_sentAccount = phone;
    m_registRequest.issue(this, NetURL::VantaGetRegistWithEmail(phone, password, nick, code),
                          &TelResginViewController::RegestRequestDidFinish,
                          &TelResginViewController::RegestRequestDidFail);
}

void TelResginViewController::RegestRequestDidFinish(HttpRequest *request)
{
    // std::exchange hands the stored account over and empties the member in one step.
    AccountSession::registrationAnswered(ResponseEnvelope::parse(*request), std::exchange(m_sentAccount, QString()));
}

void TelResginViewController::RegestRequestDidFail(HttpRequest *)
{
    // Emptied on failure too, so no account lingers from a finished request.
    m_sentAccount.clear();
    AccountSession::registrationFailed();
}
