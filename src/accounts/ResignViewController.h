#pragma once

#include "app/BaseViewController.h"

class QPushButton;

// The choice between registering with a mobile number and with an e-mail
// address.
class ResignViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit ResignViewController(QWidget *parent = nullptr);

    QPushButton *telButton() const { return m_telButton; }
    QPushButton *emailButton() const { return m_emailButton; }

    void telBtnPressed();
    void emailBtnPressed();
    void viewWillAppear() override;

private:
    QPushButton *choice(const QString &title, const QString &line, int y);

    QPushButton *m_telButton = nullptr;
    QPushButton *m_emailButton = nullptr;
};
