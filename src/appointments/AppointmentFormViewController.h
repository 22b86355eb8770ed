#pragma once

#include "app/BaseViewController.h"
#include "app/OutViewController.h"
#include "app/OutViewSelectDelegate.h"
#include "appointments/AppointmentEvent.h"
#include "service/Base_0ne_Model.h"
#include "service/RequestSlot.h"
#include "util/MessageView.h"

#include <QList>
#include <QPointer>
#include <optional>

class DatePickerPanel;
class GrowingTextView;
class HttpRequest;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class SoftKeyboardView;

// What the two booking forms share: the notice at the top, the rows (date,
// store, item, name, mobile, people, remarks), the date panel, the item list
// and its popup, the booking request and its answer. The forms differ in the
// store row, the order of their checks and where their notices show.
class AppointmentFormViewController : public BaseViewController, public OutViewSelectDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kNoItem = "!!!";
    static constexpr const char *kIntro =
        "我们会妥善保管好您的联系方式，绝不外泄，请您如实填写以下信息，以便我们工作人员与您联系。";
    static constexpr const char *kRequired = "必填";
    static constexpr const char *kOptional = "选填";
    static constexpr const char *kNoItems = "暂无预约类型";
    static constexpr const char *kItemListTitle = "预约项目";
    static constexpr const char *kDateMissing = "请选择预约日期";
    static constexpr const char *kNameMissing = "请填写预约人姓名";
    static constexpr const char *kBookingFailed = "预约失败";
    static constexpr const char *kDefaultPeople = "1";
    static constexpr int kScrollToY = 40; // where the form scrolls before a choice
    static constexpr int kRowHeight = 40;
    static constexpr int kLabelWidth = 82;
    static constexpr int kFieldLeft = 96;
    static constexpr int kHelpSide = 28;
    // An accepted booking's message stays readable on its own until the
    // notice has gone; only then does the calendar offer cover the form.
    static constexpr int kCalendarOfferDelayMs = MessageView::kHideDelayMs + MessageView::kFadeOutMs;

    ~AppointmentFormViewController() override;

    QList<Base_0ne_Model> modelArray() const { return m_modelArray; }
    QString advisId() const { return m_advisId; }
    HttpRequest *typeRequest() const { return m_typeRequest.get(); }
    HttpRequest *advisorRequest() const { return m_advisorRequest.get(); }

    QLineEdit *dateField() const { return m_dateField; }
    QPushButton *dateButton() const { return m_dateButton; }
    QLineEdit *nameField() const { return m_nameField; }
    QLineEdit *mobileField() const { return m_mobileField; }
    QLineEdit *peopleField() const { return m_peopleField; }
    GrowingTextView *remarksView() const { return m_remarksView; }
    QLabel *storeLabel() const { return m_storeLabel; }
    // The store's name in the store row, cut with "…" where it is too long.
    void showStoreName(const QString &name);
    QLabel *storeTitleLabel() const { return m_storeTitleLabel; }
    QLabel *itemLabel() const { return m_itemLabel; }
    QPushButton *itemButton() const { return m_itemButton; }
    QPushButton *itemHelpButton() const { return m_itemHelpButton; }
    QPushButton *submitButton() const { return m_submitButton; }
    QLabel *introLabel() const { return m_introLabel; }
    DatePickerPanel *datePanel() const { return m_datePanel; }
    QScrollArea *scrollView() const { return m_scroll; }
    SoftKeyboardView *keyboardView() const { return m_keyboard; }
    OutViewController *itemList() const { return m_itemList; }
    // The field being edited, or null.
    QWidget *editingField() const { return m_editingField; }

    // The row of a label ("预约日期:" ...), for tests and the tour.
    QList<QLabel *> rowLabels() const { return m_rowLabels; }

    // The date button: scroll, keyboard down, picker at now, panel in.
    void dateBtnPressed();
    // The item button: scroll, keyboard and panel away, the item list.
    void itemBtnPressed();
    // The help button of the item row.
    void itemHelpPressed();
    // Sends the item-list request (the running one is cancelled).
    void sendTypeRequest();
    // Validates and sends the booking.
    void submitBtnPressed();
    // Closes the keyboard and the date panel.
    void endEditing();
    void rightBtnPressed() override;

    // The item list's answer.
    void dismissedWithIndexRow(int row) override;

    void TypeRequestDiFinish(HttpRequest *request);
    void TypeRequestDidFail(HttpRequest *request);
    void AdvisorRequestDiFinish(HttpRequest *request);
    void AdvisorRequestDidFail(HttpRequest *request);
    // The store detail asked for when an accepted booking's store address
    // was not known; the calendar offer waits for it.
    void AddressRequestDiFinish(HttpRequest *request);
    void AddressRequestDidFail(HttpRequest *request);
    HttpRequest *addressRequest() const { return m_addressRequest.get(); }

    // The entry of the last booking the service accepted (what the calendar
    // offer writes); nothing before one.
    const std::optional<AppointmentEvent> &bookedEvent() const { return m_bookedEvent; }

