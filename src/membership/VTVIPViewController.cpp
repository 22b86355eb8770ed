/*
 * The membership application form and the status check in front of it. Without fromAgainRealp,
 * loading asks the server for the status, stores the reply or resets the fields on failure, and
 * then initView decides. The form is shown when there is no user, no registration or status 4;
 * statuses 0 to 3 push the status screen instead. A valid submission re-runs the status request.
 * Focus moves between the three fields are watched through eventFilter, which drives a soft
 * keyboard and an animated lift of the title bar and content.
 */
#include "membership/VTVIPViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/NavigationController.h"

#include "app/VIPStatusFields.h"
#include "membership/VIPInfoViewController.h"
#include "membership/VIPLayout.h"
#include "platform/Durations.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "util/RequestFailure.h"
#include "widgets/FieldEditEvent.h"
#include "widgets/Palette.h"
#include "widgets/SoftKeyboardView.h"

#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr int kNoticePx = 14;
constexpr int kNoticeTop = 16;
constexpr int kRowHeight = 38;
constexpr int kRowGap = 12;
constexpr int kLabelWidth = 72;
constexpr int kFieldPx = 15;

} // namespace

VTVIPViewController::VTVIPViewController(bool fromAgainRealp, QWidget *parent)
    : BaseViewController(parent),
      m_fromAgainRealp(fromAgainRealp)
{
    setObjectName(QStringLiteral("VTVIPViewController"));
    if (UserModel *user = CommUtils::userModel())
        setTitleText(user->Vip_Name());
    buildForm();
}

VTVIPViewController::~VTVIPViewController()
{
    // Pending requests are cancelled so their callbacks cannot reach a destroyed controller.
    m_vtSubmitRequest.cancel();
    m_vtVIPStatusRequest.cancel();
    if (m_move) {
        // Disconnected before stop(), because stopping emits finished, and that handler would move
        // the title bar during destruction.
        m_move->disconnect(this);
        m_move->stop();
    }
}

void VTVIPViewController::buildForm()
{
    m_form = new QWidget(contentView());
    m_form->setObjectName(QStringLiteral("VIPForm"));
    // Hidden until initView decides that the form, not the status screen, is due.
    m_form->hide();
    m_notice = VIPLayout::message(QString::fromUtf8(kNotice), m_form, kNoticePx);
    m_notice->setObjectName(QStringLiteral("SecondaryText"));

    auto field = [this](const char *label, const char *placeholder, const QString &name) {
        auto *title = new QLabel(QString::fromUtf8(label), m_form);
        title->setFont(CommUtils::systemFont(kFieldPx));
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Labels are appended in the same order as the fields (name, phone, remarks); layoutForm
        // matches them by index.
        m_fieldLabels << title;
        auto *edit = new QLineEdit(m_form);
        edit->setObjectName(name);
        edit->setFont(CommUtils::systemFont(kFieldPx));
        edit->setPlaceholderText(QString::fromUtf8(placeholder));
        // The filter turns each field's focus changes into keyboard handling.
        edit->installEventFilter(this);
        return edit;
    };
    m_name = field("姓名：", "必填", QStringLiteral("VIPNameField"));
    m_tel = field("手机号：", "必填", QStringLiteral("VIPTelField"));
    m_tel->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_remarks = field("备注：", "选填", QStringLiteral("VIPRemarksField"));
    m_submit = VIPLayout::button(QStringLiteral("提交"), m_form, true);
    connect(m_submit, &QPushButton::clicked, this, &VTVIPViewController::submitApplication);

    // Taps on the background end the editing.
    contentView()->installEventFilter(this);
    m_form->installEventFilter(this);

    // The keyboard belongs to the controller, not the content view, so applyLift's movement does
    // not carry it off the bottom.
    m_keyboard = new SoftKeyboardView(SoftKeyboardView::Mode::Letters, this);
    m_keyboard->hide();
    layoutForm();
}

void VTVIPViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Coming from "again", the status has just been set locally, so no request is made.
    if (m_fromAgainRealp)
        initView();
    else
        sendStatusRequest();
}

void VTVIPViewController::viewWillDisappear()
{
    // Editing ends before leaving, so the keyboard and the lift do not stay behind.
    endEditing();
    BaseViewController::viewWillDisappear();
}

