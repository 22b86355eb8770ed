/*
 * A base for account forms: it lays labelled fields, buttons and notes on a form widget, shows an
 * on-screen keyboard when a field is tapped, and keeps the edited field visible. It does that by
 * sliding the form up by liftFor's amount, or, once useScrollArea has run, by shrinking the scroll
 * area above the keyboard and scrolling to the field. An e-mail field named by setEmailField gets
 * a suggestion list under it, rebuilt from EmailSuggestions as its text changes. Showing the list
 * pushes the widgets below it down, and hiding it puts them back. The event filter drives editing:
 * focus events on fields call fieldBegan or keyboardWentDown, and taps or drags on the form end
 * editing.
 */
#include "accounts/AccountFormViewController.h"

#include "app/NavigationController.h"
#include "platform/Durations.h"
#include "widgets/FieldEditEvent.h"
#include "widgets/FlickScroll.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/WrappedLabel.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVariantAnimation>

namespace {
// Horizontal inset of labels, fields and the suggestion list, which each span the form width minus
// 2 × kMargin.
constexpr int kMargin = 16;
// Vertical travel in pixels from the press point that turns a touch on the form into a drag: 9 is
// still a tap, 10 is a drag.
constexpr int kDragStart = 10;
// Dynamic property that holds a field's Entry as an int; fieldBegan reads it back to pick the
// keyboard mode.
constexpr const char *kEntryProperty = "accountEntry";
constexpr int kPromptShadowBlur = 18;
constexpr int kPromptShadowOffset = 3;
constexpr int kPromptShadowAlpha = 80;
} // namespace

AccountFormViewController::AccountFormViewController(QWidget *parent)
    : BaseViewController(parent)
{
    // The form fills the content view; its event filter is what lets taps and drags on empty form
    // space end editing.
    m_form = new QWidget(contentView());
    m_form->setObjectName(QStringLiteral("AccountForm"));
    m_form->installEventFilter(this);
    m_form->setGeometry(0, 0, contentView()->width(), contentView()->height());

    // The list is a child of the form, so it moves with the lift or scroll. NoFocus keeps focus on
    // the e-mail field when a row is tapped; otherwise the field's Ended event would see a
    // non-form focus widget and drop the keyboard.
    m_prompt = new QListWidget(m_form);
    m_prompt->setObjectName(QStringLiteral("emailPromptTabView"));
    m_prompt->setUniformItemSizes(true);
    m_prompt->setFocusPolicy(Qt::NoFocus);
    m_prompt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_prompt->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Long addresses keep their name's start and the domain.
    m_prompt->setTextElideMode(Qt::ElideMiddle);
    m_prompt->setWordWrap(false);
    auto *shadow = new QGraphicsDropShadowEffect(m_prompt);
    shadow->setBlurRadius(kPromptShadowBlur);
    shadow->setOffset(0, kPromptShadowOffset);
    shadow->setColor(QColor(0, 0, 0, kPromptShadowAlpha));
    m_prompt->setGraphicsEffect(shadow);
    FlickScroll::enable(m_prompt);
    m_prompt->hide();
    connect(m_prompt, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseSuggestion(m_prompt->row(item)); });

    // The keyboard belongs to the content view rather than the form, so it stays at the bottom
    // while the form slides or scrolls.
    m_keyboard = new SoftKeyboardView(SoftKeyboardView::Mode::Letters, contentView());
    m_keyboard->hide();
}

AccountFormViewController::~AccountFormViewController()
{
    // Stopping a running lift keeps its valueChanged handler from moving the form during teardown.
    if (m_lift)
        m_lift->stop();
}

