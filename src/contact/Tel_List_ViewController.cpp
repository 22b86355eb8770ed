/*
 * The current city's stores as a flat ScrollTableView. Each store is one header row, followed by
 * one row per number when its HeadView is unfolded. TelListModel loads the list, and each arrival
 * rebuilds one HeadView per store under a hidden keeper; cells borrow those headers while they are
 * on screen. Tapping a header opens that store and folds the others, and tapping a number calls
 * it. The refshTelTabel notification switches to a new city: it clears the list, shows the right
 * pane and reloads.
 */
#include "contact/Tel_List_ViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/RSwipeViewController.h"
#include "contact/HeadView.h"
#include "util/PhoneCall.h"
#include "contact/TelListCell.h"
#include "contact/TelListModel.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "service/NetURL.h"
#include "service/CommUtils.h"
#include "util/RequestFailure.h"
#include "widgets/Icons.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kEmptyTextPx = 15;
constexpr int kCityFontPx = 14;
} // namespace

Tel_List_ViewController::Tel_List_ViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("Tel_List_ViewController"));
    UserModel *user = CommUtils::userModel();
    setTitleText(!name.isEmpty() ? name : user ? user->Tel_Ad_Name() : QString());

    QPushButton *city = right_Button();
    city->setFont(CommUtils::systemFont(kCityFontPx));
    QPalette cityPalette = city->palette();
    cityPalette.setColor(QPalette::ButtonText, Qt::white);
    city->setPalette(cityPalette);
    city->show();
    showCityName();

    // The hidden keeper owns every header not shown in a cell, so parked headers never paint.
    m_headKeeper = new QWidget(this);
    m_headKeeper->hide();

    m_tableView = new ScrollTableView(contentView());
    m_tableView->setObjectName(QStringLiteral("TelListTable"));
    m_tableView->setDataSource({
        [this] { return numberOfRows(); },
        [](int) { return TelListCell::kRowHeight; },
        [this](int row, QWidget *reusable) -> QWidget * {
            auto *cell = qobject_cast<TelListCell *>(reusable);
            if (!cell)
                cell = new TelListCell(m_tableView);
            // The flat row maps to a (section, number) pair; a number of -1 marks the store's
            // header row.
            const auto [section, number] = rowPosition(row);
            if (number < 0)
                cell->hostHead(m_headViewArray.value(section), m_headKeeper);
            else
                cell->showNumber(numberText(m_model->at(section)->telephone().at(number)), m_headKeeper);
            return cell;
        },
        [this](int row) { selectRow(row); },
    });

    m_pull = new PullRefreshController(m_tableView, this);
    m_pull->setLoadMoreEnabled(false);
    connect(m_pull, &PullRefreshController::refreshRequested, this, [this] {
        // m_pulling marks a load started by the pull gesture, so loadEnded stops the pull
        // indicator only for those loads.
        m_pulling = true;
        sendRequest();
    });

    m_emptyLabel = new QLabel(QString::fromUtf8(kEmptyText), contentView());
    m_emptyLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_emptyLabel->setFont(CommUtils::systemFont(kEmptyTextPx));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyLabel->hide();

    m_model = new TelListModel(this);
    m_model->setPageUrl([](int, PagedListModel::Load) {
        UserModel *user = CommUtils::userModel();
        // The URL is built on every load, so the next refresh picks up a changed city.
        return NetURL::VantaShopListWithId(KVConfig::getVantaID(), user ? user->cityName() : QString());
    });
    connect(m_model, &PagedListModel::entriesChanged, this, &Tel_List_ViewController::listArrived);
    // The directory tells of every failed load, network or not.
    connect(m_model, &PagedListModel::loadFailed, this,
            [] { CommUtils::showMessageWithStr(RequestFailure::message()); });
    connect(m_model, &PagedListModel::loadEnded, this, &Tel_List_ViewController::loadEnded);

    NotificationCenter::instance().addObserver(this, NotificationName::refshTelTabel,
                                               [this](QObject *) { refshRightBtn(); });
    sendRequest();
}

Tel_List_ViewController::~Tel_List_ViewController()
{
    // The table's callbacks capture this, so they are detached before the members are destroyed.
    m_model->abandon();
    m_tableView->setDataSource({});
}

QList<TelCompanyModel> Tel_List_ViewController::modelArray() const
{
    return QList<TelCompanyModel>(m_model->entries().cbegin(), m_model->entries().cend());
}

HttpRequest *Tel_List_ViewController::vtCompanyRequest() const
{
    return m_model->request();
}

int Tel_List_ViewController::numberOfRowsInSection(int section) const
{
    const HeadView *head = m_headViewArray.value(section);
    const TelCompanyModel *store = m_model->at(section);
    if (!head || !store || head->fold())
        return 0;
    return int(store->telephone().size());
}

