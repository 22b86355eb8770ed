#pragma once

#include "app/BaseViewController.h"
#include "service/RequestSlot.h"

#include <QPointer>

class HttpRequest;
class QLabel;
class QLineEdit;
class QPushButton;
class QVariantAnimation;
class SoftKeyboardView;

// The membership application. Opened from the invitation it first asks for
// the member's status and shows what follows from it (initView): the form
// for a user without an application (or not logged in), else the status
// screen pushed on top. Opened to apply again it shows the form at once.
//
// While a field is edited the phone's keyboard is up: the whole screen moves
// up 50 points (0.2 s) and the container's pan type is 3; when it goes down
// the screen moves back and the pan type is 1. A tap on the background ends
// the editing.
class VTVIPViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kFormTitle = "会员申请";
    static constexpr const char *kNotice = "我们会妥善保管好您的联系方式，绝不外泄，请您如实填写以下信息，以便我们的"
                                           "工作人员于您联系。";
    static constexpr const char *kNoName = "请输入姓名！";
    static constexpr const char *kNoPhone = "请输入手机号！";
    static constexpr int kKeyboardLift = 50;
    static constexpr int kKeyboardMoveMs = 200;
    static constexpr PanType kPanTypeKeyboard = PanType::None;
    static constexpr PanType kPanTypeNormal = PanType::LeftOnly;

    // initWithBool: fromAgainRealp skips the status query.
    explicit VTVIPViewController(bool fromAgainRealp, QWidget *parent = nullptr);
    ~VTVIPViewController() override;

    bool fromAgainRealp() const { return m_fromAgainRealp; }
    QLineEdit *vtNameTextField() const { return m_name; }
    QLineEdit *vtTelTextField() const { return m_tel; }
    QLineEdit *vtRemarksTextField() const { return m_remarks; }
    QPushButton *submitButton() const { return m_submit; }
    QWidget *formView() const { return m_form; }
    SoftKeyboardView *keyboardView() const { return m_keyboard; }
    HttpRequest *vtSubmitRequest() const { return m_vtSubmitRequest.get(); }
    HttpRequest *vtVIPStatusRequest() const { return m_vtVIPStatusRequest.get(); }
    // How far the screen is moved up now (0 or, once the move ends, 50).
    int liftOffset() const { return m_lift; }
    bool isFormShown() const;
    bool isKeyboardUp() const { return m_editing != nullptr; }

    void viewDidLoad() override;
    void viewWillDisappear() override;

    // The screen that follows the stored status and login state.
    void initView();
    void sendStatusRequest();
    // Checks the fields and sends the application.
    void sendSignRequest();
    // Ends the editing of all three fields.
    void endEditing();

public Q_SLOTS:
    void submitApplication();
    void submitRequestDiFinish(HttpRequest *request);
    void submitRequestDidFail(HttpRequest *request);
    void statusRequestDiFinish(HttpRequest *request);
    void statusRequestDidFail(HttpRequest *request);
    void btnIsPressend() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void layoutForm();
    void keyboardDidShow();
    void keyboardWillHide();
    void moveTo(int lift);
    void applyLift();

    bool m_fromAgainRealp = false;
    QWidget *m_form = nullptr;
    QLabel *m_notice = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_tel = nullptr;
    QLineEdit *m_remarks = nullptr;
    QList<QLabel *> m_fieldLabels;
    QPushButton *m_submit = nullptr;
    SoftKeyboardView *m_keyboard = nullptr;
    QPointer<QLineEdit> m_editing;
    QPointer<QVariantAnimation> m_move;
    int m_lift = 0;
    RequestSlot m_vtSubmitRequest;
    RequestSlot m_vtVIPStatusRequest;
};
