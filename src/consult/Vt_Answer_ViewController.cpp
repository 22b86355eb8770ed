/*
 * Shows a question's discussion thread as a list whose first row is the question and whose other
 * rows are its answers, all read from an AnswerThreadModel that the paged-list base class fills. A
 * refresh asks for the whole thread by question id, and a "more" load asks for the next page of
 * answers. Replies typed in the input bar go out through the shared request slot. A reply that
 * succeeds reloads the thread and posts REFSHANSWERLIST. After every load the failure label is
 * shown only while no question has arrived and the load reported a failure.
 */
#include "consult/Vt_Answer_ViewController.h"

#include "service/UserModel.h"
#include "app/NavigationController.h"
#include "consult/AnswerDetailCell.h"
#include "consult/AnswerQuestionCell.h"
#include "consult/AnswerThreadModel.h"
#include "consult/ConsultInputBar.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "util/RequestFailure.h"
#include "widgets/GrowingTextView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"
#include "widgets/WrappedLabel.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kFailureTextPx = 15;
constexpr int kFailureTopMargin = 40;
constexpr int kFailureSideMargin = 20;
} // namespace

Vt_Answer_ViewController::Vt_Answer_ViewController(const QString &questionId, QWidget *parent)
    : ConsultListViewController(parent),
      m_questionId(questionId)
{
    setObjectName(QStringLiteral("Vt_Answer_ViewController"));
    setTitleText(QString::fromUtf8(kTitle));
    setBackButtonVisible(true);

    m_model = new AnswerThreadModel(this);
    // The URL depends on the kind of load: Refresh fetches the question with its first page, and
    // any other load fetches that page of answers. m_questionId is set in the initializer list, so
    // it is already in place when the constructor's sendRequest runs.
    m_model->setPageUrl([this](int page, PagedListModel::Load load) {
        return load == PagedListModel::Load::Refresh ? NetURL::VantaGetQustionInfoWithId(m_questionId)
                                                     : NetURL::VantaGetAnswerListWithPage(page, m_questionId);
    });
    setPagedModel(m_model);

    // The callbacks are row count, row height and the cell for a row, with an empty fourth. A cell
    // is reused when the offered widget already has the right type, and a new one is made
    // otherwise.
    tableView()->setDataSource({
        [this] { return rowCount(); },
        [this](int row) {
            // Row 0 is the question and row n is answer n-1. For example, three answers give
            // rowCount 4, and rows 1 to 3 measure answers 0 to 2.
            return row == 0 ? AnswerQuestionCell::rowHeight(modela()) : AnswerDetailCell::rowHeight(answerAt(row - 1));
        },
        [this](int row, QWidget *reusable) -> QWidget * {
            if (row == 0) {
                auto *cell = qobject_cast<AnswerQuestionCell *>(reusable);
                if (!cell)
                    cell = new AnswerQuestionCell;
                cell->setContentData(modela());
                return cell;
            }
            auto *cell = qobject_cast<AnswerDetailCell *>(reusable);
            if (!cell)
                cell = new AnswerDetailCell;
            cell->setContentData(answerAt(row - 1));
            return cell;
        },
        {},
    });

    // Without it a failed thread would be a blank question with nothing said.
    m_failureLabel = new WrappedLabel(QString(), contentView());
    m_failureLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_failureLabel->setFont(CommUtils::systemFont(kFailureTextPx));
    m_failureLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Taps pass through the label to the list underneath.
    m_failureLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_failureLabel->hide();

    connect(inputBar()->okButton(), &QPushButton::clicked, this, &Vt_Answer_ViewController::ok_button_Pressed);
    setObservingKeyboard(true);

    sendRequest();
}

Vt_Answer_ViewController::~Vt_Answer_ViewController()
{
    // The data-source lambdas capture this. Clearing them keeps the table from calling back into
    // the controller while it is being destroyed.
    m_questionRequest.cancel();
    tableView()->setDataSource({});
}

const QuestionInfoModel *Vt_Answer_ViewController::modela() const
{
    return m_model->modela();
}

QList<AnswerDetail> Vt_Answer_ViewController::modelArray() const
{
    // Builds a new list from the model's entries, so later loads do not change what the caller
    // holds.
    return QList<AnswerDetail>(m_model->entries().cbegin(), m_model->entries().cend());
}

int Vt_Answer_ViewController::count() const
{
    return m_model->count();
}

const AnswerDetail *Vt_Answer_ViewController::answerAt(int index) const
{
    return m_model->at(index);
}

int Vt_Answer_ViewController::rowCount() const
{
    // The question row stands from the start, empty until the thread arrives.
    return count() + 1;
}

