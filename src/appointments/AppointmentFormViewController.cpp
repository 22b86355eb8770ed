/*
 * Runs the booking form. buildForm lays out fixed-height rows on a scrolling sheet 320 wide, the
 * item list comes from a type request, and submit sends the booking with the chosen item's
 * identifier in m_advisId. A successful booking leads, through m_pendingEvent and m_bookedEvent,
 * to a calendar offer. In offerWhenReady that offer waits on the notice's hold timer, an optional
 * shop-address lookup and the form being on top again. Text fields report focus through
 * eventFilter to fieldBegan and fieldEnded, which keep m_editingField, the soft keyboard and the
 * layout in step.
 */
#include "appointments/AppointmentFormViewController.h"

#include "app/KVConfig.h"
#include "app/NavigationController.h"
#include "appointments/AdvisorHistoryViewController.h"
#include "appointments/CalendarExport.h"
#include "appointments/DatePickerPanel.h"
#include "app/OutViewController.h"
#include "contact/HelpViewController.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "stores/ShopDetailModel.h"
#include "service/CommUtils.h"
#include "platform/Durations.h"
#include "util/RequestFailure.h"
#include "widgets/FieldEditEvent.h"
#include "widgets/FlickScroll.h"
#include "widgets/GrowingTextView.h"
#include "widgets/Icons.h"
#include "widgets/Palette.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/WrappedLabel.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr int kSide = 12;
constexpr int kIntroTop = 10;
constexpr int kIntroHeight = 66;
// The first row sits under the intro: 10 + 66 + 6 = 82.
constexpr int kFirstRowTop = kIntroTop + kIntroHeight + 6;
constexpr int kFontPx = 15;
constexpr int kRemarksHeight = 64;
constexpr int kSubmitHeight = 42;

// The rows, top to bottom.
enum Row {
    // The values are multiplied by kRowHeight in rowTop, so inserting one shifts every row below
    // it.
    DateRow,
    StoreRow,
    ItemRow,
    NameRow,
    MobileRow,
    PeopleRow,
    RemarksRow
};

QFont formFont()
{
    return CommUtils::systemFont(kFontPx);
}

} // namespace

AppointmentFormViewController::AppointmentFormViewController(QWidget *parent)
    : BaseViewController(parent),
      m_advisId(QString::fromLatin1(kNoItem))
{
    // The right button shows text instead of an icon and opens the history.
    right_Button()->setIcon(QIcon());
    right_Button()->setText(QStringLiteral("历史"));
    right_Button()->show();
    // The hold timer fires once per booking. Its timeout retries offerWhenReady, which itself
    // checks whether the timer is still running.
    m_offerHold = new QTimer(this);
    m_offerHold->setSingleShot(true);
    m_offerHold->setTimerType(Qt::PreciseTimer);
    connect(m_offerHold, &QTimer::timeout, this, &AppointmentFormViewController::offerWhenReady);
}

AppointmentFormViewController::~AppointmentFormViewController()
{
    // Pending requests are cancelled first so that no answer reaches this half-destroyed form.
    m_typeRequest.cancel();
    m_advisorRequest.cancel();
    m_addressRequest.cancel();
    // The item popup is told to stop calling back into this form.
    if (m_itemList)
        m_itemList->clearSelectDelegate();
    // Focus leaving a field while the children go must not reach the half-destroyed form.
    for (QWidget *field : {static_cast<QWidget *>(m_nameField), static_cast<QWidget *>(m_mobileField),
                           static_cast<QWidget *>(m_peopleField), static_cast<QWidget *>(m_remarksView)})
        if (field)
            field->removeEventFilter(this);
    m_editingField = nullptr;
}

int AppointmentFormViewController::rowTop(int row) const
{
    // E.g. ItemRow (2) sits at 82 + 2 × kRowHeight.
    return kFirstRowTop + row * kRowHeight;
}

