/*
 * Drives the left menu of the three-pane container: a two-level table built from the shared menu
 * store, where each first-level entry is a section whose row 0 is the entry itself and whose rows
 * 1..n are its children. Selecting a row dispatches on the entry type or module code. A module is
 * shown by wrapping its screen in a navigation stack that becomes the container's centre,
 * sometimes with a right pane installed. The VIP and account entries add asynchronous paths: a VIP
 * type fetched at load decides which VIP screen or prompt appears. A login-kind flag set in the
 * store before sign-in is shown tells loginSuccess whether to go to the start entry or resume the
 * VIP steps.
 */
#include "app/ReruLeft_ViewController.h"

#include "service/AccountSession.h"
#include "service/UserModel.h"
#include "app/ChildrenModel.h"
#include "app/FirstMenuModel.h"
#include "app/KVConfig.h"
#include "app/LumenarAppDelegate.h"
#include "app/ModelManager.h"
#include "app/MenuType.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "app/RightViewController.h"
#include "app/VIPStatusFields.h"
#include "platform/AlertView.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "util/RequestFailure.h"
#include "service/CommUtils.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/WrappedLabel.h"

#include <QDebug>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

ReruLeft_ViewController::ReruLeft_ViewController(QWidget *parent)
    : LeftViewController(parent)
{
    setObjectName(QStringLiteral("LeftMenu"));
    m_table = new ExpandableTableView(this);
    m_table->setObjectName(QStringLiteral("LeftMenuTable"));
    m_table->setAccessibleName(QStringLiteral("菜单"));
    auto *header = new WrappedLabel(KVConfig::getVantaName());
    header->setObjectName(QStringLiteral("LeftMenuHeader"));
    header->setFixedHeight(64);
    header->setContentsMargins(15, 0, 10, 0);
    m_table->setHeaderView(header);
    // Sections are first-level entries. A section with n children has n+1 rows, with row 0 being
    // the entry, and a section without children has 1 row. Only sections with children can open.
    // For example, an entry with 3 children gives rows 0..3, and row 2 shows the second child.
    m_table->setDataSource({
        [this] { return store() ? int(store()->MenuArray().size()) : 0; },
        [this](int section) {
            const auto &menu = store()->MenuArray();
            const int children = int(menu.at(section).childrenArray().size());
            return children > 0 ? children + 1 : 1;
        },
        [this](int section) { return !store()->MenuArray().at(section).childrenArray().isEmpty(); },
        [this](int section, int row) {
            const FirstMenuModel &entry = store()->MenuArray().at(section);
            return row == 0 ? entry.name() : entry.childrenArray().at(row - 1).name();
        },
        nullptr,
        nullptr,
        [this](int section, int row) { didSelectRow(section, row); },
    });
}

ReruLeft_ViewController::~ReruLeft_ViewController() = default;

// Every menu read and rename goes through this shared store, so the renames done here are seen by
// any other reader of the store.
ModelManager *ReruLeft_ViewController::store() const
{
    return ModelManager::sharedInstance();
}

void ReruLeft_ViewController::viewDidLoad()
{
    LeftViewController::viewDidLoad();
    m_table->setGeometry(contentRect());
    initVantaColumnData();
    // Each login notification re-titles the account entry and continues the flow chosen by the
    // login-kind flag; see loginSuccess.
    NotificationCenter::instance().addObserver(this, NotificationName::loginSuccess,
                                               [this](QObject *) { loginSuccess(); });
    // 0 stands for a type not yet known: until the request below succeeds, the VIP entry shows the
    // network alert.
    _vipType = 0;
    sendVIPTypeRequest();
}

void ReruLeft_ViewController::initVantaColumnData()
{
    UserModel *user = CommUtils::userModel();
    // A registered user's account entry reads as the nickname with a suffix, and an unregistered
    // one shows the login name. With no user model, the titles stay as they are.
    if (user && user->hadRegist())
        setAccountTitle(QString::asprintf("%s(注销)", qUtf8Printable(user->userNick())));
    else if (user)
        setAccountTitle(user->Login_Name());
    m_table->reloadData();
}