// Does nothing on a second call. It reparents the form into a scroll area, and a drag of that area
// ends editing. The keyboard is raised because the scroll area, created later as its sibling,
// would otherwise stack above it.
void AccountFormViewController::useScrollArea()
{
    if (m_scroll)
        return;
    m_scroll = new QScrollArea(contentView());
    m_scroll->setObjectName(QStringLiteral("AccountFormScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setGeometry(0, 0, contentView()->width(), contentView()->height());
    m_scroll->setWidget(m_form);
    connect(FlickScroll::enable(m_scroll), &FlickScroll::willBeginDragging, this,
            &AccountFormViewController::endEditing);
    m_keyboard->raise();
}

void AccountFormViewController::setFormHeight(int height)
{
    m_formHeight = height;
    // Without a scroll area the form is at least as tall as the content view. With one it takes
    // the exact height, so the scroll range is height minus visible area; with content 600, height
    // 400 gives 600 or 400.
    m_form->resize(contentView()->width(), std::max(height, m_scroll ? 0 : contentView()->height()));
}

// The label takes labelWidth from the left margin and the field takes the rest. With a width of
// 375 and labelWidth 80, the field starts at x 96 and is 263 wide.
QLineEdit *AccountFormViewController::addField(const QString &label, const QString &placeholder, int y, Entry entry,
                                               int labelWidth)
{
    auto *caption = new QLabel(label, m_form);
    caption->setObjectName(QStringLiteral("AccountFieldLabel"));
    caption->setGeometry(kMargin, y, labelWidth, kRowHeight);
    auto *field = new QLineEdit(m_form);
    field->setObjectName(QStringLiteral("AccountField"));
    field->setPlaceholderText(placeholder);
    field->setGeometry(kMargin + labelWidth, y, contentView()->width() - 2 * kMargin - labelWidth, kRowHeight);
    field->setProperty(kEntryProperty, int(entry));
    // Editing starts with a tap: a window coming to the front must not
    // bring the keyboard up by handing the first field the focus.
    field->setFocusPolicy(Qt::ClickFocus);
    // Only the input hints differ here; in fieldBegan, Secure and Ascii fields both get the letter
    // keyboard, and only NumberPad gets digits.
    switch (entry) {
    case Entry::Secure:
        field->setEchoMode(QLineEdit::Password);
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        break;
    case Entry::NumberPad: field->setInputMethodHints(Qt::ImhDigitsOnly); break;
    case Entry::Ascii:
        field->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
        break;
    }
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, [this] {
        // Text changes only reach textChanged between viewWillAppear and viewWillDisappear.
        if (m_watchText)
            textChanged();
    });
    m_fields.append(field);
    // Raised after every addition so later widgets never cover the suggestion list.
    m_prompt->raise();
    return field;
}

QPushButton *AccountFormViewController::addButton(const QString &text, const QRect &frame, bool primary)
{
    auto *button = new QPushButton(text, m_form);
    button->setObjectName(primary ? QStringLiteral("PrimaryButton") : QStringLiteral("SecondaryButton"));
    button->setGeometry(frame);
    // Tapping a button leaves focus, and so the keyboard, with the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    m_prompt->raise();
    return button;
}

QLabel *AccountFormViewController::addNote(const QString &text, const QRect &frame)
{
    auto *note = new WrappedLabel(text, m_form);
    note->setObjectName(QStringLiteral("AccountNote"));
    note->setGeometry(frame);
    return note;
}

void AccountFormViewController::setEmailField(QLineEdit *field, bool suggestTyped)
{
    m_emailField = field;
    m_suggestTyped = suggestTyped;
}

// Every field asks for no lift here, so without a scroll area the form stays at y 0 while the
// keyboard is up.
int AccountFormViewController::liftFor(QLineEdit *) const
{
    return 0;
}

bool AccountFormViewController::isKeyboardShown() const
{
    return !m_keyboard->isHidden();
}

int AccountFormViewController::liftOffset() const
{
    // How far the form is slid up, as a positive number: a form at y -120 gives 120. It is always
    // 0 in scroll mode.
    return m_scroll ? 0 : -m_form->y();
}

bool AccountFormViewController::isPromptShown() const
{
    return !m_prompt->isHidden();
}

bool AccountFormViewController::isOwnField(QObject *object) const
{
    // A null or foreign pointer, such as an empty focus widget, is simply not found.
    for (QLineEdit *field : m_fields)
        if (field == object)
            return true;
    return false;
}

// Usually setFocus triggers Began through the filter and fieldBegan runs there; the check keeps it
// from running twice.
void AccountFormViewController::beginEditing(QLineEdit *field)
{
    field->setFocus(Qt::MouseFocusReason);
    // Without an active window no focus event comes; the editing begins all the same.
    if (m_editing != field)
        fieldBegan(field);
}

void AccountFormViewController::endEditing()
{
    hidePrompt();
    QLineEdit *field = m_editing;
    // m_editing is cleared before clearFocus, so the Ended event that follows finds another field
    // current and does not run keyboardWentDown again before the explicit call below.
    m_editing = nullptr;
    if (field && field->hasFocus())
        field->clearFocus();
    keyboardWentDown();
}

// Records the field, shows the matching keyboard aimed at it, switches the container's pan type,
// then scrolls or lifts the form so the field sits above the keyboard.
void AccountFormViewController::fieldBegan(QLineEdit *field)
{
    m_editing = field;
    const auto entry = Entry(field->property(kEntryProperty).toInt());
    m_keyboard->setMode(entry == Entry::NumberPad ? SoftKeyboardView::Mode::NumberPad
                                                  : SoftKeyboardView::Mode::Letters);
    m_keyboard->setTarget(field);
    layoutKeyboard();
    m_keyboard->show();
    m_keyboard->raise();
    setContainerPanType(kPanKeyboard);
    if (field != m_emailField)
        hidePrompt();
    if (m_scroll)
        followField();
    else
        liftTo(liftFor(field));
}

// Undoes fieldBegan's layout: the scroll area gets its full height back, or the form slides back
// to y 0.
void AccountFormViewController::keyboardWentDown()
{
    m_editing = nullptr;
    m_keyboard->hide();
    m_keyboard->setTarget(nullptr);
    setContainerPanType(kPanNormal);
    if (m_scroll)
        m_scroll->setGeometry(0, 0, contentView()->width(), contentView()->height());
    else
        liftTo(0);
}

void AccountFormViewController::liftTo(int offset)
{
    // A lift still running is stopped and discarded, so the new one starts from wherever the form
    // is now.
    if (m_lift) {
        m_lift->stop();
        m_lift->deleteLater();
        m_lift = nullptr;
    }
    const int from = m_form->y();
    const int to = -offset;
    if (from == to)
        return;
    m_lift = new QVariantAnimation(this);
    m_lift->setStartValue(from);
    m_lift->setEndValue(to);
    m_lift->setDuration(Durations::animation(kLiftMs));
    connect(m_lift, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_form->move(0, value.toInt());
        // The list is re-placed on every step so it stays under the e-mail field as the form
        // moves.
        if (isPromptShown())
            placePrompt();
    });
    m_lift->start();
}

