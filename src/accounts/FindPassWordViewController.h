#pragma once

#include "accounts/AccountFormViewController.h"

class QLineEdit;
class QPushButton;

// Password recovery, first step: the mobile number the account was
// registered with.
class FindPassWordViewController : public AccountFormViewController
{
    Q_OBJECT
public:
    explicit FindPassWordViewController(QWidget *parent = nullptr);

    QLineEdit *textField() const { return m_textField; }
    QPushButton *nextButton() const { return m_nextButton; }

    void NextBtnAction();
    // The field is focused as soon as the screen shows.
    void viewDidAppear() override;

public Q_SLOTS:
    void backBtnPressed() override;

private:
    QLineEdit *m_textField = nullptr;
    QPushButton *m_nextButton = nullptr;
};