bool VTVIPViewController::isFormShown() const
{
    return !m_form->isHidden();
}

void VTVIPViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutForm();
    applyLift();
}

void VTVIPViewController::layoutForm()
{
    const int w = contentView()->width();
    const int inner = w - 2 * VIPLayout::kMargin;
    // The form fills the content view, so presses anywhere on it reach the filter.
    m_form->setGeometry(0, 0, w, contentView()->height());
    int y = kNoticeTop;
    const int noticeHeight = VIPLayout::heightFor(m_notice, inner);
    m_notice->setGeometry(VIPLayout::kMargin, y, inner, noticeHeight);
    // Fields start two gaps below the notice; each row then advances 38 + 12 = 50.
    y += noticeHeight + 2 * kRowGap;
    const QList<QLineEdit *> fields{m_name, m_tel, m_remarks};
    for (int i = 0; i < fields.size(); ++i) {
        m_fieldLabels.at(i)->setGeometry(VIPLayout::kMargin, y, kLabelWidth, kRowHeight);
        // A field starts 6 right of its 72-wide label and takes the rest of the inner width.
        fields.at(i)->setGeometry(VIPLayout::kMargin + kLabelWidth + 6, y, inner - kLabelWidth - 6, kRowHeight);
        y += kRowHeight + kRowGap;
    }
    y += kRowGap;
    m_submit->setGeometry(VIPLayout::kMargin, y, inner, VIPLayout::kButtonHeight);
    // Pinned to the controller's bottom edge and raised above the content.
    m_keyboard->setGeometry(0, height() - SoftKeyboardView::kHeight, width(), SoftKeyboardView::kHeight);
    m_keyboard->raise();
}

// ---- what follows from the status ----

void VTVIPViewController::initView()
{
    UserModel *user = CommUtils::userModel();
    // With no user, the status counts as 4, so the form opens.
    const int status = user ? VIPStatusFields::status(*user) : 4;
    if (!user || !user->hadRegist() || status == 4) {
        setTitleText(QString::fromUtf8(kFormTitle));
        m_form->show();
        return;
    }
    // Statuses 0 to 3 push the status screen without animation on top of this one. Any other value
    // shows nothing, and the form stays hidden.
    if (status >= 0 && status <= 3) {
        if (NavigationController *nav = navigationController())
            nav->pushViewController(new VIPInfoViewController, false);
    }
}

void VTVIPViewController::sendStatusRequest()
{
    UserModel *user = CommUtils::userModel();
    m_vtVIPStatusRequest.issue(
        this, NetURL::VantaGetVIPStatusWithId(KVConfig::getVantaID(), user ? user->userId() : QString()),
        &VTVIPViewController::statusRequestDiFinish, &VTVIPViewController::statusRequestDidFail);
}

void VTVIPViewController::statusRequestDiFinish(HttpRequest *request)
{
    const QJsonValue value = ResponseEnvelope::parse(*request).toObject().value(QLatin1String("value"));
    UserModel *user = CommUtils::userModel();
    // The reply's "value" is copied into the user and saved before initView reads it.
    VIPStatusFields::copy(value, user);
    if (user)
        user->saveData();
    initView();
}

void VTVIPViewController::statusRequestDidFail(HttpRequest *)
{
    RequestFailure::report();
    if (UserModel *user = CommUtils::userModel()) {
        // On failure, the VIP fields are reset and saved, and initView still runs, so the screen
        // is never left blank by a failed request.
        user->initVIP();
        user->saveData();
    }
    initView();
}

// ---- the application ----

void VTVIPViewController::submitApplication()
{
    // Editing ends first, so the keyboard is down before any notice appears.
    endEditing();
    // Name and phone are required and checked in that order: the first one missing gives its
    // notice, and nothing is sent.
    if (CommUtils::isEmpty(m_name->text())) {
        CommUtils::showMessageWithStr(QString::fromUtf8(kNoName));
        return;
    }
    if (CommUtils::isEmpty(m_tel->text())) {
        CommUtils::showMessageWithStr(QString::fromUtf8(kNoPhone));
        return;
    }
    sendSignRequest();
}

