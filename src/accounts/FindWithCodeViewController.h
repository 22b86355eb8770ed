#pragma once

#include "accounts/AccountFormViewController.h"
#include "accounts/CodelModel.h"
#include "service/RequestSlot.h"

#include <optional>

class HttpRequest;
class QLabel;
class QLineEdit;
class QPushButton;

// Password recovery, second step: a code is sent to the number, and the code
// with a new password sets it.
class FindWithCodeViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    explicit FindWithCodeViewController(QWidget *parent = nullptr);
    ~FindWithCodeViewController() override;

    // Keeps the number and asks for a code at once.
    void initPhoneNumber(const QString &phoneNumber);
    // "验证码短信已发送到手机" with the number's first three characters, four
    // asterisks and the characters from the eighth on.
    static QString sentLine(const QString &phoneNumber);

    QString phoneNumaber() const { return m_phoneNumaber; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLineEdit *codeField() const { return m_codeField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QLineEdit *confirmField() const { return m_confirmField; }
    QPushButton *setButton() const { return m_setButton; }
    QPushButton *againButton() const { return m_againButton; }
    const std::optional<CodelModel> &codeModel() const { return m_codeModel; }
    HttpRequest *selfRequest() const { return m_selfRequest.get(); }

    void sendCodeRequest();
    void resginPressed();

public Q_SLOTS:
    void backBtnPressed() override;
    void codeRequestDidFinish(HttpRequest *request);
    void codeRequestDidFail(HttpRequest *request);
    void ChangePasswordDidFinish(HttpRequest *request);
    void ChangePasswordDidFail(HttpRequest *request);

private:
    void codeNotSent();

    QString m_phoneNumaber;
    QLabel *m_statusLabel = nullptr;
    QLineEdit *m_codeField = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QLineEdit *m_confirmField = nullptr;
    QPushButton *m_setButton = nullptr;
    QPushButton *m_againButton = nullptr;
    std::optional<CodelModel> m_codeModel;
    RequestSlot m_selfRequest;
};
