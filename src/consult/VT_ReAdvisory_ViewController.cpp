/*
 * Runs the question-list screen for one enterprise. It loads pages into a QuestionListModel, hands
 * VTQuestionCell rows to the table, shows an invitation or a failure message over an empty list,
 * and posts new questions from the input bar. Grey placeholder text fills the input until the
 * keyboard first shows, and choosing a row pushes the answer screen.
 */
#include "consult/VT_ReAdvisory_ViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/NavigationController.h"

#include "consult/ConsultInputBar.h"
#include "consult/QuestionListModel.h"
#include "consult/VTQuestionCell.h"
#include "consult/Vt_Answer_ViewController.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "util/RequestFailure.h"
#include "widgets/GrowingTextView.h"
#include "widgets/Palette.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"
#include "widgets/WrappedLabel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kEmptyPictureSide = 72;
constexpr int kEmptyTextPx = 15;

// The placeholder's picture: a speech bubble with a question mark.
class AskPicture : public QWidget
{
public:
    explicit AskPicture(QWidget *parent)
        : QWidget(parent)
    {
        // Fixed at 72 square so the layout centres the picture at the size it is drawn.
        setFixedSize(kEmptyPictureSide, kEmptyPictureSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(8, 10, 56, 42), 12, 12);
        QPainterPath tail;
        tail.moveTo(20, 48);
        tail.lineTo(16, 64);
        tail.lineTo(34, 50);
        tail.closeSubpath();
        p.setPen(QPen(QColor(0xC4, 0xC9, 0xD1), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xF5, 0xF6, 0xF8));
        // Uniting the bubble and the tail outlines them as one shape, so no stroke crosses where
        // the tail meets the bubble.
        p.drawPath(bubble.united(tail));
        QFont font = CommUtils::systemFont(28);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Palette::kBrand.lighter(150));
        p.drawText(QRectF(8, 10, 56, 42), Qt::AlignCenter, QStringLiteral("?"));
    }
};

} // namespace

VT_ReAdvisory_ViewController::VT_ReAdvisory_ViewController(const QString &name, QWidget *parent)
    : ConsultListViewController(parent)
{
    setObjectName(QStringLiteral("VT_ReAdvisory_ViewController"));
    UserModel *user = CommUtils::userModel();
    // An empty name falls back to the signed-in user's Answer_Name, or to no title when there is
    // no user.
    setTitleText(!name.isEmpty() ? name : user ? user->Answer_Name() : QString());

    m_model = new QuestionListModel(this);
    // Each page URL is built from the page number and the configured id; the load kind is ignored.
    m_model->setPageUrl(
        [](int page, PagedListModel::Load) { return NetURL::VantaGetQustionPage(page, KVConfig::vantaIdText()); });
    setPagedModel(m_model);

    // Count, height and cell all read the model through count and modelAt, and height and cell use
    // the same VTQuestionCell measurements, so each row is sized for what it draws.
    tableView()->setDataSource({
        [this] { return count(); },
        [this](int row) { return VTQuestionCell::rowHeight(modelAt(row)); },
        [this](int row, QWidget *reusable) -> QWidget * {
            // A reusable widget that is not a VTQuestionCell is passed over and a new cell is
            // made.
            auto *cell = qobject_cast<VTQuestionCell *>(reusable);
            if (!cell)
                cell = new VTQuestionCell;
            cell->setContentData(modelAt(row));
            return cell;
        },
        {},
    });

    m_emptyView = new QWidget(contentView());
    m_emptyView->setObjectName(QStringLiteral("AskEmptyView"));
    m_emptyView->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(m_emptyView);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(6);
    layout->addWidget(new AskPicture(m_emptyView), 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    for (const QString &line : {QStringLiteral("那位敢于第一个提问的大侠，"), QStringLiteral("你人呢？")}) {
        auto *text = new QLabel(line, m_emptyView);
        text->setObjectName(QStringLiteral("SecondaryText"));
        text->setFont(CommUtils::systemFont(kEmptyTextPx));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        m_invitation.append(text);
    }
    // With no questions because the load failed, the invitation would tell
    // the user there are none.
    m_failureLabel = new WrappedLabel(QString(), m_emptyView);
    m_failureLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_failureLabel->setFont(CommUtils::systemFont(kEmptyTextPx));
    m_failureLabel->setAlignment(Qt::AlignCenter);
    m_failureLabel->hide();
    layout->addWidget(m_failureLabel);
    layout->addSpacing(30);
    m_emptyView->hide();

    textField()->setPlaceholder(QString());
    showInputPlaceholder();
    connect(inputBar()->okButton(), &QPushButton::clicked, this, &VT_ReAdvisory_ViewController::ok_button_Pressed);

    // Marks the placeholder text as still in the field, so the first keyboard show clears it.
    m_isFisetEdit = true;
    setObservingKeyboard(true);
    sendRequest();
}

VT_ReAdvisory_ViewController::~VT_ReAdvisory_ViewController()
{
    // The data source is cleared so the table drops its lambdas, which capture this, before the
    // controller goes.
    m_questionRequest.cancel();
    tableView()->setDataSource({});
}

QList<QuestionDetail> VT_ReAdvisory_ViewController::modelArray() const
{
    return QList<QuestionDetail>(m_model->entries().cbegin(), m_model->entries().cend());
}

int VT_ReAdvisory_ViewController::count() const
{
    return m_model->count();
}

const QuestionDetail *VT_ReAdvisory_ViewController::modelAt(int row) const
{
    return m_model->at(row);
}

void VT_ReAdvisory_ViewController::showInputPlaceholder()
{
    // The placeholder is real text, shown grey, so ok_button_Pressed has to compare against it.
    textField()->setText(QString::fromUtf8(kPlaceholder));
    textField()->setTextColor(Palette::kSecondaryText);
}

void VT_ReAdvisory_ViewController::viewDidLoad()
{
    ConsultListViewController::viewDidLoad();
    setObservingKeyboard(true);
}

void VT_ReAdvisory_ViewController::viewWillAppear()
{
    ConsultListViewController::viewWillAppear();
    setObservingKeyboard(true);
}

void VT_ReAdvisory_ViewController::viewWillDisappear()
{
    // The keyboard goes down with the screen, and the bar with it.
    dismissKeyboard();
    setObservingKeyboard(false);
    ConsultListViewController::viewWillDisappear();
}

void VT_ReAdvisory_ViewController::sendRequest()
{
    loadPage(PagedListModel::Load::Refresh);
}

void VT_ReAdvisory_ViewController::listLoadEnded()
{
    updateEmptyView();
}

void VT_ReAdvisory_ViewController::ok_button_Pressed()
{
    const QString text = textField()->text();
    // Empty input and the untouched placeholder both count as nothing to send; the keyboard is
    // dismissed in either case.
    if (CommUtils::isEmpty(text) || text == QString::fromUtf8(kPlaceholder))
        CommUtils::showMessageWithStr(QString::fromUtf8(kEmptyInputMessage));
    else
        sendTWRequest();
    dismissKeyboard();
}

void VT_ReAdvisory_ViewController::sendTWRequest()
{
    const QString question = textField()->text();
    const QString vantaId = KVConfig::vantaIdText();
    const QString tags = KVConfig::getVantaName();
    UserModel *user = CommUtils::userModel();
    // A registered user posts under their user id; otherwise the question is sent with only the
    // enterprise id, tags and text.
    const QUrl url = user && user->hadRegist() ? NetURL::VantaTWWithUserId(user->userId(), vantaId, tags, question)
                                               : NetURL::VantaTWandvantaId(vantaId, tags, question);
    // The question takes the screen's one request slot: a page still loading is abandoned.
    issuePosting(this, url, &VT_ReAdvisory_ViewController::TWRequestDiFinish,
                 &VT_ReAdvisory_ViewController::TWRequestDidFail);
}

void VT_ReAdvisory_ViewController::TWRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    const ResponseEnvelope envelope(root);
    // Only a parsed, successful answer reloads the list so the new question shows; anything else
    // goes to resumeIfUnanswered.
    if (CommUtils::hasEntries(root) && envelope.succeeded())
        sendRequest();
    else
        resumeIfUnanswered();
    // The service's message is shown whether or not the post succeeded.
    if (CommUtils::hasEntries(root) && envelope.hasMessage())
        CommUtils::showMessageWithStr(envelope.msg());
}