// Shrinks the scroll area to the space above the keyboard, then scrolls the least amount that
// shows the field with a 12-pixel margin. With content 600 and a keyboard 260 high, 340 is
// visible. A field at 400–431 with value 0 gives 431 + 12 − 340 = 103. A field taller than the
// view keeps its top in sight, because that check runs second.
void AccountFormViewController::followField()
{
    constexpr int margin = 12;
    const int visible = contentView()->height() - SoftKeyboardView::kHeight;
    m_scroll->setGeometry(0, 0, contentView()->width(), visible);
    if (!m_editing)
        return;
    // Worked out here rather than left to the scroll area, whose viewport
    // may not have taken its new height yet.
    const QRect field(m_editing->mapTo(m_form, QPoint(0, 0)), m_editing->size());
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // The range is set here so setValue is not clamped to the old, larger viewport.
    bar->setRange(0, std::max(0, m_form->height() - visible));
    int value = bar->value();
    if (field.bottom() + margin > value + visible)
        value = field.bottom() + margin - visible;
    if (field.top() - margin < value)
        value = field.top() - margin;
    bar->setValue(value);
}

void AccountFormViewController::layoutKeyboard()
{
    m_keyboard->setGeometry(0, contentView()->height() - SoftKeyboardView::kHeight, contentView()->width(),
                            SoftKeyboardView::kHeight);
}

// Shown only while the e-mail field, or no field, is being edited. The list is refilled from
// scratch on every change, and an empty result hides it, which also moves the pushed widgets back.
void AccountFormViewController::textChanged()
{
    if (!m_emailField)
        return;
    if (m_editing && m_editing != m_emailField) {
        hidePrompt();
        return;
    }
    m_suggestions = EmailSuggestions::suggest(m_emailField->text(), m_suggestTyped);
    m_prompt->clear();
    m_prompt->addItems(m_suggestions.savedContent);
    for (int i = 0; i < m_prompt->count(); ++i)
        m_prompt->item(i)->setSizeHint(QSize(0, kPromptRowHeight));
    if (m_suggestions.savedContent.isEmpty()) {
        hidePrompt();
        return;
    }
    placePrompt();
    m_prompt->show();
    m_prompt->raise();
}

QLineEdit *AccountFormViewController::nextField() const
{
    // The field added right after the e-mail field, or none when it is the last one or not one of
    // the form's fields.
    const qsizetype at = m_fields.indexOf(m_emailField.data());
    return at >= 0 && at + 1 < m_fields.size() ? m_fields.at(at + 1) : nullptr;
}

void AccountFormViewController::placePrompt()
{
    if (!m_emailField)
        return;
    // The list spans the form under the e-mail field and pushes the rest
    // down; it has as many rows as leave the next field in view above the
    // keyboard (reckoned with the form where its lift ends).
    const int fieldFoot = m_emailField->geometry().bottom() + 1;
    const int top = fieldFoot + kPromptGap;
    int visibleFoot = contentView()->height();
    if (!m_scroll && isKeyboardShown())
        visibleFoot = contentView()->height() - SoftKeyboardView::kHeight + liftFor(m_emailField);
    else if (m_scroll)
        visibleFoot = m_form->height();
    int below = 0;
    if (QLineEdit *next = nextField())
        below = kPromptGap + (next->y() - m_pushedBy - fieldFoot) + next->height();
    const int fitRows = (visibleFoot - top - below) / kPromptRowHeight;
    const int maxRows = kPromptMaxHeight / kPromptRowHeight;
    // At least one row even when nothing fits, and at most kPromptMaxHeight's worth. For example,
    // 72 free pixels with 36-pixel rows give two rows.
    const int rows = std::clamp(fitRows, 1, maxRows);
    // Never taller than the suggestions it holds: three suggestions with room for five make three
    // rows.
    const int height = int(std::min<qsizetype>(rows, m_suggestions.savedContent.size())) * kPromptRowHeight;
    m_prompt->setGeometry(kMargin, top, m_form->width() - 2 * kMargin, height);
    pushBelowEmail(height + 2 * kPromptGap);
}