void ReruLeft_ViewController::setAccountTitle(const QString &title)
{
    const QString account = QString::number(ModuleCode::Login);
    // Every entry carrying the login module code is renamed, at either level, but children are
    // searched only when isHaveChild() is 1. The caller must reload the table for the change to
    // show.
    for (FirstMenuModel &entry : store()->MenuArray()) {
        if (entry.code() == account)
            entry.setName(title);
        if (entry.isHaveChild() == 1)
            for (ChildrenModel &child : entry.childrenArray())
                if (child.code() == account)
                    child.setName(title);
    }
}

void ReruLeft_ViewController::resetCurrentIndexPath(const IndexPath &indexPath)
{
    m_currentIndexPath = indexPath;
    loadViewIfNeeded();
    // A child row only shows inside an opened section, so the section is opened without animation
    // before selecting. An out-of-range section skips the opening, but the selection is still
    // attempted.
    if (indexPath.section < m_table->numberOfSections() && m_table->canOpenSection(indexPath.section))
        m_table->openSection(indexPath.section, false);
    m_table->selectRow(indexPath.section, indexPath.row);
}

void ReruLeft_ViewController::clearHighlight()
{
    // {-1, -1} is the same no-position value that indexPathOfCode returns.
    m_currentIndexPath = {-1, -1};
    m_table->clearSelection();
}

void ReruLeft_ViewController::didSelectRow(int section, int row)
{
    const auto &menu = store()->MenuArray();
    // Out-of-range sections are ignored and leave the highlight untouched.
    if (section < 0 || section >= menu.size())
        return;
    const IndexPath previous = m_currentIndexPath;
    // Set before dispatching; the check below restores the previous highlight only if nothing
    // during dispatch moved it elsewhere.
    m_currentIndexPath = {section, row};
    const FirstMenuModel entry = menu.at(section);
    bool opened = false;
    switch (MenuType(entry.type())) {
    case MenuType::Article: opened = openArticle(entry.article_id(), entry.name()); break;
    case MenuType::Category: opened = openCategory(entry.category_id(), entry.name()); break;
    case MenuType::Group:
        // Row 0 of a group is its own header and opens nothing; row r opens child r-1.
        if (row >= 1 && row <= entry.childrenArray().size())
            opened = openChild(entry.childrenArray().at(row - 1));
        break;
    case MenuType::Module: opened = dispatchCode(entry.code().toInt(), entry.name(), &entry, row); break;
    }
    // A false result comes from the store map, group header rows, missing screens and routes that
    // cannot be shown.
    if (!opened && m_currentIndexPath == IndexPath{section, row}) {
        // Nothing opened: the highlight stays with the module on screen.
        m_currentIndexPath = previous;
        m_table->selectRow(previous.section, previous.row);
    }
}

bool ReruLeft_ViewController::dispatchCode(int code, const QString &name, const FirstMenuModel *group, int row)
{
    switch (code) {
    // The store map reports false so that the previous highlight comes back.
    case ModuleCode::StoreMap: gotoMapViewWuthName(name); return false;
    // VIP and login report true even though their screens may only appear after an alert or a
    // network reply, so the highlight moves at once.
    case ModuleCode::Vip: gotoVipWithName(name); return true;
    case ModuleCode::Login: gotoLoginWithName(name); return true;
    case ModuleCode::GroupService:
    case ModuleCode::GroupCompany:
    case ModuleCode::GroupTools:
        // Group codes need the first-level entry to pick child row-1. Without one, as when called
        // from openChild, they open nothing.
        if (group && row >= 1 && row <= group->childrenArray().size())
            return openChild(group->childrenArray().at(row - 1));
        return false;
    default: return showRoute(code, name);
    }
}

