#include "consult/Vt_Answer_ViewController.h"

#include "accounts/UserModel.h"
#include "app/NavigationController.h"
#include "consult/AnswerDetailCell.h"
#include "consult/AnswerQuestionCell.h"
#include "consult/ConsultInputBar.h"
#include "platform/NotificationCenter.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "util/CheckNetwork.h"
#include "util/CommUtils.h"
#include "widgets/GrowingTextView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

Vt_Answer_ViewController::Vt_Answer_ViewController(const QString &questionId, QWidget *parent)
    : ConsultListViewController(parent)
    , m_questionId(questionId)
{
    setObjectName(QStringLiteral("Vt_Answer_ViewController"));
    setTitleText(QString::fromUtf8(kTitle));
    setBackButtonVisible(true);

    tableView()->setDataSource({
        [this] { return rowCount(); },
        [this](int row) {
            return row == 0 ? AnswerQuestionCell::rowHeight(m_modela.get()) : AnswerDetailCell::rowHeight(answerAt(row - 1));
        },
        [this](int row, QWidget *reusable) -> QWidget * {
            if (row == 0) {
                auto *cell = qobject_cast<AnswerQuestionCell *>(reusable);
                if (!cell)
                    cell = new AnswerQuestionCell;
                cell->setContentData(m_modela.get());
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

    connect(inputBar()->okButton(), &QPushButton::clicked, this, &Vt_Answer_ViewController::ok_button_Pressed);
    setObservingKeyboard(true);

    _currentPage = 1;
    sendRequest();
}

Vt_Answer_ViewController::~Vt_Answer_ViewController()
{
    m_questionRequest.cancel();
    tableView()->setDataSource({});
}

const AnswerDetail *Vt_Answer_ViewController::answerAt(int index) const
{
    return index >= 0 && index < count() ? &m_modelArray.at(index) : nullptr;
}

int Vt_Answer_ViewController::rowCount() const
{
    // The question row stands from the start, empty until the thread arrives.
    return count() + 1;
}

void Vt_Answer_ViewController::sendRequest()
{
    m_questionRequest.issue(this, NetURL::VantaGetQustionInfoWithId(m_questionId), "RequestDiFinish",
                            "RequestDidFail");
}

void Vt_Answer_ViewController::sendMoreRequest()
{
    m_questionRequest.issue(this, NetURL::VantaGetAnswerListWithPage(_currentPage, m_questionId),
                            "RequestMoreDiFinish", "RequestDidFail");
}

void Vt_Answer_ViewController::pullStarted(int pullType)
{
    _isPull = true;
    if (pullType == -1) {
        _currentPage = 1;
        sendRequest();
    } else {
        _currentPage += 1;
        sendMoreRequest();
    }
}

// Only a body that does not parse (or is no object or array) leaves the
// thread alone; an empty answer empties it.
static bool parses(const QJsonValue &root)
{
    return root.isObject() || root.isArray();
}

void Vt_Answer_ViewController::RequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = CommUtils::parseJson(request->responseData());
    if (parses(root)) {
        m_modela = QuestionInfoModel::initWithDictionary(ResponseEnvelope(root).value());
        m_modelArray = m_modela ? m_modela->answerlist() : QList<AnswerDetail>();
        if (m_modelArray.size() == kPageSize)
            pullController()->setHasMore(true);
    }
    endPull();
    tableView()->reloadData();
}

void Vt_Answer_ViewController::RequestMoreDiFinish(HttpRequest *request)
{
    const QJsonValue root = CommUtils::parseJson(request->responseData());
    if (parses(root)) {
        QList<AnswerDetail> page;
        for (const QJsonValue &element : ResponseEnvelope(root).value().toArray()) {
            if (std::unique_ptr<AnswerDetail> answer = AnswerDetail::initWithDictionary(element))
                page.append(*answer);
        }
        if (!page.isEmpty())
            m_modelArray.append(page);
        else
            pullController()->setHasMore(false);
    }
    endPull();
    tableView()->reloadData();
}

void Vt_Answer_ViewController::RequestDidFail(HttpRequest *)
{
    failed();
    endPull();
    tableView()->reloadData();
}

void Vt_Answer_ViewController::failed()
{
    if (!CheckNetwork::isExistenceNetwork())
        CommUtils::showMessageWithStr(QString::fromUtf8(kNetworkFailedMessage));
}

void Vt_Answer_ViewController::answerBtnPressed()
{
    showKeyboard();
}

void Vt_Answer_ViewController::ok_button_Pressed()
{
    if (CommUtils::isEmpty(textField()->text()))
        CommUtils::showMessageWithStr(QString::fromUtf8(kEmptyInputMessage));
    else
        sendAnswerRequest();
    dismissKeyboard();
}

void Vt_Answer_ViewController::sendAnswerRequest()
{
    // Replies share the one request slot: a page still loading is abandoned,
    // and a pull waiting for it ends now.
    endPull();
    const QString content = textField()->text();
    UserModel *user = CommUtils::userModel();
    const QUrl url = user && user->hadRegist() ? NetURL::VantaAmswerWithUserId(user->userId(), m_questionId, content)
                                               : NetURL::VantaAmswerWithquestionid(m_questionId, content);
    m_questionRequest.issue(this, url, "AnswerRequestDiFinish", "AnswerRequestDidFail");
}

void Vt_Answer_ViewController::AnswerRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = CommUtils::parseJson(request->responseData());
    if (!CommUtils::hasEntries(root))
        return;
    const ResponseEnvelope envelope(root);
    if (envelope.succeeded()) {
        _currentPage = 1;
        sendRequest();
        NotificationCenter::instance().post(QString::fromUtf8(kRefreshNotification));
    }
    if (envelope.hasMessage())
        CommUtils::showMessageWithStr(envelope.msg());
}

void Vt_Answer_ViewController::AnswerRequestDidFail(HttpRequest *)
{
    failed();
}

void Vt_Answer_ViewController::btnIsPressend()
{
    backBtnPressed();
}

void Vt_Answer_ViewController::backBtnPressed()
{
    if (isEditing()) {
        dismissKeyboard();
        return;
    }
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void Vt_Answer_ViewController::keyboardWillHide()
{
    // A reply that was not sent is discarded.
    textField()->setText(QString());
}

void Vt_Answer_ViewController::rowChosen(int row, const QPoint &contentPoint)
{
    if (row != 0)
        return;
    const QRect rowRect = tableView()->rectForRow(0);
    if (AnswerQuestionCell::answerButtonRect().translated(rowRect.topLeft()).contains(contentPoint))
        answerBtnPressed();
}
