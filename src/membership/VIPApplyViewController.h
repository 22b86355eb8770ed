#pragma once

#include "app/BaseViewController.h"

class QLabel;
class QPushButton;
class VIPCardView;

// The invitation a logged-in user without an application sees: a card, the
// invitation text and the button that opens the application.
class VIPApplyViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kInvitation = "您是普通会员，还没有会员卡！赶紧申请成为会员吧！经常会有优惠和活动！";
    static constexpr const char *kApplyTitle = "立即申请成为会员吧！";

    explicit VIPApplyViewController(QWidget *parent = nullptr);

    QLabel *invitationLabel() const { return m_text; }
    QPushButton *applyButton() const { return m_apply; }
    VIPCardView *pictureView() const { return m_picture; }

public Q_SLOTS:
    // Pushes the application, which asks for the status first.
    void applyPressed();
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();

    VIPCardView *m_picture = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_apply = nullptr;
};