bool ReruLeft_ViewController::showModule(ViewController *screen, PanType panType, int slideMode)
{
    if (!screen)
        return false;
    LumenarAppDelegate *app = CommUtils::appDeletegate();
    RSwipeViewController *container = app ? app->swipeViewController() : nullptr;
    if (!container) {
        // No container yet (the menu is used before launch ends): start one.
        if (!app) {
            // With no app there is nowhere to show the screen, so it is deleted here; once passed
            // in, the screen belongs to this function.
            delete screen;
            return false;
        }
        // The factory hands over the screen that is already built, and no right pane is requested.
        return app->startModule([screen] { return screen; }, panType, ModuleScreens::Pane::None);
    }
    // Each module gets its own navigation stack with a hidden bar, which replaces the container's
    // current centre.
    auto *navigation = new NavigationController(screen);
    navigation->setNavigationBarHidden(true);
    container->setRootViewController(navigation, slideMode);
    // The pan type lives on the container, so each module sets its own. Without this, the previous
    // module's rule on which panes may be uncovered would stay in force.
    container->setPanType(panType);
    return true;
}

void ReruLeft_ViewController::setRightPane(ModuleScreens::Pane pane, int typeRigt)
{
    LumenarAppDelegate *app = CommUtils::appDeletegate();
    if (!app || !app->swipeViewController())
        return;
    // A missing pane is still handed to the container, as null.
    ViewController *view = app->pane(pane);
    if (view) {
        // The pane is sized to the shared pane frame and given its typeRigt before it is
        // installed.
        view->setGeometry(LumenarAppDelegate::paneFrame());
        RightViewController::giveTypeRigt(view, typeRigt);
    }
    app->swipeViewController()->setRightViewController(view);
}

bool ReruLeft_ViewController::showRoute(int code, const QString &name)
{
    const ModuleScreens::Route *route = ModuleScreens::route(code);
    if (!route || !route->screen)
        return false;
    const ModuleScreens::Route row = *route;
    // A module without a screen leaves the pane and its typeRigt alone.
    if (!showModule(row.screen(name, row.argument), row.panType))
        return false;
    // Routes with Pane::None do not touch the right pane here.
    if (row.pane != ModuleScreens::Pane::None)
        setRightPane(row.pane, row.typeRigt);
    return true;
}

bool ReruLeft_ViewController::openArticle(const QString &articleId, const QString &name)
{
    return showModule(ModuleScreens::createArticle(articleId, name), PanType::LeftOnly);
}

bool ReruLeft_ViewController::openCategory(const QString &categoryId, const QString &name)
{
    // Without a category list screen, the entry reports false and the highlight returns.
    if (!ModuleScreens::hasCategoryList())
        return false;
    // The category pane goes in first, so the list can offer it at once.
    setRightPane(ModuleScreens::Pane::Categories);
    // Both lets either pane be uncovered, including the category pane installed just above.
    return showModule(ModuleScreens::createCategoryList(KVConfig::vantaIdText(), categoryId, name, 0), PanType::Both);
}

bool ReruLeft_ViewController::openChild(const ChildrenModel &entry)
{
    switch (MenuType(entry.type())) {
    case MenuType::Category: return openCategory(entry.category_id(), entry.name());
    case MenuType::Article: return openArticle(entry.article_id(), entry.name());
    case MenuType::Module:
        // As the first-level dispatch, but group codes lead nowhere here.
        return dispatchCode(entry.code().toInt(), entry.name(), nullptr, 0);
    // Group-type children and unknown types open nothing.
    default: return false;
    }
}

void ReruLeft_ViewController::gotoMapViewWuthName(const QString &)
{
    // The store map has no screen of its own.
}

void ReruLeft_ViewController::gotoViewControllerWithModel(const ChildrenModel &entry)
{
    // The open result is dropped, so callers outside row selection never move the highlight back.
    openChild(entry);
}

void ReruLeft_ViewController::gotoFirstMolde(const FirstMenuModel &entry)
{
    // The first-level entry is copied into a child so that it follows openChild's rules: a
    // Group-type entry or a group module code opens nothing.
    ChildrenModel child;
    child.setCode(entry.code());
    child.setName(entry.name());
    child.setArticle_id(entry.article_id());
    child.setCategory_id(entry.category_id());
    child.setType(entry.type());
    gotoViewControllerWithModel(child);
}

// Account entry ---------------------------------------------------------------

