#include "app/LumenarAppDelegate.h"

#include "service/AccountSession.h"
#include "service/UserModel.h"
#include "app/FirstMenuModel.h"
#include "app/KVConfig.h"
#include "app/LaunchTimeline.h"
#include "app/ModelManager.h"
#include "app/MenuType.h"
#include "app/ModuleScreens.h"
#include "app/NoModuleViewController.h"
#include "app/NavigationController.h"
#include "app/PhoneWindow.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RightViewController.h"
#include "app/RSwipeViewController.h"
#include "platform/AlertView.h"
#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "platform/LocationProvider.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationName.h"
#include "platform/Plist.h"
#include "platform/Reachability.h"
#include "service/HttpRequest.h"
#include "service/CurrentSession.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "util/MessageView.h"
#include "util/Notices.h"
#include "util/WaitingView.h"
#include "widgets/Appearance.h"

#include <QApplication>
#include <QDebug>
#include <QJsonObject>
#include <QTimer>

namespace {
QPointer<LumenarAppDelegate> g_delegate;

// The notice sits near the bottom of the 480-point screen.
constexpr int kNoticeWidth = 140;
constexpr int kNoticeY = 385;
constexpr int kNoticeHeight = 30;

// How long answers may wait for a first frame that does not come.
constexpr int kAnswerHoldLimitMs = 2000;
}

LumenarAppDelegate::LumenarAppDelegate(QObject *parent)
    : QObject(parent)
{
    g_delegate = this;
    // The layers below reach the session and the notice view only through
    // what is installed here.
    Notices::setSink([this](const QString &text) {
        if (m_messageView)
            m_messageView->showNotice(text);
    });
    CurrentSession::setRejectionHandler([this] { sessionRejected(); });
}

LumenarAppDelegate::~LumenarAppDelegate()
{
    if (AppContext::current() == this) {
        Notices::setSink({});
        CurrentSession::setRejectionHandler({});
    }
    if (m_userModel && CurrentSession::userModel() == m_userModel.get())
        CurrentSession::install(nullptr);
    m_telRequest.cancel();
    // The container goes first so that it lets go of the long-lived panes.
    delete m_window.data();
    delete m_leftController.data();
    delete m_rightController.data();
    delete m_cityRightVc.data();
    delete m_weatherRightVc.data();
}

LumenarAppDelegate *LumenarAppDelegate::instance()
{
    return g_delegate;
}

void LumenarAppDelegate::applyAppearance()
{
    Appearance::apply();
}

PhoneWindow *LumenarAppDelegate::window() const
{
    return m_window;
}
RSwipeViewController *LumenarAppDelegate::swipeViewController() const
{
    return m_swipeViewController;
}
ReruLeft_ViewController *LumenarAppDelegate::leftController() const
{
    return m_leftController;
}
ViewController *LumenarAppDelegate::rightController() const
{
    return m_rightController;
}
ViewController *LumenarAppDelegate::cityRightVc() const
{
    return m_cityRightVc;
}
ViewController *LumenarAppDelegate::weatherRightVc() const
{
    return m_weatherRightVc;
}
WaitingView *LumenarAppDelegate::waitView() const
{
    return m_waitView;
}
MessageView *LumenarAppDelegate::messageView() const
{
    return m_messageView;
}
void LumenarAppDelegate::setMessageView(MessageView *view)
{
    m_messageView = view;
}

void LumenarAppDelegate::setUserModel(std::unique_ptr<UserModel> model)
{
    if (m_userModel && CurrentSession::userModel() == m_userModel.get())
        CurrentSession::install(nullptr);
    m_userModel = std::move(model);
    if (m_userModel)
        CurrentSession::install(m_userModel.get());
}

void LumenarAppDelegate::setModelManager(std::unique_ptr<ModelManager> manager)
{
    m_modelManager = std::move(manager);
}

