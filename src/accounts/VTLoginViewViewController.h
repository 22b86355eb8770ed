/*
 * Declares the e-mail registration screen: its three fields and register button, the request slot
 * with the address held while it runs, and the two lift amounts that liftFor chooses between.
 */
#pragma once

#include "accounts/AccountFormViewController.h"
#include "service/RequestSlot.h"

class HttpRequest;
class QLineEdit;
class QPushButton;

// Registration with an e-mail address, a password and a nickname.
class VTLoginViewViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    // The lift liftFor returns for the e-mail and password fields.
    static constexpr int kLift = 50;
    // The larger lift, used only for the nickname field, the form's lowest row.
    static constexpr int kNicknameLift = 70;

    explicit VTLoginViewViewController(QWidget *parent = nullptr);
    ~VTLoginViewViewController() override;

    QLineEdit *loEmailTextField() const { return m_loEmailTextField; }
    QLineEdit *loPasswordTextField() const { return m_loPasswordTextField; }
    QLineEdit *loNicknameTextField() const { return m_loNicknameTextField; }
    QPushButton *registerButton() const { return m_registerButton; }
    HttpRequest *registRequest() const { return m_registRequest.get(); }

    void resginPressed();

public Q_SLOTS:
    void backBtnPressed() override;
    // "登录": back to the login screen.
    void rightBtnPressed() override;
    void registRequestDiFinish(HttpRequest *request);
    void registRequestDidFail(HttpRequest *request);

protected:
    int liftFor(QLineEdit *field) const override;

private:
    QLineEdit *m_loEmailTextField = nullptr;
    QLineEdit *m_loPasswordTextField = nullptr;
    QLineEdit *m_loNicknameTextField = nullptr;
    QPushButton *m_registerButton = nullptr;
    // The e-mail sent with the pending registration, emptied when the answer or the failure
    // arrives.
    QString m_sentAccount;
    RequestSlot m_registRequest;
};