void ReruLeft_ViewController::showSignIn()
{
    // Login kind 0 tells loginSuccess to go to the start entry after signing in.
    store()->setTypeTlogin(0);
    showModule(ModuleScreens::create(ModuleScreens::Screen::SignIn), PanType::LeftOnly);
}

void ReruLeft_ViewController::gotoLoginWithName(const QString &)
{
    UserModel *user = CommUtils::userModel();
    // A registered user is asked to confirm logging out, and button 1 confirms it. The guard drops
    // the answer if the menu is gone by then.
    if (user && user->hadRegist()) {
        auto *alert = new AlertView(user->userNick(), QStringLiteral("你确定要注销登录吗？"),
                                    {QStringLiteral("取消"), QStringLiteral("确定")});
        alert->setCallback([this, guard = QPointer<ReruLeft_ViewController>(this)](AlertView *a, int index) {
            if (guard)
                alertViewClickedButtonAtIndex(a, index);
        });
        alert->show();
        return;
    }
    showSignIn();
}

void ReruLeft_ViewController::logout()
{
    AccountSession::logOut();
    if (UserModel *user = CommUtils::userModel())
        setAccountTitle(user->Login_Name());
    m_table->reloadData();
    // Looked up before sign-in is shown. The account entry is then highlighted, because logout
    // runs from the alert and not from a row selection.
    const IndexPath account = indexPathOfCode(QString::number(ModuleCode::Login));
    showSignIn();
    if (account.section >= 0)
        resetCurrentIndexPath(account);
}

ReruLeft_ViewController::IndexPath ReruLeft_ViewController::indexPathOfCode(const QString &code) const
{
    const auto &menu = store()->MenuArray();
    // The first match wins, and each section's entry is checked before its children. A child at
    // index c maps to row c+1; for example, the second child of section 3 gives {3, 2}.
    for (int s = 0; s < menu.size(); ++s) {
        if (menu.at(s).code() == code)
            return {s, 0};
        const auto &children = menu.at(s).childrenArray();
        for (int c = 0; c < children.size(); ++c)
            if (children.at(c).code() == code)
                return {s, c + 1};
    }
    return {-1, -1};
}

void ReruLeft_ViewController::alertViewClickedButtonAtIndex(AlertView *alert, int buttonIndex)
{
    // The network retry alert only re-requests the VIP type, whatever button was pressed; it does
    // not run the VIP steps again.
    if (alert && alert->tag() == kVipRetryAlertTag) {
        sendVIPTypeRequest();
        return;
    }
    // Button 1 is the confirm button of the logout alert.
    if (buttonIndex == 1)
        logout();
}

// VIP entry -------------------------------------------------------------------

void ReruLeft_ViewController::gotoVipWithName(const QString &name)
{
    vipSteps(name, false);
}

void ReruLeft_ViewController::vipSteps(const QString &name, bool fromLogin)
{
    switch (_vipType) {
    case 2:
    case 3: {
        // Types 2 and 3 need a registered user, and the fetched VIP status then decides the screen
        // in loadModel. An unregistered user is sent to sign-in with login kind 1 so that
        // loginSuccess resumes here. When called from loginSuccess, an unregistered user gets
        // nothing.
        UserModel *user = CommUtils::userModel();
        if (user && user->hadRegist()) {
            sendVIPStatusRequest();
        } else if (!fromLogin) {
            store()->setTypeTlogin(1);
            showModule(ModuleScreens::create(ModuleScreens::Screen::SignIn), PanType::LeftOnly);
            CommUtils::showMessageWithStr(QStringLiteral("要先登录才能申请会员！"));
        }
        break;
    }
    case 1: {
        // Type 1 shows the card screen directly, with no login check.
        showModule(ModuleScreens::create(ModuleScreens::Screen::VIPCard, name), PanType::LeftOnly);
        break;
    }
    case 0: {
        auto *alert = new AlertView(QStringLiteral("哎呀！"), QStringLiteral("你的网络好像有问题，请重试！"),
                                    {QStringLiteral("确定")});
        // The tag lets alertViewClickedButtonAtIndex tell this alert apart from the logout
        // confirmation.
        alert->setTag(kVipRetryAlertTag);
        alert->setCallback([guard = QPointer<ReruLeft_ViewController>(this)](AlertView *a, int index) {
            if (guard)
                guard->alertViewClickedButtonAtIndex(a, index);
        });
        alert->show();
        break;
    }
    // Any other type does nothing.
    default: break;
    }
}

