/*
 * Builds the feedback form and keeps its editing state: a plain-text box that shows a grey hint
 * until edited, age and sex buttons that each open an action sheet over the window, and a submit
 * button. The event filter turns the text's focus changes into calls to textDidBeginEditing and
 * textDidEndEditing, and a press elsewhere on the form calls endEditing; together these clear the
 * hint and switch the swipe container's pan type. Each chosen age or sex is stored as a 1-based
 * index, with 0 for not chosen. On submit these codes and the text go to the analytics agent, but
 * only when the text is neither empty nor the hint and a network exists.
 */
#include "contact/VTFeedBackViewController.h"

#include "app/RSwipeViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Analytics.h"
#include "util/CheckNetwork.h"
#include "service/CommUtils.h"
#include "util/RequestFailure.h"
#include "widgets/Palette.h"
#include "widgets/WrappedLabel.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Layout in pixels, stacked top to bottom with gaps: header 10–50, text 56–166, choice buttons
// 176–210, submit 226–266.
constexpr int kMargin = 15;
constexpr int kHeaderFontPx = 13;
constexpr int kTextFontPx = 15;
constexpr int kButtonFontPx = 15;
constexpr int kHeaderTop = 10;
constexpr int kHeaderHeight = 40;
constexpr int kTextTop = 56;
constexpr int kTextHeight = 110;
constexpr int kChoiceTop = 176;
constexpr int kChoiceHeight = 34;
constexpr int kChoiceGap = 10;
constexpr int kSubmitTop = 226;
constexpr int kSubmitHeight = 40;

// Only the Text role changes, so the hint can be grey and typed text primary-coloured while the
// rest of the palette stays as it was.
void setTextColor(QTextEdit *text, const QColor &color)
{
    QPalette palette = text->palette();
    palette.setColor(QPalette::Text, color);
    text->setPalette(palette);
}

} // namespace

// Nine brackets; a bracket's index plus one is the age code sent, e.g. "25-30" at index 2 gives 3.
QStringList VTFeedBackViewController::ageBrackets()
{
    return {QStringLiteral("18岁以下"), QStringLiteral("18-24"), QStringLiteral("25-30"),
            QStringLiteral("31-35"),    QStringLiteral("36-40"), QStringLiteral("41-45"),
            QStringLiteral("45-50"),    QStringLiteral("51-60"), QStringLiteral("60以上")};
}

// Index 0 gives sex code 1 and index 1 gives code 2.
QStringList VTFeedBackViewController::sexes()
{
    return {QStringLiteral("男"), QStringLiteral("女")};
}

VTFeedBackViewController::VTFeedBackViewController(QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("VTFeedBackViewController"));
    setAttribute(Qt::WA_StyledBackground);

    m_headerLabel = new WrappedLabel(QString::fromUtf8(kHeader), this);
    m_headerLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_headerLabel->setFont(CommUtils::systemFont(kHeaderFontPx));

    _textView = new QTextEdit(this);
    _textView->setObjectName(QStringLiteral("FeedbackText"));
    _textView->setAcceptRichText(false);
    // Editing starts with a touch on the text, never with the window's
    // first focus: that would clear the hint and lock the container.
    _textView->setFocusPolicy(Qt::ClickFocus);
    _textView->setFont(CommUtils::systemFont(kTextFontPx));
    _textView->setPlainText(QString::fromUtf8(kHint));
    setTextColor(_textView, Palette::kSecondaryText);
    // The filter turns the text's FocusIn and FocusOut into the begin and end editing calls; see
    // eventFilter.
    _textView->installEventFilter(this);

    // A choice button takes no focus, so pressing it leaves focus where it was and does not end
    // editing.
    auto makeChoiceButton = [this](const char *title) {
        auto *button = new QPushButton(QString::fromUtf8(title), this);
        button->setObjectName(QStringLiteral("FeedbackChoiceButton"));
        button->setFont(CommUtils::systemFont(kButtonFontPx));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_ageButton = makeChoiceButton(kAgeTitle);
    m_sexButton = makeChoiceButton(kSexTitle);
    connect(m_ageButton, &QPushButton::clicked, this, &VTFeedBackViewController::ageButtonPressed);
    connect(m_sexButton, &QPushButton::clicked, this, &VTFeedBackViewController::sexButtonPressed);

    m_submitButton = new QPushButton(QString::fromUtf8(kSubmitTitle), this);
    m_submitButton->setObjectName(QStringLiteral("PrimaryButton"));
    m_submitButton->setFont(CommUtils::systemFont(kButtonFontPx));
    m_submitButton->setFocusPolicy(Qt::NoFocus);
    connect(m_submitButton, &QPushButton::clicked, this, &VTFeedBackViewController::submitPressed);
}

// Deleting through the guarded pointer does nothing for a sheet that is already destroyed, because
// the pointer is then null.
VTFeedBackViewController::~VTFeedBackViewController()
{
    // A sheet lies on the window, not on the form: it goes with the form.
    delete m_ageSheet.data();
    delete m_sexSheet.data();
}

// Codes go as decimal strings, "0" for an unchosen age or sex, and the content is the raw plain
// text.
QJsonObject VTFeedBackViewController::feedbackDictionary() const
{
    return QJsonObject{
        {QStringLiteral("UMengFeedbackGender"), QString::number(m_sex)},
        {QStringLiteral("UMengFeedbackAge"), QString::number(m_age)},
        {QStringLiteral("UMengFeedbackContent"), _textView->toPlainText()},
    };
}

void VTFeedBackViewController::ageButtonPressed()
{
    toggleSheet(m_ageSheet, ageBrackets(), &VTFeedBackViewController::chooseAge);
}