void VT_ReAdvisory_ViewController::TWRequestDidFail(HttpRequest *)
{
    RequestFailure::report();
    resumeIfUnanswered();
}

void VT_ReAdvisory_ViewController::btnIsPressend()
{
    // While editing, the button only dismisses the keyboard; otherwise it opens the left screen.
    if (isEditing()) {
        dismissKeyboard();
        return;
    }
    showLeftViewController();
}

void VT_ReAdvisory_ViewController::keyboardWillShow()
{
    // Clears the placeholder only on the first show, so a half-written question survives later
    // shows.
    if (m_isFisetEdit) {
        textField()->setText(QString());
        m_isFisetEdit = false;
    }
    textField()->setTextColor(Palette::kPrimaryText);
}

void VT_ReAdvisory_ViewController::keyboardWillHide()
{
    textField()->setTextColor(Palette::kSecondaryText);
}

void VT_ReAdvisory_ViewController::rowChosen(int row, const QPoint &)
{
    tableView()->reloadRow(row, false);
    openQuestion(row);
}

void VT_ReAdvisory_ViewController::openQuestion(int row)
{
    const QuestionDetail *question = modelAt(row);
    NavigationController *navigation = navigationController();
    // Without a record or a navigation controller nothing is pushed.
    if (!question || !navigation)
        return;
    navigation->setNavigationBarHidden(true);
    navigation->pushViewController(new Vt_Answer_ViewController(question->Id()), true);
}

void VT_ReAdvisory_ViewController::updateEmptyView()
{
    const QString failure = loadFailureText();
    // Only a null text means no failure; an empty but non-null text still counts as failure.
    const bool failed = !failure.isNull();
    for (QLabel *line : std::as_const(m_invitation))
        line->setVisible(!failed);
    m_failureLabel->setText(failure);
    m_failureLabel->setVisible(failed);
    // Shown only after a load has answered and left the list empty, so it does not appear while
    // the first page is loading.
    m_emptyView->setVisible(m_model->hasAnswered() && m_model->count() == 0);
    // Over the list, under the input bar and the keyboard.
    m_emptyView->stackUnder(inputBar());
}

void VT_ReAdvisory_ViewController::resizeEvent(QResizeEvent *event)
{
    ConsultListViewController::resizeEvent(event);
    m_emptyView->setGeometry(listArea());
}
