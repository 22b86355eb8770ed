#pragma once

#include "app/BaseViewController.h"

#include <QStringList>

class ActionSheet;
class QLabel;
class QPushButton;
class QScrollArea;
class VIPCardView;

// The member's status: the card (member), the rejection with its reason and
// "再次申请", or the submitted / under-review message; every state but the
// card offers a call to customer service. The content follows VIPstatus as it
// is when the screen loads.
class VIPInfoViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kCallTitle = "拨打客服咨询";
    static constexpr const char *kApplyAgainTitle = "再次申请";
    static constexpr const char *kRejected = "很抱歉，您未通过我们的会员审核，感谢您的支持";
    static constexpr const char *kSubmitted = "您的申请已提交成功，我们的工作人员会及时与您联系。";
    static constexpr const char *kUnderReview = "您的申请正在审核中,请您耐心等待，谢谢。";
    static constexpr const char *kNoContact = "该企业暂无联系方式";
    static constexpr const char *kCancel = "取消";

    explicit VIPInfoViewController(QWidget *parent = nullptr);

    void viewDidLoad() override;

    // The status whose content is shown; -1 before loading or for a status
    // without content.
    int shownStatus() const { return m_shownStatus; }
    VIPCardView *cardView() const { return m_card; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *reasonLabel() const { return m_reason; }
    QScrollArea *reasonArea() const { return m_reasonArea; }
    QPushButton *telButton() const { return m_telButton; }
    QPushButton *againButton() const { return m_againButton; }

    // The enterprise profile's customer-service numbers ("phone" split at
    // ","); empty when the profile is absent or empty or has no "phone".
    static QStringList customerServiceNumbers();

public Q_SLOTS:
    // "拨打客服咨询": a choice of the numbers, or the notice that there are none.
    void telephone();
    // "再次申请": status "4" (not saved), and the form opens at once.
    void applyAgain();
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCard();
    void showMessage(const QString &text, bool withReason);
    void layoutContent();

    int m_shownStatus = -1;
    VIPCardView *m_card = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_reason = nullptr;
    QScrollArea *m_reasonArea = nullptr;
    QPushButton *m_telButton = nullptr;
    QPushButton *m_againButton = nullptr;
    QWidget *m_badge = nullptr;
};