void VTFeedBackViewController::sexButtonPressed()
{
    toggleSheet(m_sexSheet, sexes(), &VTFeedBackViewController::chooseSex);
}

// A press while the sheet is open clicks that sheet's cancel button instead of opening a second
// one. Otherwise a new sheet is built with the choices plus a cancel entry at index
// choices.size(), which is 9 for ages and 2 for sexes.
void VTFeedBackViewController::toggleSheet(QPointer<ActionSheet> &sheet, const QStringList &choices,
                                           void (VTFeedBackViewController::*choose)(int))
{
    if (sheet) {
        sheet->clickButton(sheet->cancelButtonIndex());
        return;
    }
    const int cancel = int(choices.size());
    // No title: the nine brackets and the cancel button fill the window's
    // height at 44 points a row.
    sheet = new ActionSheet(QString(), choices + QStringList{QString::fromUtf8(kCancelTitle)}, cancel, -1, window());
    // The callback holds a guarded pointer, so a sheet answering after the form is gone calls
    // nothing, and the cancel index never reaches the choose method.
    QPointer<VTFeedBackViewController> self(this);
    sheet->setCallback([self, choose, cancel](ActionSheet *, int index) {
        if (self && index != cancel)
            (self.data()->*choose)(index);
    });
    sheet->show();
}

// An index outside the list is ignored and leaves the button and m_age as they were. Index 2 shows
// the title, a full-width colon and "25-30", and stores 3.
void VTFeedBackViewController::chooseAge(int index)
{
    const QStringList brackets = ageBrackets();
    if (index < 0 || index >= brackets.size())
        return;
    m_ageButton->setText(QString::fromUtf8(kAgeTitle) + QStringLiteral("：") + brackets.at(index));
    m_age = index + 1;
}

void VTFeedBackViewController::chooseSex(int index)
{
    const QStringList choices = sexes();
    if (index < 0 || index >= choices.size())
        return;
    m_sexButton->setText(QString::fromUtf8(kSexTitle) + QStringLiteral("：") + choices.at(index));
    m_sex = index + 1;
}

// Focus is requested first. If the resulting FocusIn already ran textDidBeginEditing, m_editing is
// true and the call is not repeated.
void VTFeedBackViewController::beginEditing()
{
    _textView->setFocus(Qt::MouseFocusReason);
    // Without an active window no focus arrives; editing starts all the same.
    if (!m_editing)
        textDidBeginEditing();
}

// The pan type is set to idle even when no editing was active, so every press on the form restores
// it.
void VTFeedBackViewController::endEditing()
{
    _textView->clearFocus();
    if (m_editing)
        textDidEndEditing();
    setContainerPanType(kPanTypeIdle);
}

// The hint is cleared only while the text still equals it exactly, so typed text survives a
// refocus. When a swipe container exists, its pan type becomes the editing one, and its left pane
// is shown if showLeft() returns true.
void VTFeedBackViewController::textDidBeginEditing()
{
    m_editing = true;
    if (_textView->toPlainText() == QString::fromUtf8(kHint))
        _textView->clear();
    setTextColor(_textView, Palette::kPrimaryText);
    if (RSwipeViewController *swipe = swipeViewController()) {
        swipe->setPanType(kPanTypeEditing);
        if (swipe->showLeft())
            swipe->showLeftViewController();
    }
}

// Ending keeps the text and its colour; the hint does not return, so an emptied box stays empty.
void VTFeedBackViewController::textDidEndEditing()
{
    m_editing = false;
}

// The checks run in order: empty text or the untouched hint shows the empty message, and no
// network shows the request-failure message. Otherwise the success message is shown and the
// dictionary is handed to analytics; nothing clears the form afterwards.
void VTFeedBackViewController::submitPressed()
{
    const QString text = _textView->toPlainText();
    if (CommUtils::isEmpty(text) || text == QString::fromUtf8(kHint)) {
        CommUtils::showMessageWithStr(QString::fromUtf8(kEmptyMessage));
        return;
    }
    if (!CheckNetwork::isExistenceNetwork()) {
        CommUtils::showMessageWithStr(RequestFailure::message());
        return;
    }
    CommUtils::showMessageWithStr(QString::fromUtf8(kSubmittedMessage));
    Analytics::feedback(feedbackDictionary());
}

// The event is always passed on after being noted; the m_editing checks keep repeated focus events
// from running a handler twice.
bool VTFeedBackViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _textView) {
        if (event->type() == QEvent::FocusIn && !m_editing)
            textDidBeginEditing();
        else if (event->type() == QEvent::FocusOut && m_editing)
            textDidEndEditing();
    }
    return ViewController::eventFilter(watched, event);
}

void VTFeedBackViewController::mousePressEvent(QMouseEvent *event)
{
    // A touch on the form outside the text ends editing.
    endEditing();
    ViewController::mousePressEvent(event);
}

// The two choice buttons split the width less the gap. A 375-wide form gives w = 345 and half =
// (345 − 10) / 2 = 167, so the sex button starts at 15 + 167 + 10 = 192.
void VTFeedBackViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    const int w = width() - 2 * kMargin;
    const int half = (w - kChoiceGap) / 2;
    m_headerLabel->setGeometry(kMargin, kHeaderTop, w, kHeaderHeight);
    _textView->setGeometry(kMargin, kTextTop, w, kTextHeight);
    m_ageButton->setGeometry(kMargin, kChoiceTop, half, kChoiceHeight);
    m_sexButton->setGeometry(kMargin + half + kChoiceGap, kChoiceTop, half, kChoiceHeight);
    m_submitButton->setGeometry(kMargin, kSubmitTop, w, kSubmitHeight);
}
