/*
 * Shows the enterprise's stores for the user's city as a pull-to-refresh table, loaded through a
 * StoreListModel whose page URL reads the city on every request. A finished load lands in
 * listArrived, which copies the stores into m_modelArray, publishes them to the shared StoreLists
 * and redraws. A failure reported earlier through listFailed makes that next listArrived show an
 * empty list. The map button lays a VantaMapViewController over the whole screen; the map reads
 * the shared list and calls back through selectShopWithModel and removeSelf. Rows and map callouts
 * both push a ShopDetailViewController, told by setTypeEntert where it was opened from.
 */
#include "stores/StoresInfoViewController.h"

#include "stores/StoreLists.h"
#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/NavigationController.h"

#include "service/NetURL.h"
#include "stores/MapIcons.h"
#include "stores/ShopDetailViewController.h"
#include "stores/StoreCell.h"
#include "stores/StoreListModel.h"
#include "stores/VantaMapViewController.h"
#include "service/CommUtils.h"
#include "util/RequestFailure.h"
#include "widgets/Palette.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QLabel>
#include <QPushButton>

StoresInfoViewController::StoresInfoViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("StoresInfoViewController"));
    UserModel *user = CommUtils::userModel();
    // The title is the given name, else the session's Shop_Name, else empty when there is no user.
    setTitleText(!name.isEmpty() ? name : user ? user->Shop_Name() : QString());

    QPushButton *city = right_Button();
    city->setIcon(QIcon());
    city->setFont(CommUtils::systemFont(13));
    city->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    city->setText(cityButtonTitle(user ? user->cityName() : QString()));
    city->show();

    m_mapButton = new QPushButton(titleBar());
    m_mapButton->setObjectName(QStringLiteral("RightButton"));
    m_mapButton->setIcon(MapIcons::mapButtonIcon());
    m_mapButton->setIconSize(QSize(22, 22));
    m_mapButton->setToolTip(QStringLiteral("地图"));
    connect(m_mapButton, &QPushButton::clicked, this, &StoresInfoViewController::mapBtnPressed);

    m_model = new StoreListModel(this);
    // Both arguments are ignored, so every refresh builds the same kind of URL. The city is read
    // at request time, so a city changed in the pane is used by the next refresh.
    m_model->setPageUrl([](int, PagedListModel::Load) {
        UserModel *user = CommUtils::userModel();
        return NetURL::VantaShopListWithId(KVConfig::getVantaID(), user ? user->cityName() : QString());
    });
    // listFailed only sets m_failed; the next listArrived reads it and clears it.
    connect(m_model, &PagedListModel::loadFailed, this, [this] { listFailed(); });
    connect(m_model, &PagedListModel::loadEnded, this, [this] { listArrived(); });

    m_storesTableView = new ScrollTableView(contentView());
    m_storesTableView->setObjectName(QStringLiteral("StoresTable"));
    m_storesTableView->setDataSource({
        [this] { return int(m_modelArray.size()); },
        [](int) { return StoreCell::kRowHeight; },
        [this](int row, QWidget *reusable) -> QWidget * {
            // A handed-back cell is reused when it is a StoreCell. A row beyond the list gets null
            // content instead of an out-of-range read.
            auto *cell = qobject_cast<StoreCell *>(reusable);
            if (!cell)
                cell = new StoreCell;
            cell->setContentData(row < m_modelArray.size() ? m_modelArray.at(row).get() : nullptr);
            return cell;
        },
        [this](int row) { openStore(row); },
    });

    m_pull = new PullRefreshController(m_storesTableView, this);
    // The whole list comes in one response, so pull-to-refresh is the only loading gesture.
    m_pull->setLoadMoreEnabled(false);
    m_pull->setHasMore(false);
    connect(m_pull, &PullRefreshController::refreshRequested, this, &StoresInfoViewController::sendeRequsetComapny);

    m_emptyLabel = new QLabel(QString::fromUtf8(kEmptyText), contentView());
    m_emptyLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_emptyLabel->setFont(CommUtils::systemFont(15));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    // Lets pulls and taps pass through the label to the table underneath.
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLabel->hide();
    layoutScreen();
}

StoresInfoViewController::~StoresInfoViewController()
{
    // The model's signals and the table's callbacks all capture this, so they are cut off before
    // the members they touch are destroyed.
    m_model->disconnect(this);
    m_model->abandon();
    m_storesTableView->setDataSource({});
}

VantaMapViewController *StoresInfoViewController::mapVC() const
{
    return m_mapVC;
}