void AccountFormViewController::pushBelowEmail(int by)
{
    if (by == m_pushedBy || !m_emailField)
        return;
    // On the first push only, it records the original y of each direct child below the e-mail
    // field. Later pushes move widgets from those saved positions, so the offsets replace each
    // other rather than add up. Widgets added after that first push are not moved.
    if (m_pushedBy == 0) {
        const int fieldFoot = m_emailField->geometry().bottom();
        for (QWidget *child : m_form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child != m_prompt && child->y() > fieldFoot)
                m_pushed.append({child, child->y()});
    }
    for (const auto &[widget, y] : std::as_const(m_pushed))
        if (widget)
            widget->move(widget->x(), y + by);
    m_pushedBy = by;
    // A push of 0 restores the saved positions and forgets them, so the next push records afresh.
    if (by == 0)
        m_pushed.clear();
}

void AccountFormViewController::hidePrompt()
{
    m_prompt->hide();
    pushBelowEmail(0);
}

void AccountFormViewController::chooseSuggestion(int row)
{
    // Rows outside the current suggestions are ignored.
    if (!m_emailField || row < 0 || row >= m_suggestions.savedContent.size())
        return;
    {
        // Blocking signals keeps setText from calling textChanged, which would rebuild and reopen
        // the list just closed.
        const QSignalBlocker quiet(m_emailField);
        m_emailField->setText(m_suggestions.savedContent.at(row));
    }
    hidePrompt();
    // The address is complete: what is typed next is the password.
    if (QLineEdit *next = nextField())
        beginEditing(next);
}

void AccountFormViewController::viewWillAppear()
{
    BaseViewController::viewWillAppear();
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // Watching resumes only while the view is on screen; viewWillDisappear turns it off and closes
    // the list.
    m_watchText = true;
    setContainerPanType(isKeyboardShown() ? kPanKeyboard : kPanNormal);
}

void AccountFormViewController::viewWillDisappear()
{
    BaseViewController::viewWillDisappear();
    m_watchText = false;
    hidePrompt();
}

bool AccountFormViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (isOwnField(watched)) {
        auto *field = static_cast<QLineEdit *>(watched);
        switch (FieldEditEvent::classify(event)) {
        case FieldEditEvent::Began: fieldBegan(field); break;
        case FieldEditEvent::Ended:
            // Moving to another field of the form keeps the keyboard up.
            if (m_editing == field && !isOwnField(QApplication::focusWidget())) {
                hidePrompt();
                keyboardWentDown();
            }
            break;
        case FieldEditEvent::EndRequested: endEditing(); break;
        case FieldEditEvent::None: break;
        }
        // Fields always get their events too; the filter only observes them.
        return false;
    }
    if (watched == m_form) {
        // A touch on the form outside its fields ends the editing, and so
        // does a drag (in a scroll area the scroller moves the form).
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed = true;
            m_dragging = false;
            m_pressPos = static_cast<QMouseEvent *>(event)->globalPosition();
            return false;
        case QEvent::MouseMove: {
            if (!m_pressed || m_dragging)
                return false;
            const QPointF pos = static_cast<QMouseEvent *>(event)->globalPosition();
            // Only the first movement past kDragStart ends editing; m_dragging then makes later
            // moves and the release do nothing more.
            if (std::abs(pos.y() - m_pressPos.y()) >= kDragStart) {
                m_dragging = true;
                endEditing();
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            // A press and release without a drag is a tap on empty form space, and it ends
            // editing.
            if (m_pressed && !m_dragging)
                endEditing();
            m_pressed = false;
            m_dragging = false;
            return false;
        default: return false;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void AccountFormViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    const int width = contentView()->width();
    // In scroll mode with the keyboard up, the field is followed again in the new size; otherwise
    // the scroll area fills the content view.
    if (m_scroll) {
        m_form->resize(width, std::max(m_formHeight, contentView()->height()));
        if (isKeyboardShown())
            followField();
        else
            m_scroll->setGeometry(0, 0, width, contentView()->height());
    } else {
        m_form->resize(width, std::max(m_formHeight, contentView()->height()));
    }
    layoutKeyboard();
}