bool LumenarAppDelegate::didFinishLaunching()
{
    // The first frame comes before any answer is handled: on a fast network
    // the answers would otherwise be handled (lists parsed, rows built) before
    // the window is first drawn. Should the window never be drawn, they are let
    // through after a while all the same.
    HttpRequest::holdAnswers();
    LaunchTimeline::afterFirstFrame(this, [] { HttpRequest::releaseAnswers(); });
    QTimer::singleShot(kAnswerHoldLimitMs, this, &HttpRequest::releaseAnswers);
    initConfig();
    // Learn the network's state before a failed request asks for it.
    Reachability::refresh();
    LaunchTimeline::mark(QStringLiteral("config"));
    sendRequestData();
    m_window = new PhoneWindow;
    m_window->setWindowTitle(KVConfig::getVantaName());
    // Desktop platforms report no hidden state for a minimised window.
    connect(m_window, &PhoneWindow::minimizedChanged, this, [this](bool minimized) {
        applicationStateChanged(minimized ? Qt::ApplicationHidden : Qt::ApplicationActive);
    });
    AlertView::setHostWindow(m_window);
    startWiting();
    setUserModel(std::make_unique<UserModel>());
    LaunchTimeline::mark(QStringLiteral("session"));
    m_modelManager = std::make_unique<ModelManager>();
    LaunchTimeline::mark(QStringLiteral("store"));
    StartFistViewController();
    LaunchTimeline::mark(QStringLiteral("first module built"));
    // Out of sight, so after the first frame, in their launch order: the
    // menu, the category pane (laid out means loaded: its categories are asked for
    // whether or not the first module shows them, and before the weekly cache
    // cleaning so that they revalidate), the cleaning, the stale temporaries
    // of the session and settings files, the automatic login, the city pane's
    // list (the weather pane reads only its own files and is laid out when it
    // first shows), the analytics agent, the first position fix.
    LaunchTimeline::afterFirstFrame(this, [this] {
        makeMenu();
        if (m_rightController)
            m_rightController->loadViewIfNeeded();
        cleanCache();
        // Saves cut short by a kill leave their temporary copies behind.
        Plist::removeStaleTemporaries(UserModel::sessionFilePath());
        Plist::removeStaleTemporaries(Defaults::filePath());
        autoLogin();
        if (m_cityRightVc)
            m_cityRightVc->loadViewIfNeeded();
        umengTrack();
        LocationProvider::instance().start();
        Analytics::setDelegate(this);
        Analytics::appLaunched();
        m_launchComplete = true;
    });
    return true;
}

void LumenarAppDelegate::initConfig()
{
    KVConfig::registerConfigFile(m_configPath.isEmpty() ? AppPaths::resourcePath(QStringLiteral("config.plist"))
                                                        : m_configPath);
}

void LumenarAppDelegate::umengTrack()
{
    Analytics::setLogEnabled(true);
    Analytics::startWithAppkey(KVConfig::getUmengKey(), 1, KVConfig::getUmengChannel());
}

void LumenarAppDelegate::sendRequestData()
{
    m_telRequest.issue(this, NetURL::VantaGetTelPromotionWithId(KVConfig::vantaIdText()),
                       &LumenarAppDelegate::RequestDiFinish, &LumenarAppDelegate::RequestDidFail);
}

void LumenarAppDelegate::RequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    if (!m_modelManager)
        return;
    if (CommUtils::hasEntries(root) && root.isObject() && !root.toObject().value(QLatin1String("value")).isNull()) {
        const QJsonObject body = root.toObject();
        if (!body.contains(QLatin1String("value")))
            m_modelManager->setCompanyDic(std::nullopt);
        else
            m_modelManager->setCompanyDic(body.value(QLatin1String("value")).toObject());
    } else {
        m_modelManager->setCompanyDic(QJsonObject());
    }
}

void LumenarAppDelegate::RequestDidFail(HttpRequest *)
{
    if (m_modelManager)
        m_modelManager->setCompanyDic(QJsonObject());
}

void LumenarAppDelegate::startWiting()
{
    m_waitView = new WaitingView(WaitingView::defaultFrame(), m_window);
    m_waitView->raise();
    m_window->show();
    m_window->activateWindow();
}

