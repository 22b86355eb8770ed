/*
 * Implements the shared list-and-input screen. A PagedListView fills the area above the input bar,
 * and a soft keyboard view covers the foot while the input has focus. Event filters on the table,
 * content view, bar and title bar turn a press into dismissing the keyboard, or record where it
 * landed on the table. Loads go through the paged model and postings through m_questionRequest;
 * each cancels or abandons the other before it starts. The bar's place is worked out from
 * m_keybordHeight, which is set only while keyboard notifications are observed.
 */
#include "consult/ConsultListViewController.h"

#include "consult/ConsultInputBar.h"
#include "platform/Durations.h"
#include "service/HttpRequest.h"
#include "service/PagedListView.h"
#include "util/RequestFailure.h"
#include "widgets/GrowingTextView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/ScrollTableView.h"

#include <QMouseEvent>
#include <QVariantAnimation>

ConsultListViewController::ConsultListViewController(QWidget *parent)
    : BaseViewController(parent)
{
    m_list = std::make_unique<PagedListView>(contentView());
    m_tableView = m_list->table();
    m_tableView->setObjectName(QStringLiteral("ConsultTable"));
    // The filter records where a press lands on the table, and swallows the press while the
    // keyboard is up.
    m_tableView->installEventFilter(this);

    m_pull = m_list->pull();
    m_pull->setLoadMoreEnabled(true);
    m_pull->setEndsWhenContentFits(true);
    // Nothing more to load until the first page has come.
    m_pull->setHasMore(false);
    // A pull takes the request slot from a posting.
    m_list->setBeforePull([this] { m_questionRequest.cancel(); });
    m_list->setAfterReload([this] { listLoadEnded(); });
    m_list->setFailureReport([this](HttpRequest *request) {
        const bool online = RequestFailure::report();
        const QString reported = request ? request->errorDescription() : QString();
        // The request's own description is kept only when online and non-empty; otherwise the
        // general failure message is kept.
        m_loadFailure = online && !reported.isEmpty() ? reported : RequestFailure::message();
    });
    connect(m_tableView, &ScrollTableView::willBeginDragging, this, &ConsultListViewController::dismissKeyboard);
    connect(m_tableView, &ScrollTableView::didSelectRow, this, [this](int row) {
        // A row chosen while the keyboard is up only takes the keyboard down; the row is not
        // passed on.
        if (m_keyboardUp) {
            dismissKeyboard();
            return;
        }
        // eventFilter stored m_pressPoint at the press, already in content coordinates.
        rowChosen(row, m_pressPoint);
    });

    m_inputBar = new ConsultInputBar(contentView());
    m_inputBar->installEventFilter(this);
    // Starts from the field's fitting height. After that it follows the field's actual height on
    // every change of the bar's height.
    m_textFieldHeight = float(textField()->fittingHeight());
    connect(m_inputBar, &ConsultInputBar::barHeightChanged, this, [this] {
        m_textFieldHeight = float(textField()->height());
        layoutScreen();
    });
    connect(textField(), &GrowingTextView::didBeginEditing, this, &ConsultListViewController::keyboardCameUp);
    connect(textField(), &GrowingTextView::didEndEditing, this, &ConsultListViewController::keyboardWentDown);

    m_keyboard = new SoftKeyboardView(SoftKeyboardView::Mode::Letters, contentView());
    m_keyboard->setTarget(textField());
    m_keyboard->hide();

    contentView()->installEventFilter(this);
    titleBar()->installEventFilter(this);
}

ConsultListViewController::~ConsultListViewController()
{
    m_questionRequest.cancel();
    // Signals of children being destroyed (focus leaving, a last scroll) must
    // not reach the half-destroyed screen.
    textField()->disconnect(this);
    m_tableView->disconnect(this);
    m_inputBar->disconnect(this);
    // The list, its model and its load go before the rest of the screen.
    m_list.reset();
    // m_barReturn is a QPointer, so an animation that has already finished and deleted itself
    // reads as null here.
    if (m_barReturn)
        m_barReturn->stop();
}

GrowingTextView *ConsultListViewController::textField() const
{
    return m_inputBar->textField();
}

HttpRequest *ConsultListViewController::questionRequest() const
{
    // A posting in flight comes first. Without a model there is no load to return either.
    if (m_questionRequest || !m_model)
        return m_questionRequest.get();
    return m_model->request();
}

QString ConsultListViewController::loadFailureText() const
{
    // m_loadFailure keeps the last report, but it is shown only while the model says its latest
    // load failed.
    return m_model && m_model->lastLoadFailed() ? m_loadFailure : QString();
}

int ConsultListViewController::currentPage() const
{
    return m_model ? m_model->requestedPage() : 1;
}

void ConsultListViewController::setPagedModel(PagedListModel *model)
{
    m_model = model;
    m_list->setModel(model);
}

bool ConsultListViewController::isPull() const
{
    return m_list->isPull();
}

void ConsultListViewController::loadPage(PagedListModel::Load load)
{
    m_questionRequest.cancel();
    if (load == PagedListModel::Load::More)
        m_model->loadMore();
    else
        m_model->refresh();
}

void ConsultListViewController::abandonLoad()
{
    // The pull waiting for the load ends now.
    endPull();
    if (m_model)
        m_model->abandon();
}

