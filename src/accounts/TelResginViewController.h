#pragma once

#include "accounts/AccountFormViewController.h"
#include "accounts/CodelModel.h"
#include "service/RequestSlot.h"

#include <QTimer>
#include <optional>

class HttpRequest;
class QLineEdit;
class QPushButton;

// Registration with a mobile number confirmed by an SMS code. After a code
// is sent the code button counts down the seconds the service asks to wait.
class TelResginViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    // A wait the service gives beyond this is cut to it, so the button
    // comes back within reasonable time whatever the answer says.
    static constexpr int kLongestWait = 600;
    static inline const QString kCodeTitle = QStringLiteral("免费获取验证码");

    explicit TelResginViewController(QWidget *parent = nullptr);
    ~TelResginViewController() override;

    QLineEdit *phoneField() const { return m_phoneField; }
    QLineEdit *codeField() const { return m_codeField; }
    QLineEdit *nickField() const { return m_nickField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QLineEdit *confirmField() const { return m_confirmField; }
    QPushButton *codeBtn() const { return m_codeBtn; }
    QPushButton *registerButton() const { return m_registerButton; }
    const std::optional<CodelModel> &codeModel() const { return m_codeModel; }
    int counter() const { return m_counter; }
    const QTimer &timer() const { return m_timer; }
    HttpRequest *registRequest() const { return m_registRequest.get(); }
    HttpRequest *codeRequest() const { return m_codeRequest.get(); }

    void codeButtonPressed();
    void resginPressed();
    // Starts the countdown from `seconds` (the code answer's nextGetTiming).
    void startCountdown(int seconds);
    // One second of the countdown.
    void timerFired();
    void stopCountdown();

public Q_SLOTS:
    void backBtnPressed() override;
    void rightBtnPressed() override;
    void RegestRequestDidFinish(HttpRequest *request);
    void RegestRequestDidFail(HttpRequest *request);
    void codeRequestDidFinish(HttpRequest *request);
    void codeRequestDidFail(HttpRequest *request);

private:
    void codeButtonReady();

    QLineEdit *m_phoneField = nullptr;
    QLineEdit *m_codeField = nullptr;
    QLineEdit *m_nickField = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QLineEdit *m_confirmField = nullptr;
    QPushButton *m_codeBtn = nullptr;
    QPushButton *m_registerButton = nullptr;
    std::optional<CodelModel> m_codeModel;
    int m_counter = 0;
    QTimer m_timer;
    QString m_sentAccount;
    RequestSlot m_registRequest;
    RequestSlot m_codeRequest;
};