void ReruLeft_ViewController::sendVIPTypeRequest()
{
    m_VIPTypeRequest.issue(this, NetURL::VantaGetVIPTypeVantaId(KVConfig::vantaIdText()),
                           &ReruLeft_ViewController::vipTypeRequestDiFinish,
                           &ReruLeft_ViewController::vipTypeRequestDidFail);
}

void ReruLeft_ViewController::vipTypeRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    const QJsonObject body = root.toObject();
    // Only status 1 takes the type. Any other status leaves 0, as a failed request does, so the
    // VIP entry offers a retry.
    if (CommUtils::intValue(body.value(QLatin1String("status"))) == 1)
        _vipType = CommUtils::intValue(body.value(QLatin1String("value")).toObject().value(QLatin1String("type")));
    else
        _vipType = 0;
}

void ReruLeft_ViewController::vipTypeRequestDidFail(HttpRequest *)
{
    _vipType = 0;
}

void ReruLeft_ViewController::sendVIPStatusRequest()
{
    UserModel *user = CommUtils::userModel();
    m_cardInfoRequest.issue(
        this, NetURL::VantaGetVIPStatusWithId(KVConfig::getVantaID(), user ? user->userId() : QString()),
        &ReruLeft_ViewController::statusRequestDiFinish, &ReruLeft_ViewController::statusRequestDidFail);
}

void ReruLeft_ViewController::statusRequestDiFinish(HttpRequest *request)
{
    const QJsonValue value = ResponseEnvelope::parse(*request).toObject().value(QLatin1String("value"));
    // The reply's value fields are copied onto the user model before loadModel reads them.
    VIPStatusFields::copy(value, CommUtils::userModel());
    loadModel();
}

void ReruLeft_ViewController::statusRequestDidFail(HttpRequest *)
{
    RequestFailure::report();
    // On failure, the user's VIP fields are reset and saved, and a VIP screen is still shown from
    // those reset fields.
    if (UserModel *user = CommUtils::userModel()) {
        user->initVIP();
        user->saveData();
    }
    loadModel();
}

void ReruLeft_ViewController::loadModel()
{
    UserModel *user = CommUtils::userModel();
    // Status 4 shows the application screen; any other status, or no user, shows the info screen.
    const bool applying = user && VIPStatusFields::status(*user) == 4;
    showModule(ModuleScreens::create(applying ? ModuleScreens::Screen::VIPApply : ModuleScreens::Screen::VIPInfo),
               PanType::LeftOnly);
}

// After a login ----------------------------------------------------------------

void ReruLeft_ViewController::loginSuccess()
{
    UserModel *user = CommUtils::userModel();
    if (user && user->hadRegist()) {
        setAccountTitle(QString::asprintf("%s(注销)", qUtf8Printable(user->userNick())));
        m_table->reloadData();
    }
    // Kind 0 comes from sign-in via the account entry or logout. It opens the start entry if the
    // store has one, and highlights row 0 of section 0 either way.
    if (store()->typeTlogin() == 0) {
        if (store()->startModel())
            gotoFirstMolde(*store()->startModel());
        resetCurrentIndexPath({0, 0});
        return;
    }
    if (store()->typeTlogin() == 1) {
        // For types 2 and 3, the VIP steps resume only if the login produced a registered user;
        // other types resume regardless.
        if (_vipType == 2 || _vipType == 3) {
            if (!(user && user->hadRegist()))
                return;
        }
        vipSteps(QString(), true);
        // The VIP entry is highlighted again once the steps have run after sign-in.
        const IndexPath vip = indexPathOfCode(QString::number(ModuleCode::Vip));
        if (vip.section >= 0)
            resetCurrentIndexPath(vip);
    }
}