void Vt_Answer_ViewController::sendRequest()
{
    loadPage(PagedListModel::Load::Refresh);
}

void Vt_Answer_ViewController::sendMoreRequest()
{
    loadPage(PagedListModel::Load::More);
}

void Vt_Answer_ViewController::answerBtnPressed()
{
    showKeyboard();
}

void Vt_Answer_ViewController::ok_button_Pressed()
{
    // sendAnswerRequest reads the text field, so it runs before the keyboard is dismissed.
    // keyboardWillHide empties that field.
    if (CommUtils::isEmpty(textField()->text()))
        CommUtils::showMessageWithStr(QString::fromUtf8(kEmptyInputMessage));
    else
        sendAnswerRequest();
    dismissKeyboard();
}

void Vt_Answer_ViewController::sendAnswerRequest()
{
    const QString content = textField()->text();
    UserModel *user = CommUtils::userModel();
    // A registered user signs the reply with their user id. With no user, or a user who has not
    // registered, the reply goes out with only the question id.
    const QUrl url = user && user->hadRegist() ? NetURL::VantaAmswerWithUserId(user->userId(), m_questionId, content)
                                               : NetURL::VantaAmswerWithquestionid(m_questionId, content);
    // Replies share the one request slot: a page still loading is abandoned.
    issuePosting(this, url, &Vt_Answer_ViewController::AnswerRequestDiFinish,
                 &Vt_Answer_ViewController::AnswerRequestDidFail);
}

void Vt_Answer_ViewController::AnswerRequestDiFinish(HttpRequest *request)
{
    // A reply with no entries, or one the envelope marks as failed, goes to resumeIfUnanswered.
    // Any message in the envelope is shown whether the reply succeeded or not.
    const QJsonValue root = ResponseEnvelope::parse(*request);
    if (!CommUtils::hasEntries(root)) {
        resumeIfUnanswered();
        return;
    }
    const ResponseEnvelope envelope(root);
    if (envelope.succeeded()) {
        sendRequest();
        NotificationCenter::instance().post(NotificationName::REFSHANSWERLIST);
    } else {
        resumeIfUnanswered();
    }
    if (envelope.hasMessage())
        CommUtils::showMessageWithStr(envelope.msg());
}

void Vt_Answer_ViewController::AnswerRequestDidFail(HttpRequest *)
{
    RequestFailure::report();
    resumeIfUnanswered();
}

void Vt_Answer_ViewController::btnIsPressend()
{
    backBtnPressed();
}

void Vt_Answer_ViewController::backBtnPressed()
{
    // While the user is editing, the first press only closes the keyboard. A second press leaves
    // the screen.
    if (isEditing()) {
        dismissKeyboard();
        return;
    }
    // Leaves only when the screen was pushed on a navigation controller; otherwise nothing
    // happens.
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void Vt_Answer_ViewController::keyboardWillHide()
{
    // A reply that was not sent is discarded.
    textField()->setText(QString());
}

void Vt_Answer_ViewController::listLoadEnded()
{
    updateFailureLabel();
}

void Vt_Answer_ViewController::updateFailureLabel()
{
    const QString failure = loadFailureText();
    m_failureLabel->setText(failure);
    // A null failure text means the last load did not fail. Example: the thread load fails, so
    // modela is null and the label shows. Once a thread arrives, modela is set and the label stays
    // hidden even if a later page fails.
    m_failureLabel->setVisible(!modela() && !failure.isNull());
    // Over the list, under the input bar and the keyboard.
    m_failureLabel->stackUnder(inputBar());
}

void Vt_Answer_ViewController::resizeEvent(QResizeEvent *event)
{
    ConsultListViewController::resizeEvent(event);
    const QRect area = listArea();
    // The label starts below the height of an empty question row plus 40, so it sits under that
    // row. Its height is clamped at 0 on short areas.
    const int top = AnswerQuestionCell::rowHeight(nullptr) + kFailureTopMargin;
    m_failureLabel->setGeometry(kFailureSideMargin, top, area.width() - 2 * kFailureSideMargin,
                                qMax(0, area.height() - top));
}

void Vt_Answer_ViewController::rowChosen(int row, const QPoint &contentPoint)
{
    // Only the answer button on row 0 reacts to a tap. The tap point is in content coordinates, so
    // the button's rect is moved by row 0's top-left corner before the hit test.
    if (row != 0)
        return;
    const QRect rowRect = tableView()->rectForRow(0);
    if (AnswerQuestionCell::answerButtonRect().translated(rowRect.topLeft()).contains(contentPoint))
        answerBtnPressed();
}