void ConsultListViewController::resumeIfUnanswered()
{
    // A refresh is issued only when the model has had no answer yet and is not loading now.
    if (m_model && !m_model->hasAnswered() && !m_model->isLoading())
        loadPage(PagedListModel::Load::Refresh);
}

int ConsultListViewController::pullType() const
{
    return m_pull->pullType();
}

bool ConsultListViewController::isHasMore() const
{
    return m_pull->hasMore();
}

bool ConsultListViewController::isLoading() const
{
    return m_pull->isLoading();
}

bool ConsultListViewController::isDragging() const
{
    return m_pull->isDragging();
}

void ConsultListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    layoutScreen();
}

void ConsultListViewController::showKeyboard()
{
    textField()->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event arrives; the keyboard comes up all the same.
    keyboardCameUp();
}

void ConsultListViewController::dismissKeyboard()
{
    if (textField()->hasFocus())
        textField()->clearFocus();
    keyboardWentDown();
}

void ConsultListViewController::touchOutsideInput()
{
    if (!m_keyboardUp)
        return;
    moveBarToFoot(kTouchOutsideReturnMs);
    dismissKeyboard();
}

void ConsultListViewController::keyboardCameUp()
{
    // Guards against a second call: showKeyboard calls this directly, and the focus signal may
    // call it again.
    if (m_keyboardUp)
        return;
    m_keyboardUp = true;
    // The keyboard view fills the bottom kHeight of the content area and is raised above the list
    // and the bar.
    m_keyboard->setGeometry(0, contentView()->height() - SoftKeyboardView::kHeight, contentView()->width(),
                            SoftKeyboardView::kHeight);
    m_keyboard->show();
    m_keyboard->raise();
    // When not observing, the keyboard still shows, but the bar stays where it is and no subclass
    // hook runs.
    if (!m_observingKeyboard)
        return;
    keyboardWillShow();
    // Keyboard did show: the bar sits just above it.
    m_keybordHeight = SoftKeyboardView::kHeight;
    placeInputBar();
}

void ConsultListViewController::keyboardWentDown()
{
    if (!m_keyboardUp)
        return;
    m_keyboardUp = false;
    m_keyboard->hide();
    if (!m_observingKeyboard)
        return;
    // The height is cleared before keyboardWillHide, so a subclass that reads keybordHeight there
    // already sees 0.
    m_keybordHeight = 0;
    keyboardWillHide();
    // While the touch-outside animation runs, the bar is left to it; placeInputBar would stop it
    // and make the bar jump.
    if (!m_barReturn)
        placeInputBar();
    setContainerPanType(kPanTypeAfterKeyboard);
}

int ConsultListViewController::barFootY() const
{
    return contentView()->height() - m_inputBar->barHeight();
}

QRect ConsultListViewController::listArea() const
{
    // Clamped at 0, so a bar taller than the content never gives the list a negative height.
    return QRect(0, 0, contentView()->width(), qMax(0, barFootY()));
}

void ConsultListViewController::placeInputBar()
{
    if (m_barReturn)
        m_barReturn->stop();
    const int barHeight = m_inputBar->barHeight();
    // Example: content 600 high, keyboard height 216, bar 44 gives y = 340. With no keyboard
    // height, y = 600 − 44 = 556.
    const int y = m_keybordHeight > 0 ? contentView()->height() - int(m_keybordHeight) - barHeight : barFootY();
    m_inputBar->setGeometry(0, y, contentView()->width(), barHeight);
    m_inputBar->raise();
}

void ConsultListViewController::moveBarToFoot(int durationMs)
{
    // Only one return animation runs at a time. Stopping the previous one also deletes it, because
    // it was started with DeleteWhenStopped.
    if (m_barReturn)
        m_barReturn->stop();
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(Durations::animation(durationMs));
    animation->setStartValue(m_inputBar->y());
    animation->setEndValue(barFootY());
    connect(animation, &QVariantAnimation::valueChanged, m_inputBar,
            [this](const QVariant &y) { m_inputBar->move(0, y.toInt()); });
    m_barReturn = animation;
    // The animation deletes itself when it ends, and m_barReturn then becomes null on its own.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ConsultListViewController::layoutScreen()
{
    m_tableView->setGeometry(listArea());
    // The keyboard is re-placed only while it is shown; a hidden one is placed when it next comes
    // up.
    if (m_keyboardUp)
        m_keyboard->setGeometry(0, contentView()->height() - SoftKeyboardView::kHeight, contentView()->width(),
                                SoftKeyboardView::kHeight);
    placeInputBar();
}

void ConsultListViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutScreen();
}

void ConsultListViewController::endPull()
{
    m_list->endPull();
}

bool ConsultListViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Only presses aimed at these four widgets themselves count as outside; presses on the
        // field or the keyboard view are not filtered here.
        const bool outside =
            watched == m_tableView || watched == contentView() || watched == m_inputBar || watched == titleBar();
        if (outside && m_keyboardUp) {
            touchOutsideInput();
            // The press is swallowed, so neither the table nor the screen gets it.
            return true;
        }
        if (watched == m_tableView) {
            const QPointF at = static_cast<QMouseEvent *>(event)->position();
            // The view-relative y plus the scroll offset: a press at y 40 with offset 300 is
            // stored as 340.
            m_pressPoint = QPoint(qRound(at.x()), qRound(at.y() + m_tableView->contentOffsetY()));
        }
    }
    return BaseViewController::eventFilter(watched, event);
}