void LumenarAppDelegate::stopWiting()
{
    if (m_waitView) {
        m_waitView->stop();
        m_waitView->hide();
        delete m_waitView.data();
    }
    const int width = m_window ? m_window->width() : PhoneWindow::kWidth;
    m_messageView = new MessageView(QRect((width - kNoticeWidth) / 2, kNoticeY, kNoticeWidth, kNoticeHeight), m_window);
    m_messageView->hide();
}

void LumenarAppDelegate::StartFistViewController()
{
    m_rightController = ModuleScreens::createPane(ModuleScreens::Pane::Categories);
    if (m_rightController)
        m_rightController->setGeometry(paneFrame());
    m_cityRightVc = ModuleScreens::createPane(ModuleScreens::Pane::Cities);
    if (m_cityRightVc)
        m_cityRightVc->setGeometry(paneFrame());
    m_weatherRightVc = ModuleScreens::createPane(ModuleScreens::Pane::Weather);
    if (m_weatherRightVc)
        m_weatherRightVc->setGeometry(paneFrame());

    const std::optional<FirstMenuModel> entry = m_modelManager->startModel();
    m_launchContainer = new RSwipeViewController;
    m_window->setRootViewController(m_launchContainer);

    if (entry) {
        switch (MenuType(entry->type())) {
        case MenuType::Category: StartFistWithArticlListWithModel(*entry); break;
        case MenuType::Article: StartFistArticlWithModel(*entry); break;
        case MenuType::Module: StartFistWithCode(entry->code()); break;
        default: break;
        }
    }
    if (!m_swipeViewController) {
        // The first entry opens nothing: rather than a blank window, a bare
        // frame whose menu button leads to the menu, no row highlighted.
        m_firstEntryOpened = false;
        startModule([] { return new NoModuleViewController(KVConfig::getVantaName()); }, PanType::LeftOnly,
                    ModuleScreens::Pane::None);
    }
    stopWiting();
}

void LumenarAppDelegate::makeMenu()
{
    // Made inside the container: a styled widget moved to a new parent is
    // styled all over again.
    m_leftController = new ReruLeft_ViewController(m_swipeViewController);
    m_leftController->hide();
    m_leftController->resetCurrentIndexPath(ReruLeft_ViewController::IndexPath{0, 0});
    if (!m_firstEntryOpened)
        m_leftController->clearHighlight();
    m_leftController->setGeometry(paneFrame());
    if (m_swipeViewController)
        m_swipeViewController->setLeftViewController(m_leftController);
}

QRect LumenarAppDelegate::paneFrame()
{
    return QRect(0, 0, PhoneWindow::kWidth, PhoneWindow::kHeight - PhoneWindow::kStatusHeight);
}

void LumenarAppDelegate::StartFistWithCode(const QString &code)
{
    startRoute(code.toInt());
}

void LumenarAppDelegate::StartFistWithArticlListWithModel(const FirstMenuModel &entry)
{
    startModule(
        [&entry] {
            return ModuleScreens::createCategoryList(KVConfig::vantaIdText(), entry.category_id(), entry.name(), 0);
        },
        PanType::Both, ModuleScreens::Pane::Categories);
}

void LumenarAppDelegate::StartFistArticlWithModel(const FirstMenuModel &entry)
{
    startModule([&entry] { return ModuleScreens::createArticle(entry.article_id(), entry.name()); }, PanType::LeftOnly,
                ModuleScreens::Pane::None);
}

bool LumenarAppDelegate::startRoute(int code)
{
    const ModuleScreens::Route *route = ModuleScreens::route(code);
    if (!route || !route->launchPane)
        return false;
    // At start-up the screen takes its title from the session's module titles.
    return startModule([code] { return ModuleScreens::create(code, QString()); }, route->panType, *route->launchPane,
                       route->typeRigt);
}