QString StoresInfoViewController::cityButtonTitle(const QString &cityName)
{
    // A 6-character name shows its first 4 characters; a name of 4 characters or fewer comes back
    // unchanged.
    return cityName.size() >= kCityTitleChars ? cityName.left(kCityTitleChars) : cityName;
}

HttpRequest *StoresInfoViewController::CompanyRequest() const
{
    return m_model->request();
}

void StoresInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Starts the first load once the base class has loaded the view.
    sendeRequsetComapny();
}

void StoresInfoViewController::sendeRequsetComapny()
{
    m_model->refresh();
}

void StoresInfoViewController::listArrived()
{
    // A failed load leaves the list empty, here and in the shared store.
    m_modelArray = m_failed ? QList<std::shared_ptr<CompanyModel>>() : m_model->stores();
    m_failed = false;
    // Other screens, the map among them, read the list from StoreLists, so it is replaced there
    // even when empty.
    StoreLists::sharedInstance()->setCompanyArray(m_modelArray);
    m_emptyLabel->setVisible(m_modelArray.isEmpty());
    // Ends the pull animation whether or not the load produced stores.
    m_pull->stopLoading();
    m_storesTableView->reloadData();
}

void StoresInfoViewController::listFailed()
{
    // The list's notice shows whatever the network check found.
    CommUtils::showMessageWithStr(RequestFailure::message());
    // Read and cleared by the next listArrived.
    m_failed = true;
}

void StoresInfoViewController::openStore(int row)
{
    NavigationController *navigation = navigationController();
    // A row out of range, or a screen not inside a navigation stack, is ignored.
    if (row < 0 || row >= m_modelArray.size() || !navigation)
        return;
    auto *detail = new ShopDetailViewController;
    detail->setCompanyModel(m_modelArray.at(row));
    detail->setTypeEntert(ShopDetailViewController::kFromList);
    navigation->pushViewController(detail, true);
}

void StoresInfoViewController::selectShopWithModel(const std::shared_ptr<CompanyModel> &model)
{
    NavigationController *navigation = navigationController();
    if (!model || !navigation)
        return;
    auto *detail = new ShopDetailViewController;
    detail->setCompanyModel(model);
    detail->setTypeEntert(ShopDetailViewController::kFromMap);
    navigation->pushViewController(detail, true);
}

void StoresInfoViewController::mapBtnPressed()
{
    if (m_modelArray.isEmpty()) {
        CommUtils::showMessageWithStr(QString::fromUtf8(kNoStoreMessage));
        return;
    }
    // Any earlier map still held is deleted first, so at most one map covers the list. Deleting
    // the null that a closed map leaves behind does nothing.
    delete m_mapVC.data();
    m_mapVC = new VantaMapViewController(this);
    m_mapVC->setDelegate(this);
    // Covers the whole screen, title bar included; layoutScreen keeps it sized to the screen.
    m_mapVC->setGeometry(rect());
    m_mapVC->show();
    m_mapVC->raise();
}

void StoresInfoViewController::removeSelf()
{
    if (m_mapVC) {
        m_mapVC->hide();
        // Deletion is deferred because this runs from the map's own list button. Deleting the
        // sender inside its click handler would destroy it mid-signal.
        m_mapVC->deleteLater();
        m_mapVC = nullptr;
    }
    // The map restricts panning to the left side; this restores both directions for the list.
    setContainerPanType(PanType::Both);
}

void StoresInfoViewController::btnIsPressend()
{
    showLeftViewController();
}

void StoresInfoViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutScreen();
}

void StoresInfoViewController::layoutScreen()
{
    const int w = width();
    const int bar = Palette::kTitleBarHeight;
    right_Button()->setGeometry(w - kCityButtonWidth, 0, kCityButtonWidth, bar);
    m_mapButton->setGeometry(w - kCityButtonWidth - kBarButtonWidth, 0, kBarButtonWidth, bar);
    // The title stays centred, clear of the two buttons on the right.
    const int side = kCityButtonWidth + kBarButtonWidth + 2;
    // The label spans from side to w − side. qMax keeps the width at 0 when the screen is narrower
    // than twice side.
    titleLabel()->setGeometry(side, 0, qMax(0, w - 2 * side), bar);
    setTitleText(titleText());
    m_storesTableView->setGeometry(contentView()->rect());
    // Inset 10 at each side and 60 off the bottom, so the centred text sits a little above the
    // table's middle.
    m_emptyLabel->setGeometry(contentView()->rect().adjusted(10, 0, -10, -60));
    if (m_mapVC)
        m_mapVC->setGeometry(rect());
}
