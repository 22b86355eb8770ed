/*
 * Shows the insurance companies' service numbers in a table fed by a paged list model. Its page
 * URL is built from the configured Vanta ID and ignores the page and load kind. The constructor
 * connects entriesChanged to the table's reload and loadEnded to stopping the spinner, then starts
 * the load. sendRequest restarts the spinner and refreshes the model. A tapped row opens an action
 * sheet whose first button is the number, and choosing it dials.
 */
#include "contact/VTInsureTelViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"

#include "contact/InsureTelCell.h"
#include "contact/InsureTelListModel.h"
#include "util/PhoneCall.h"
#include "platform/ActionSheet.h"
#include "service/NetURL.h"
#include "service/CurrentSession.h"
#include "widgets/ActivityIndicatorView.h"
#include "widgets/ScrollTableView.h"

VTInsureTelViewController::VTInsureTelViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("VTInsureTelViewController"));
    UserModel *user = CurrentSession::userModel();
    // The user model's Insurance_Name is used only when name is empty, and the title is empty when
    // there is no user model.
    setTitleText(!name.isEmpty() ? name : user ? user->Insurance_Name() : QString());

    m_model = new InsureTelListModel(this);
    m_model->setPageUrl(
        [](int, PagedListModel::Load) { return NetURL::VantaGetInsuranceTelWithId(KVConfig::getVantaID()); });

    m_vtTelTableView = new ScrollTableView(contentView());
    m_vtTelTableView->setObjectName(QStringLiteral("InsureTelTable"));
    // The data source supplies the count, fixed kRowHeight rows, a cell builder that reuses an
    // InsureTelCell when one is passed in, and the select handler.
    m_vtTelTableView->setDataSource({
        [this] { return m_model->count(); },
        [](int) { return kRowHeight; },
        [this](int row, QWidget *reusable) -> QWidget * {
            auto *cell = qobject_cast<InsureTelCell *>(reusable);
            if (!cell)
                cell = new InsureTelCell(m_vtTelTableView);
            const QJsonValue entry = *m_model->at(row);
            cell->setTexts(InsureTelListModel::text(entry, "unit"), InsureTelListModel::text(entry, "telephone"));
            return cell;
        },
        [this](int row) { selectRow(row); },
    });

    m_waitAIView = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, contentView());
    connect(m_model, &PagedListModel::entriesChanged, m_vtTelTableView, &ScrollTableView::reloadData);
    connect(m_model, &PagedListModel::loadEnded, m_waitAIView, &ActivityIndicatorView::stopAnimating);
    sendRequest();
}

// The load is abandoned and the data source, whose lambdas capture this, is emptied before the
// members go, so no callback reaches a half-destroyed object.
VTInsureTelViewController::~VTInsureTelViewController()
{
    m_model->abandon();
    m_vtTelTableView->setDataSource({});
}

// Copies the entries into a fresh array in model order.
QJsonArray VTInsureTelViewController::telMuArray() const
{
    QJsonArray entries;
    for (const QJsonValue &entry : m_model->entries())
        entries.append(entry);
    return entries;
}

HttpRequest *VTInsureTelViewController::vtInsureRequest() const
{
    return m_model->request();
}

void VTInsureTelViewController::sendRequest()
{
    m_waitAIView->startAnimating();
    m_model->refresh();
}

// Nothing happens for a row with no entry or on a device that cannot call. Cancel sits at index 1,
// and only index 0 dials, reading the number back from that button's title.
void VTInsureTelViewController::selectRow(int row)
{
    const QJsonValue *entry = m_model->at(row);
    if (!entry || !PhoneCall::canCall())
        return;
    const QString number = InsureTelListModel::text(*entry, "telephone");
    auto *sheet = new ActionSheet(QString::fromUtf8(kSheetTitle), {number, QString::fromUtf8(kCancelTitle)}, 1);
    sheet->setCallback([](ActionSheet *shown, int index) {
        if (index == 0)
            PhoneCall::dial(shown->buttonTitleAtIndex(0));
    });
    sheet->show();
}

void VTInsureTelViewController::btnIsPressend()
{
    showLeftViewController();
}

void VTInsureTelViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    m_vtTelTableView->setGeometry(contentView()->rect());
    const QSize spinner = m_waitAIView->sizeHint();
    // The spinner is centred. For a 320x480 content rect the centre is (159, 239), so a 37x37
    // spinner's corner lands at (141, 221); raise keeps it above the table.
    m_waitAIView->setGeometry(
        QRect(QPoint(0, 0), spinner)
            .translated(contentView()->rect().center() - QPoint(spinner.width() / 2, spinner.height() / 2)));
    m_waitAIView->raise();
}