void VTVIPViewController::sendSignRequest()
{
    UserModel *user = CommUtils::userModel();
    // Empty remarks are sent as empty text, not a null string.
    const QString remark = CommUtils::isEmpty(m_remarks->text()) ? QString(QLatin1String("")) : m_remarks->text();
    m_vtSubmitRequest.issue(this,
                            NetURL::VIPApplicationWithId(KVConfig::getVantaID(), m_name->text(),
                                                         user ? user->userId() : QString(), m_tel->text(), remark),
                            &VTVIPViewController::submitRequestDiFinish, &VTVIPViewController::submitRequestDidFail);
}

void VTVIPViewController::submitRequestDiFinish(HttpRequest *request)
{
    const ResponseEnvelope envelope(ResponseEnvelope::parse(*request));
    // The platform's word on it, whatever it is.
    CommUtils::showMessageWithStr(envelope.msg());
    // On success the status is asked for again, so the following initView can move on to the
    // status screen.
    if (envelope.succeeded())
        sendStatusRequest();
}

void VTVIPViewController::submitRequestDidFail(HttpRequest *)
{
    RequestFailure::report();
}

// ---- keyboard ----

void VTVIPViewController::endEditing()
{
    if (QLineEdit *field = m_editing)
        field->clearFocus();
}

void VTVIPViewController::keyboardDidShow()
{
    // The container's panning is switched to its keyboard mode while the keyboard is up;
    // keyboardWillHide switches it back.
    setContainerPanType(kPanTypeKeyboard);
}

void VTVIPViewController::keyboardWillHide()
{
    moveTo(0);
    setContainerPanType(kPanTypeNormal);
}

void VTVIPViewController::moveTo(int lift)
{
    // A running lift stops, and the new one starts from the current m_lift, so a quick field
    // change glides instead of jumping.
    if (m_move)
        m_move->stop();
    auto *move = new QVariantAnimation(this);
    move->setStartValue(m_lift);
    move->setEndValue(lift);
    move->setDuration(Durations::animation(kKeyboardMoveMs));
    connect(move, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_lift = value.toInt();
        applyLift();
    });
    connect(move, &QVariantAnimation::finished, this, [this, lift] {
        // The end value is set exactly, whatever the last interpolated step was.
        m_lift = lift;
        applyLift();
    });
    m_move = move;
    // The animation deletes itself when it stops, including when a later moveTo stops it.
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void VTVIPViewController::applyLift()
{
    // With a lift of 120, the title bar moves to y −120 and the content to the title bar's height
    // minus 120.
    titleBar()->move(0, -m_lift);
    contentView()->move(0, Palette::kTitleBarHeight - m_lift);
}

bool VTVIPViewController::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == contentView() || watched == m_form) && event->type() == QEvent::MouseButtonPress) {
        endEditing();
        // Returns false, so the press still reaches the background; it only ends the editing.
        return false;
    }
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && (field == m_name || field == m_tel || field == m_remarks)) {
        switch (FieldEditEvent::classify(event)) {
        case FieldEditEvent::Began: {
            // Read before m_editing changes, so a move between fields does not show the keyboard a
            // second time.
            const bool wasUp = isKeyboardUp();
            m_editing = field;
            m_keyboard->setTarget(field);
            // The phone field gets the number pad, and the other fields get letters.
            m_keyboard->setMode(field == m_tel ? SoftKeyboardView::Mode::NumberPad : SoftKeyboardView::Mode::Letters);
            moveTo(kKeyboardLift);
            if (!wasUp && m_keyboard->isHidden()) {
                m_keyboard->show();
                m_keyboard->raise();
                keyboardDidShow();
            }
            break;
        }
        case FieldEditEvent::Ended:
            if (m_editing == field) {
                m_editing = nullptr;
                // Moving to the next field ends this one first: the keyboard
                // stays up unless no field took over.
                QTimer::singleShot(0, this, [this] {
                    if (m_editing || m_keyboard->isHidden())
                        return;
                    m_keyboard->hide();
                    keyboardWillHide();
                });
            }
            break;
        // The end request is consumed here, and the field loses focus.
        case FieldEditEvent::EndRequested: endEditing(); return true;
        case FieldEditEvent::None: break;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void VTVIPViewController::btnIsPressend()
{
    // While a field is being edited, the button only ends the editing; a second press opens the
    // left-hand controller.
    if (m_editing) {
        endEditing();
        return;
    }
    showLeftViewController();
}
