/*
 * Right pane listing the cities. viewDidLoad builds the table with callbacks over m_modelArray,
 * sends the city-list request, and listens for a refresh notification that sends it again. A
 * successful reply replaces the list, with the initWithAll entry at row 0, and shares it through
 * StoreLists. Choosing a row marks that city alone and saves it as the user's city. Depending on
 * typeRigt, it then opens the stores page or notifies the telephone directory.
 */
#include "stores/CityRightViewController.h"

#include "stores/StoreLists.h"
#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "stores/CityCell.h"
#include "stores/StoresInfoViewController.h"
#include "service/CurrentSession.h"
#include "widgets/ScrollTableView.h"

#include <QLabel>

CityRightViewController::CityRightViewController(QWidget *parent)
    : RightViewController(parent)
{
    setObjectName(QStringLiteral("CityRightViewController"));
}

CityRightViewController::~CityRightViewController()
{
    // Cancels the pending request. It also clears the table's callbacks, which use this object's
    // members, because those members are destroyed while the table still lives on as a child
    // widget.
    m_cityRequest.cancel();
    if (m_tableView)
        m_tableView->setDataSource({});
}

void CityRightViewController::viewDidLoad()
{
    RightViewController::viewDidLoad();
    m_tableView = new ScrollTableView(this);
    m_tableView->setObjectName(QStringLiteral("CityTable"));
    m_tableView->setDataSource({
        [this] { return int(m_modelArray.size()); },
        [](int) { return CityCell::kRowHeight; },
        [this](int row, QWidget *reusable) -> QWidget * {
            // Reuses the CityCell the table passes in when there is one, and builds a new cell
            // otherwise.
            auto *cell = qobject_cast<CityCell *>(reusable);
            if (!cell)
                cell = new CityCell;
            const CityShopModel &city = *m_modelArray.at(row);
            cell->setCity(city.cityname(), city.selectEd());
            return cell;
        },
        [this](int row) { didSelectRow(row); },
    });
    setPaneHeader(QString::fromUtf8(kHeader), m_tableView);
    m_tableView->show();
    sendRequest();
    NotificationCenter::instance().addObserver(this, NotificationName::RefshCityRightView,
                                               [this](QObject *) { sendRequest(); });
}

void CityRightViewController::sendRequest()
{
    m_cityRequest.issue(this, NetURL::VantaShopCityListWithId(KVConfig::getVantaID()),
                        &CityRightViewController::cityRequestDiFinish, &CityRightViewController::cityRequestDidFail);
}

QList<std::shared_ptr<CityShopModel>> CityRightViewController::cityList(const QJsonValue &value)
{
    QList<std::shared_ptr<CityShopModel>> list{std::make_shared<CityShopModel>(CityShopModel::initWithAll())};
    list.append(CityShopModel::citiesWithStores(value));
    return list;
}

void CityRightViewController::cityRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    if (!root.isUndefined()) {
        m_modelArray = cityList(ResponseEnvelope(root).value());
        m_tableView->reloadData();
    }
    // Runs on every reply: after an unreadable one, the previous list is shared again unchanged.
    StoreLists::sharedInstance()->setCityArray(m_modelArray);
}

void CityRightViewController::cityRequestDidFail(HttpRequest *)
{
    // The last list stays.
}

void CityRightViewController::didSelectRow(int row)
{
    // Rows outside the list are ignored. Otherwise exactly one city ends up selected.
    if (row < 0 || row >= m_modelArray.size())
        return;
    for (const std::shared_ptr<CityShopModel> &city : std::as_const(m_modelArray))
        city->setSelectEd(false);
    const std::shared_ptr<CityShopModel> chosen = m_modelArray.at(row);
    chosen->setSelectEd(true);
    m_tableView->reloadData();
    // With no current session, the choice is only shown, not saved.
    if (UserModel *user = CurrentSession::userModel()) {
        user->setCityName(chosen->cityname());
        user->saveData();
    }
    // Any other typeRigt value only marks and saves the city.
    if (typeRigt() == 1) {
        RSwipeViewController *container = swipeViewController();
        if (!container)
            return;
        auto *navigation = new NavigationController(new StoresInfoViewController);
        navigation->setNavigationBarHidden(true);
        // A new stores page, in a navigation controller with its bar hidden, is set as the
        // container's root, and panning is then allowed in both directions.
        container->setRootViewController(navigation, 2);
        container->setPanType(PanType::Both);
    } else if (typeRigt() == 0) {
        NotificationCenter::instance().post(NotificationName::refshTelTabel, this);
    }
}