protected:
    explicit AppointmentFormViewController(QWidget *parent = nullptr);

    // Builds the form; storeTitle is "选择分店:" or "分店名称:".
    void buildForm(const QString &storeTitle);
    // The first failed check's message, or a null string.
    virtual QString validationMessage() const = 0;
    // The store identifier the booking names.
    virtual QString bookingShopId() const = 0;
    // The store's name and address for the calendar entry; an empty
    // address is asked of the platform once the booking is accepted.
    virtual QString bookingShopName() const = 0;
    virtual QString bookingShopAddress() const { return QString(); }
    // Shows a message the form's way.
    virtual void showNotice(const QString &text) = 0;
    // A booking request failed; the form tells the user its way.
    virtual void bookingFailed() = 0;

    // A scroll of the form to kScrollToY.
    void scrollToChoice();
    // A "?" button of a row (the small secondary button) at the rect.
    QPushButton *addHelpButton(const QRect &rect);
    // The store row's value area (for the store button of the module form).
    QWidget *formContent() const { return m_content; }
    QRect storeValueRect() const;
    QRect storeHelpRect() const;

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setItems(const QList<Base_0ne_Model> &items);
    void offerCalendar();
    // Offers the calendar once the booking's message has had its time and
    // the store's address is in.
    void offerWhenReady();
    void datePicked(const QDateTime &date);
    void fieldBegan(QWidget *field);
    void fieldEnded(QWidget *field);
    void layoutScreen();
    QLineEdit *addLineRow(int row, const char *title, const char *placeholder);
    QLabel *addRowLabel(int row, const QString &title);
    int rowTop(int row) const;

    QList<Base_0ne_Model> m_modelArray;
    QString m_advisId;
    RequestSlot m_typeRequest;
    RequestSlot m_advisorRequest;
    RequestSlot m_addressRequest;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_introLabel = nullptr;
    QLineEdit *m_dateField = nullptr;
    QPushButton *m_dateButton = nullptr;
    QLabel *m_storeTitleLabel = nullptr;
    QLabel *m_storeLabel = nullptr;
    QLabel *m_itemLabel = nullptr;
    QPushButton *m_itemButton = nullptr;
    QPushButton *m_itemHelpButton = nullptr;
    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_mobileField = nullptr;
    QLineEdit *m_peopleField = nullptr;
    GrowingTextView *m_remarksView = nullptr;
    QPushButton *m_submitButton = nullptr;
    QList<QLabel *> m_rowLabels;
    DatePickerPanel *m_datePanel = nullptr;
    SoftKeyboardView *m_keyboard = nullptr;
    QPointer<OutViewController> m_itemList;
    QPointer<QWidget> m_editingField;
    std::optional<AppointmentEvent> m_pendingEvent;
    std::optional<AppointmentEvent> m_bookedEvent;
    bool m_offerPending = false;
    QTimer *m_offerHold = nullptr;
};