bool LumenarAppDelegate::startModule(const std::function<ViewController *()> &makeScreen, PanType panType,
                                     ModuleScreens::Pane pane, int typeRigt)
{
    ViewController *screen = makeScreen();
    if (!screen)
        return false;
    auto *navigation = new NavigationController(screen);
    navigation->setNavigationBarHidden(true);
    RSwipeViewController *container = m_launchContainer ? m_launchContainer.data() : new RSwipeViewController;
    m_launchContainer = nullptr;
    container->setPanType(panType);
    container->setDelegate(this);
    if (pane != ModuleScreens::Pane::None) {
        RightViewController::giveTypeRigt(this->pane(pane), typeRigt);
        container->setRightViewController(this->pane(pane));
    }
    container->setLeftViewController(m_leftController);
    m_swipeViewController = container;
    m_window->setRootViewController(container);
    container->setRootViewController(navigation, 1, true);
    return true;
}

ViewController *LumenarAppDelegate::pane(ModuleScreens::Pane pane) const
{
    switch (pane) {
    case ModuleScreens::Pane::Categories: return m_rightController;
    case ModuleScreens::Pane::Cities: return m_cityRightVc;
    case ModuleScreens::Pane::Weather: return m_weatherRightVc;
    case ModuleScreens::Pane::None: break;
    }
    return nullptr;
}

QString LumenarAppDelegate::currentUserId() const
{
    return m_userModel ? m_userModel->userId() : QString();
}

QString LumenarAppDelegate::sessionToken() const
{
    return m_userModel && m_userModel->hadRegist() ? m_userModel->kvuser() : QString();
}

void LumenarAppDelegate::sessionRejected()
{
    // Before the menu exists there is no account entry to retitle.
    if (m_leftController)
        m_leftController->logout();
    else
        AccountSession::logOut();
}

void LumenarAppDelegate::autoLogin()
{
    if (!m_userModel)
        return;
    if (!m_userModel->kvuser().isEmpty())
        m_userModel->initVIP();
    else
        m_userModel->initData();
    m_userModel->saveData();
}

void LumenarAppDelegate::cleanCache()
{
    cleanCache(QDateTime::currentDateTime());
}

void LumenarAppDelegate::cleanCache(const QDateTime &now)
{
    if (!m_userModel)
        return;
    const QDateTime last = m_userModel->lastUpDateTime();
    // Seconds from now to the last cleaning (negative in the past), truncated.
    const qint64 distance = last.isValid() ? qint64(double(now.msecsTo(last)) / 1000.0) : 0;
    // A last cleaning further ahead than a week cannot be true (a clock set
    // wrong, a damaged file): clean once and start counting from now, rather
    // than never cleaning again.
    if (distance < -kCacheCleanSeconds || distance > kCacheCleanSeconds) {
        CommUtils::cleanWebCache();
        m_userModel->setLastUpDateTime(now);
        m_userModel->saveData();
    }
}

void LumenarAppDelegate::applicationWillResignActive()
{
    Analytics::appTerminated();
}
void LumenarAppDelegate::applicationWillTerminate()
{
    Analytics::appTerminated();
}

void LumenarAppDelegate::applicationWillEnterForeground()
{
    Analytics::setDelegate(this);
    Analytics::appLaunched();
}

void LumenarAppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    // On a desktop the app turns inactive whenever another window takes the
    // focus; only hiding the app (or minimising its window) leaves it.
    if (state == Qt::ApplicationInactive)
        return;
    if (state == Qt::ApplicationActive) {
        if (m_resigned) {
            m_resigned = false;
            applicationWillEnterForeground();
        }
        return;
    }
    if (!m_resigned) {
        m_resigned = true;
        applicationWillResignActive();
    }
}

void LumenarAppDelegate::swipeController(RSwipeViewController *, QWidget *willShowViewController)
{
    if (!willShowViewController)
        return;
    if (willShowViewController == m_rightController)
        NotificationCenter::instance().post(NotificationName::RefshRightView);
    else if (willShowViewController == m_cityRightVc)
        NotificationCenter::instance().post(NotificationName::RefshCityRightView);
}
