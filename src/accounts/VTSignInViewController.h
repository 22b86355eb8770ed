#pragma once

#include "accounts/AccountFormViewController.h"
#include "service/RequestSlot.h"

class HttpRequest;
class QLineEdit;
class QPushButton;

// Login with an e-mail address or a mobile number and a password; the
// module of the menu's account entry. The way to the registration screens
// and to the password recovery.
class VTSignInViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    static constexpr int kLift = 50;

    explicit VTSignInViewController(QWidget *parent = nullptr);
    ~VTSignInViewController() override;

    QLineEdit *siEmailTextField() const { return m_siEmailTextField; }
    QLineEdit *siPasswordTextField() const { return m_siPasswordTextField; }
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *registerButton() const { return m_registerButton; }
    QPushButton *forgetButton() const { return m_forgetButton; }
    HttpRequest *loginRequest() const { return m_loginRequest.get(); }

    // The checks in order; the first failing one shows its notice. Sends the
    // login when all pass.
    void loginBtnPressed();
    void registerBtnPressed();
    void forgetBtnPressed();

public Q_SLOTS:
    void btnIsPressend() override;
    void loginRequestDidFinish(HttpRequest *request);
    void loginRequestDidFail(HttpRequest *request);

protected:
    int liftFor(QLineEdit *field) const override;

private:
    QLineEdit *m_siEmailTextField = nullptr;
    QLineEdit *m_siPasswordTextField = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_forgetButton = nullptr;
    // The account and password of the login under way.
    QString m_sentAccount;
    QString m_sentPassword;
    RequestSlot m_loginRequest;
};