int Tel_List_ViewController::numberOfRows() const
{
    int rows = 0;
    // Example: three stores with 2, 0 and 3 numbers, only the first open, give 3 + 1 + 1 = 5 rows.
    for (int section = 0; section < m_headViewArray.size(); ++section)
        rows += 1 + numberOfRowsInSection(section);
    return rows;
}

QPair<int, int> Tel_List_ViewController::rowPosition(int row) const
{
    // Continuing that example: row 0 gives (0,-1), row 2 gives (0,1), row 3 gives (1,-1) and row 4
    // gives (2,-1). Rows past the end give (-1,-1).
    for (int section = 0; section < m_headViewArray.size(); ++section) {
        if (row == 0)
            return {section, -1};
        const int numbers = numberOfRowsInSection(section);
        if (row <= numbers)
            return {section, row - 1};
        row -= 1 + numbers;
    }
    return {-1, -1};
}

QString Tel_List_ViewController::numberText(const Base_0ne_Model &number)
{
    return QStringLiteral("%1：%2").arg(number.type(), number.rate());
}

void Tel_List_ViewController::sendRequest()
{
    m_model->refresh();
}

void Tel_List_ViewController::listArrived()
{
    rebuildHeads();
    m_emptyLabel->setVisible(m_model->count() == 0);
    m_tableView->reloadData();
}

void Tel_List_ViewController::loadEnded()
{
    if (m_pulling) {
        m_pulling = false;
        m_pull->stopLoading();
    }
}

void Tel_List_ViewController::rebuildHeads()
{
    // Deleting a header nulls the QPointer of any cell still holding it.
    for (HeadView *old : std::as_const(m_headViewArray))
        delete old;
    m_headViewArray.clear();
    // _current goes back to the first store's tag, matching the first store starting open.
    _current = HeadView::kTagBase;
    for (int section = 0; section < m_model->count(); ++section) {
        auto *head = new HeadView(m_headKeeper);
        head->setTag(HeadView::kTagBase + section);
        head->setName(m_model->at(section)->name());
        head->setDelegate(this);
        // The first store starts open.
        head->setFold(section != 0);
        m_headViewArray.append(head);
    }
}

void Tel_List_ViewController::selectedWith(HeadView *headView)
{
    // If the tapped header was open, every header folds. Otherwise the tapped header becomes
    // _current and only it stays open. Example: tapping closed header 90002 sets _current to 90002
    // and folds all others.
    const bool open = !headView->fold();
    if (!open)
        _current = headView->tag();
    for (HeadView *head : std::as_const(m_headViewArray))
        head->setFold(open || head->tag() != _current);
    m_tableView->reloadData();
}

void Tel_List_ViewController::selectRow(int row)
{
    const auto [section, number] = rowPosition(row);
    if (section < 0)
        return;
    if (number < 0) {
        // A tap on a header row goes the same way as a tap on the header's button.
        m_headViewArray.at(section)->foldBtPressed();
        return;
    }
    PhoneCall::call(m_model->at(section)->telephone().at(number).rate());
}

void Tel_List_ViewController::showCityName()
{
    UserModel *user = CommUtils::userModel();
    // The city name is cut to kCityButtonChars characters for the button.
    const QString city = user ? user->cityName().left(kCityButtonChars) : QString();
    QPushButton *button = right_Button();
    button->setText(city);
    // Without a city the pane is still reachable by its icon.
    button->setIcon(city.isEmpty() ? Icons::rightPane() : QIcon());
}

void Tel_List_ViewController::refshRightBtn()
{
    showCityName();
    // Clearing replaces the list with an empty array, which triggers listArrived and drops the
    // headers. The empty label is hidden while the new city loads.
    if (m_model->count() > 0 || !m_headViewArray.isEmpty()) {
        m_model->clear();
        m_emptyLabel->hide();
    }
    // The right pane opens only when a swipe controller is present.
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->showRightViewController();
    sendRequest();
}

void Tel_List_ViewController::btnIsPressend()
{
    showLeftViewController();
}

void Tel_List_ViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    const QRect area = contentView()->rect();
    m_tableView->setGeometry(area);
    // The empty-list text is inset 20 px at each side and 60 px from the bottom of the content
    // area.
    m_emptyLabel->setGeometry(area.adjusted(20, 0, -20, -60));
    const int bar = titleBar()->height();
    // The city button sits at the right end of the title bar, kCityButtonWidth wide and the bar's
    // full height.
    right_Button()->setGeometry(width() - kCityButtonWidth, 0, kCityButtonWidth, bar);
}