QLabel *AppointmentFormViewController::addRowLabel(int row, const QString &title)
{
    auto *label = new QLabel(title, m_content);
    label->setObjectName(QStringLiteral("FormRowTitle"));
    label->setFont(formFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(kSide - 4, rowTop(row), kLabelWidth, kRowHeight);
    // Labels are kept in creation order, so buildForm can reach the last one added.
    m_rowLabels << label;
    // A hairline under each row.
    auto *line = new QFrame(m_content);
    line->setObjectName(QStringLiteral("Hairline"));
    // The hairline is the row's last pixel line, inset kSide on both sides of the 320-wide sheet,
    // which makes it 296 wide.
    line->setGeometry(kSide, rowTop(row) + kRowHeight - 1, 320 - 2 * kSide, 1);
    return label;
}

QLineEdit *AppointmentFormViewController::addLineRow(int row, const char *title, const char *placeholder)
{
    addRowLabel(row, QString::fromUtf8(title));
    auto *field = new QLineEdit(m_content);
    field->setObjectName(QStringLiteral("FormField"));
    field->setFont(formFont());
    field->setFrame(false);
    field->setPlaceholderText(QString::fromUtf8(placeholder));
    // The field is inset 5 at top and bottom so it is centred in its row. The filter is what sends
    // its focus and Return events to eventFilter.
    field->setGeometry(kFieldLeft, rowTop(row) + 5, 320 - kFieldLeft - kSide, kRowHeight - 10);
    field->installEventFilter(this);
    return field;
}

void AppointmentFormViewController::buildForm(const QString &storeTitle)
{
    // Scroll bars are hidden because scrolling is done by flicking, set up below.
    m_scroll = new QScrollArea(contentView());
    m_scroll->setObjectName(QStringLiteral("AppointmentForm"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("AppointmentFormContent"));
    m_content->setAutoFillBackground(true);
    QPalette pal = m_content->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_content->setPalette(pal);
    m_content->installEventFilter(this);

    m_introLabel = new WrappedLabel(QString::fromUtf8(kIntro), m_content);
    m_introLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_introLabel->setFont(CommUtils::systemFont(13));
    m_introLabel->setGeometry(kSide, kIntroTop, 320 - 2 * kSide, kIntroHeight);

    // Date: the field takes no typing; the button over it opens the panel.
    m_dateField = addLineRow(DateRow, "预约日期:", kRequired);
    // The date field is read only, takes no focus and has no filter, so the date row never opens
    // the keyboard. The flat button laid over the same rect takes the taps.
    m_dateField->setReadOnly(true);
    m_dateField->setFocusPolicy(Qt::NoFocus);
    m_dateField->removeEventFilter(this);
    m_dateButton = new QPushButton(m_content);
    m_dateButton->setObjectName(QStringLiteral("FormOverlayButton"));
    m_dateButton->setFlat(true);
    m_dateButton->setFocusPolicy(Qt::NoFocus);
    m_dateButton->setGeometry(m_dateField->geometry());
    connect(m_dateButton, &QPushButton::clicked, this, &AppointmentFormViewController::dateBtnPressed);

    m_storeTitleLabel = addRowLabel(StoreRow, storeTitle);
    m_storeLabel = new QLabel(m_content);
    m_storeLabel->setObjectName(QStringLiteral("FormValue"));
    m_storeLabel->setFont(formFont());
    // The label is inset 4 on the left and 20 on the right, within the space left of the help
    // button.
    m_storeLabel->setGeometry(storeValueRect().adjusted(4, 0, -20, 0));

    addRowLabel(ItemRow, QString::fromUtf8(kItemListTitle) + QLatin1Char(':'));
    m_itemLabel = new QLabel(m_content);
    m_itemLabel->setObjectName(QStringLiteral("FormValue"));
    m_itemLabel->setFont(formFont());
    // The item row leaves room at its right end for the help button, kHelpSide wide plus a 6-pixel
    // gap.
    const QRect itemValue(kFieldLeft, rowTop(ItemRow), 320 - kFieldLeft - kSide - kHelpSide - 6, kRowHeight);
    m_itemLabel->setGeometry(itemValue.adjusted(4, 0, -20, 0));
    m_itemButton = new QPushButton(m_content);
    m_itemButton->setObjectName(QStringLiteral("FormChooser"));
    m_itemButton->setFlat(true);
    m_itemButton->setFocusPolicy(Qt::NoFocus);
    m_itemButton->setIcon(Icons::chevron(Palette::kSecondaryText));
    m_itemButton->setLayoutDirection(Qt::RightToLeft);
    m_itemButton->setGeometry(itemValue);
    // The button stays hidden until setItems has at least one item.
    m_itemButton->hide();
    connect(m_itemButton, &QPushButton::clicked, this, &AppointmentFormViewController::itemBtnPressed);
    m_itemHelpButton = addHelpButton(
        QRect(320 - kSide - kHelpSide, rowTop(ItemRow) + (kRowHeight - kHelpSide) / 2, kHelpSide, kHelpSide));
    connect(m_itemHelpButton, &QPushButton::clicked, this, &AppointmentFormViewController::itemHelpPressed);

    m_nameField = addLineRow(NameRow, "姓名:", kRequired);
    m_mobileField = addLineRow(MobileRow, "手机号码:", kRequired);
    // These hints are for the platform's own input; the soft keyboard's mode is chosen separately
    // in fieldBegan.
    m_mobileField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_peopleField = addLineRow(PeopleRow, "人数:", kOptional);
    m_peopleField->setInputMethodHints(Qt::ImhDigitsOnly);

    addRowLabel(RemarksRow, QStringLiteral("备注:"));
    m_remarksView = new GrowingTextView(m_content);
    m_remarksView->setObjectName(QStringLiteral("FormRemarks"));
    m_remarksView->setFont(formFont());
    m_remarksView->setPlaceholder(QString::fromUtf8(kOptional));
    // Minimum and maximum are both 2, so the remarks box stays two lines tall.
    m_remarksView->setMinNumberOfLines(2);
    m_remarksView->setMaxNumberOfLines(2);
    m_remarksView->setGeometry(kFieldLeft - 4, rowTop(RemarksRow) + 4, 320 - kFieldLeft - kSide + 4, kRemarksHeight);
    m_remarksView->installEventFilter(this);
    // The remarks row is taller than the others.
    const QList<QFrame *> lines = m_content->findChildren<QFrame *>(QStringLiteral("Hairline"));
    // The hairline found last, the remarks row's, moves down to sit 8 pixels under the taller box.
    if (!lines.isEmpty())
        lines.last()->move(kSide, rowTop(RemarksRow) + kRemarksHeight + 8);
    m_rowLabels.last()->setGeometry(kSide - 4, rowTop(RemarksRow), kLabelWidth, kRowHeight);

    m_submitButton = new QPushButton(QStringLiteral("提交"), m_content);
    m_submitButton->setObjectName(QStringLiteral("PrimaryButton"));
    m_submitButton->setFocusPolicy(Qt::NoFocus);
    // Submit goes 24 below the remarks box, and the sheet ends 24 below the button.
    const int submitTop = rowTop(RemarksRow) + kRemarksHeight + 24;
    m_submitButton->setGeometry(kSide + 8, submitTop, 320 - 2 * (kSide + 8), kSubmitHeight);
    connect(m_submitButton, &QPushButton::clicked, this, &AppointmentFormViewController::submitBtnPressed);

    // A fixed size makes the scroll area scroll only when the screen is shorter than the sheet.
    m_content->setFixedSize(320, submitTop + kSubmitHeight + 24);
    m_scroll->setWidget(m_content);
    // Starting to scroll puts the keyboard and the panel away.
    connect(FlickScroll::enable(m_scroll), &FlickScroll::willBeginDragging, this,
            &AppointmentFormViewController::endEditing);

    // The panel and keyboard are children of contentView, not of the sheet, so they stay put while
    // the sheet scrolls; layoutScreen places them.
    m_datePanel = new DatePickerPanel(contentView());
    connect(m_datePanel, &DatePickerPanel::picked, this, &AppointmentFormViewController::datePicked);

    m_keyboard = new SoftKeyboardView(SoftKeyboardView::Mode::Letters, contentView());
    m_keyboard->hide();

    // The item list starts empty.
    setItems({});
    // layoutScreen needs m_scroll, m_keyboard and m_datePanel, all made above; before buildForm it
    // returns at once.
    layoutScreen();
}

QPushButton *AppointmentFormViewController::addHelpButton(const QRect &rect)
{
    auto *button = new QPushButton(QStringLiteral("?"), m_content);
    button->setObjectName(QStringLiteral("SecondaryButton"));
    button->setProperty("compact", true);
    button->setAccessibleName(QStringLiteral("说明"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(rect);
    return button;
}

QRect AppointmentFormViewController::storeValueRect() const
{
    return QRect(kFieldLeft, rowTop(StoreRow), 320 - kFieldLeft - kSide - kHelpSide - 6, kRowHeight);
}

QRect AppointmentFormViewController::storeHelpRect() const
{
    return QRect(320 - kSide - kHelpSide, rowTop(StoreRow) + (kRowHeight - kHelpSide) / 2, kHelpSide, kHelpSide);
}

void AppointmentFormViewController::sendTypeRequest()
{
    // The answer arrives at TypeRequestDiFinish or TypeRequestDidFail.
    m_typeRequest.issue(this, NetURL::reserveTypeURL(), &AppointmentFormViewController::TypeRequestDiFinish,
                        &AppointmentFormViewController::TypeRequestDidFail);
}

void AppointmentFormViewController::TypeRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    // The answer is parsed before the request is released.
    m_typeRequest.cancel();
    QList<Base_0ne_Model> items;
    const ResponseEnvelope envelope(root);
    if (envelope.succeeded()) {
        // Elements that initWithDictory rejects are dropped. An unsuccessful envelope yields no
        // items, which setItems shows as the no-items state.
        for (const QJsonValue &element : envelope.value().toArray()) {
            if (std::optional<Base_0ne_Model> item = Base_0ne_Model::initWithDictory(element))
                items << *item;
        }
    }
    setItems(items);
}

void AppointmentFormViewController::TypeRequestDidFail(HttpRequest *)
{
    // This leaves the same state as setItems with no items, plus a failure report; m_advisId keeps
    // its value.
    m_typeRequest.cancel();
    RequestFailure::report();
    m_modelArray.clear();
    m_itemButton->hide();
    m_itemHelpButton->hide();
    m_itemLabel->setText(QString::fromUtf8(kNoItems));
}

void AppointmentFormViewController::setItems(const QList<Base_0ne_Model> &items)
{
    m_modelArray = items;
    // An empty list hides both the chooser and the help button, since neither has anything to act
    // on.
    if (items.isEmpty()) {
        m_itemButton->hide();
        m_itemHelpButton->hide();
        m_itemLabel->setText(QString::fromUtf8(kNoItems));
        return;
    }
    m_itemButton->show();
    m_itemHelpButton->show();
    m_itemLabel->setText(items.first().type());
    // The first item is preselected: its label is shown, and its rate() becomes the identifier
    // that submit sends.
    m_advisId = items.first().rate();
}

void AppointmentFormViewController::scrollToChoice()
{
    m_scroll->verticalScrollBar()->setValue(kScrollToY);
}

void AppointmentFormViewController::endEditing()
{
    if (m_editingField) {
        // The pointer is copied because clearFocus can reach fieldEnded through the filter, which
        // nulls m_editingField; the second fieldEnded then returns early.
        QWidget *field = m_editingField;
        field->clearFocus();
        fieldEnded(field);
    }
    m_datePanel->slideOut();
}

void AppointmentFormViewController::dateBtnPressed()
{
    scrollToChoice();
    if (m_editingField) {
        QWidget *field = m_editingField;
        field->clearFocus();
        fieldEnded(field);
    }
    // The panel always opens on the current moment, not on a date already picked.
    m_datePanel->setDate(QDateTime::currentDateTime());
    m_datePanel->setMode(DatePickerPanel::Mode::DateAndTime);
    m_datePanel->slideIn();
}

void AppointmentFormViewController::datePicked(const QDateTime &date)
{
    // The date is written in kTimeFormat so that AppointmentEvent::withTime can read it back at
    // submit.
    m_dateField->setText(date.toString(QLatin1String(AppointmentEvent::kTimeFormat)));
}

void AppointmentFormViewController::showStoreName(const QString &name)
{
    // Long names are cut to the label width, and the tooltip holds the full name only when
    // something was cut.
    const QString shown = m_storeLabel->fontMetrics().elidedText(name, Qt::ElideRight, m_storeLabel->width());
    m_storeLabel->setText(shown);
    m_storeLabel->setToolTip(shown == name ? QString() : name);
}

void AppointmentFormViewController::itemBtnPressed()
{
    scrollToChoice();
    endEditing();
    if (m_modelArray.isEmpty())
        return;
    QStringList texts;
    for (const Base_0ne_Model &item : m_modelArray)
        texts << item.type();
    // The item chosen so far is marked, as the calculator's lists mark theirs;
    // the choice itself goes to dismissedWithIndexRow.
    OutViewChoice marked;
    // The current mark is recomputed whenever it is asked for: it is the index of the item whose
    // rate matches m_advisId, or -1 when none does.
    marked.current = [this] {
        for (int i = 0; i < m_modelArray.size(); ++i)
            if (m_modelArray.at(i).rate() == m_advisId)
                return i;
        return -1;
    };
    // The popup replaces any one already held in m_itemList and reports the pick through
    // dismissedWithIndexRow.
    OutViewController *popup = OutViewController::replaceOver(
        this, m_itemList, QString::fromUtf8(OutViewController::kBookingTitle), texts, marked);
    popup->setSelectDelegate(this);
}

void AppointmentFormViewController::dismissedWithIndexRow(int row)
{
    // Indices outside the item list are ignored and keep the previous choice.
    if (row < 0 || row >= m_modelArray.size())
        return;
    m_itemLabel->setText(m_modelArray.at(row).type());
    m_advisId = m_modelArray.at(row).rate();
}

void AppointmentFormViewController::itemHelpPressed()
{
    endEditing();
    if (m_modelArray.isEmpty())
        return;
    // Help opens for the item currently chosen, named by m_advisId.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new HelpViewController(m_advisId), true);
}

void AppointmentFormViewController::rightBtnPressed()
{
    endEditing();
    // History opens over the form; a calendar offer still pending waits in offerWhenReady until
    // the form is back on top.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new AdvisorHistoryViewController, true);
}

void AppointmentFormViewController::submitBtnPressed()
{
    endEditing();
    const QString problem = validationMessage();
    // A null message means the form is valid; any other string is shown and nothing is sent.
    if (!problem.isNull()) {
        showNotice(problem);
        return;
    }
    // An empty people field sends kDefaultPeople.
    const QString people =
        m_peopleField->text().isEmpty() ? QString::fromLatin1(kDefaultPeople) : m_peopleField->text();
    const QString time = m_dateField->text();
    const QString name = m_nameField->text();
    const QString mobile = m_mobileField->text();
    const QString remarks = m_remarksView->text();
    const QString shopId = bookingShopId();
    const int vantaId = KVConfig::getVantaID();
    // kNoItem in m_advisId means no item was chosen, and the other overload then sends the request
    // without an item id.
    const bool withItem = m_advisId != QLatin1String(kNoItem);
    const QUrl url = withItem
        ? NetURL::WantAdvisorRequestWithTime(time, vantaId, name, mobile, people, m_advisId, shopId, remarks)
        : NetURL::WantAdvisorRequestWithTime(time, vantaId, name, mobile, people, remarks, shopId);

    // What the calendar offer will hold if the service accepts the booking.
    m_pendingEvent = AppointmentEvent::withTime(time);
    if (m_pendingEvent) {
        m_pendingEvent->shopId = shopId;
        m_pendingEvent->storeName = bookingShopName();
        m_pendingEvent->address = bookingShopAddress();
        m_pendingEvent->item = withItem ? m_itemLabel->text() : QString();
        m_pendingEvent->remarks = remarks;
        m_pendingEvent->identify(QString());
    }
    m_advisorRequest.issue(this, url, &AppointmentFormViewController::AdvisorRequestDiFinish,
                           &AppointmentFormViewController::AdvisorRequestDidFail);
}

void AppointmentFormViewController::AdvisorRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    m_advisorRequest.cancel();
    const ResponseEnvelope envelope(root);
    if (envelope.hasMessage())
        showNotice(envelope.msg());
    // Only a successful answer to a booking that had a readable time moves on to the offer.
    if (envelope.succeeded() && m_pendingEvent) {
        m_bookedEvent = m_pendingEvent;
        // The platform's identifier of the booking names the entry, as the
        // history's export of the same booking does.
        const QString platformId = CommUtils::stringValue(envelope.value().toObject().value(QLatin1String("id")));
        if (!platformId.trimmed().isEmpty())
            m_bookedEvent->identify(platformId);
        // A lookup left over from an earlier booking is dropped, so its answer cannot fill in this
        // entry.
        m_addressRequest.cancel();
        m_offerPending = true;
        // The sheet would cover the message at once: it waits for the notice.
        m_offerHold->stop();
        // Without a message there is no hold, and the timer stays stopped.
        if (envelope.hasMessage())
            m_offerHold->start(Durations::hold(kCalendarOfferDelayMs));
        // The address is looked up only when the form had none and the store is known; otherwise
        // the offer is tried at once.
        if (m_bookedEvent->address.trimmed().isEmpty() && !m_bookedEvent->shopId.trimmed().isEmpty())
            m_addressRequest.issue(this,
                                   NetURL::VantaGetShopDetailVantaId(KVConfig::vantaIdText(), m_bookedEvent->shopId),
                                   &AppointmentFormViewController::AddressRequestDiFinish,
                                   &AppointmentFormViewController::AddressRequestDidFail);
        else
            offerWhenReady();
    }
    // The pending event is cleared on every answer, successful or not.
    m_pendingEvent.reset();
}

void AppointmentFormViewController::AddressRequestDiFinish(HttpRequest *request)
{
    const QJsonValue value = ResponseEnvelope(ResponseEnvelope::parse(*request)).value();
    m_addressRequest.cancel();
    const std::unique_ptr<ShopDetailModel> detail =
        CommUtils::hasEntries(value) ? ShopDetailModel::initWithDictionary(value) : nullptr;
    if (detail && m_bookedEvent)
        m_bookedEvent->address = detail->shopAddress();
    offerWhenReady();
}

// The entry is still worth offering without its address; the booking itself
// went through, so no failure is reported.
void AppointmentFormViewController::AddressRequestDidFail(HttpRequest *)
{
    m_addressRequest.cancel();
    offerWhenReady();
}

void AppointmentFormViewController::offerWhenReady()
{
    // Whatever ends each wait calls this again: the hold timer's timeout, the address answer or
    // failure, or a finished transition. E.g. with both a message and a lookup, the offer comes
    // after whichever of the hold and the lookup ends last.
    if (!m_offerPending || m_offerHold->isActive() || m_addressRequest.get())
        return;
    // Not over another screen (the history pushed meanwhile): the offer
    // waits until the form is back on top.
    NavigationController *navigation = navigationController();
    if (navigation && navigation->topViewController() != this) {
        // UniqueConnection keeps repeated waits from stacking connections. The connection stays,
        // but once m_offerPending is false later transitions return at the first check.
        connect(navigation, &NavigationController::transitionFinished, this,
                &AppointmentFormViewController::offerWhenReady, Qt::UniqueConnection);
        return;
    }
    // The flag is cleared before offering, so a second call cannot offer the same booking twice.
    m_offerPending = false;
    offerCalendar();
}

void AppointmentFormViewController::offerCalendar()
{
    if (m_bookedEvent)
        CalendarExport::offer(this, *m_bookedEvent, [this](const QString &text) { showNotice(text); });
}

void AppointmentFormViewController::AdvisorRequestDidFail(HttpRequest *)
{
    m_advisorRequest.cancel();
    // No offer follows a failed booking.
    m_pendingEvent.reset();
    bookingFailed();
}

void AppointmentFormViewController::fieldBegan(QWidget *field)
{
    // A repeated begin for the field already being edited changes nothing.
    if (m_editingField == field)
        return;
    m_editingField = field;
    m_datePanel->slideOut();
    // Mobile and people get the number pad; name and remarks get letters.
    const bool digits = field == m_mobileField || field == m_peopleField;
    m_keyboard->setMode(digits ? SoftKeyboardView::Mode::NumberPad : SoftKeyboardView::Mode::Letters);
    m_keyboard->setTarget(field);
    m_keyboard->show();
    m_keyboard->raise();
    layoutScreen();
    // The field is scrolled into view with a 20-pixel vertical margin once the scroll area has
    // shrunk above the keyboard.
    m_scroll->ensureWidgetVisible(field, 0, 20);
}

void AppointmentFormViewController::fieldEnded(QWidget *field)
{
    // Only the field being edited can end, so a late end from a field already left does nothing.
    if (m_editingField != field)
        return;
    m_editingField = nullptr;
    m_keyboard->hide();
    m_keyboard->setTarget(nullptr);
    layoutScreen();
}

void AppointmentFormViewController::layoutScreen()
{
    if (!m_scroll)
        return;
    const QSize area = contentView()->size();
    // While a field is being edited, the scroll area stops SoftKeyboardView::kHeight above the
    // bottom. The keyboard is placed there whether it is shown or not.
    const int keyboard = m_editingField ? SoftKeyboardView::kHeight : 0;
    m_scroll->setGeometry(0, 0, area.width(), area.height() - keyboard);
    m_keyboard->setGeometry(0, area.height() - SoftKeyboardView::kHeight, area.width(), SoftKeyboardView::kHeight);
    m_datePanel->place();
}

void AppointmentFormViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutScreen();
}

bool AppointmentFormViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::MouseButtonPress) {
        // A tap on the form's ground puts the keyboard away.
        if (m_editingField) {
            QWidget *field = m_editingField;
            field->clearFocus();
            fieldEnded(field);
        }
    }
    auto *field = qobject_cast<QWidget *>(watched);
    // Only the four typing fields are handled here; the date field had its filter removed.
    if (field && (field == m_nameField || field == m_mobileField || field == m_peopleField || field == m_remarksView)) {
        switch (FieldEditEvent::classify(event)) {
        case FieldEditEvent::Began: fieldBegan(field); break;
        case FieldEditEvent::Ended: fieldEnded(field); break;
        case FieldEditEvent::EndRequested:
            if (field == m_remarksView)
                break; // Return is a new line there
            if (field == m_nameField) {
                // Return in the name moves on to the mobile number.
                m_mobileField->setFocus(Qt::TabFocusReason);
                fieldEnded(field);
                fieldBegan(m_mobileField);
            } else {
                field->clearFocus();
                fieldEnded(field);
            }
            // The Return press is consumed so the field itself does not act on it.
            return true;
        case FieldEditEvent::None: break;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}
