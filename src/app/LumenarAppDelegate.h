#pragma once

#include "app/ModuleScreens.h"
#include "app/RSwipeViewControllerDelegate.h"
#include "service/RequestSlot.h"
#include "util/AppContext.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>

class FirstMenuModel;
class HttpRequest;
class MessageView;
class ModelManager;
class PhoneWindow;
class ReruLeft_ViewController;
class RSwipeViewController;
class UserModel;
class ViewController;
class WaitingView;

// The application delegate: runs the launch sequence, owns the window, the
// session, the shared store and the long-lived panes, and turns "a side pane
// is about to show" into refresh notifications.
class LumenarAppDelegate : public QObject, public RSwipeViewControllerDelegate, public AppContext
{
    Q_OBJECT
public:
    static constexpr qint64 kCacheCleanSeconds = 604799; // cleaned when last cleaning is further back

    explicit LumenarAppDelegate(QObject *parent = nullptr);
    ~LumenarAppDelegate() override;

    // The running delegate (the most recently constructed one still alive).
    static LumenarAppDelegate *instance();
    // Application font and style sheet (once per process, before any widget).
    static void applyAppearance();

    // The launch sequence. Always true.
    bool didFinishLaunching();
    // True once the launch's work after the first frame has run too.
    bool isLaunchComplete() const { return m_launchComplete; }

    // Launch steps, in order.
    void initConfig();
    void umengTrack();
    void sendRequestData();
    void startWiting();
    void stopWiting();
    void StartFistViewController();
    void StartFistWithCode(const QString &code);
    void StartFistWithArticlListWithModel(const FirstMenuModel &entry);
    void StartFistArticlWithModel(const FirstMenuModel &entry);
    void autoLogin();
    void cleanCache();
    void cleanCache(const QDateTime &now);

    // Application life events.
    void applicationWillResignActive();
    void applicationWillTerminate();
    void applicationWillEnterForeground();
    // The platform's word on the app's state: hiding or suspending the app
    // (or minimising its window) resigns, once; becoming active after that
    // enters the foreground. Losing the focus (inactive) is neither.
    void applicationStateChanged(Qt::ApplicationState state);

    void swipeController(RSwipeViewController *swipeController, QWidget *willShowViewController) override;

    void setConfigPath(const QString &path) { m_configPath = path; }

    PhoneWindow *window() const;
    RSwipeViewController *swipeViewController() const;
    LumenarAppDelegate *appDelegate() override { return this; }
    UserModel *userModel() const { return m_userModel.get(); }
    QString currentUserId() const;
    QString sessionToken() const;
    // The menu's logout, without its confirmation. Installed as what the
    // session does when the platform refuses its token.
    void sessionRejected();
    // Also installs the session for the layers below (CurrentSession).
    void setUserModel(std::unique_ptr<UserModel> model);
    ModelManager *modelManager() const { return m_modelManager.get(); }
    void setModelManager(std::unique_ptr<ModelManager> manager);
    ReruLeft_ViewController *leftController() const;
    // The category pane.
    ViewController *rightController() const;
    ViewController *cityRightVc() const;
    ViewController *weatherRightVc() const;
    HttpRequest *telRequest() const { return m_telRequest.get(); }
    WaitingView *waitView() const;
    // Where notices go (installed as the Notices sink while the delegate lives).
    MessageView *messageView() const;
    void setMessageView(MessageView *view);

    // Builds a module in a new container that becomes the window's root; the
    // right pane gets `typeRigt` (-1: nothing). False when there is no screen.
    bool startModule(const std::function<ViewController *()> &makeScreen, PanType panType, ModuleScreens::Pane pane,
                     int typeRigt = -1);
    ViewController *pane(ModuleScreens::Pane pane) const;
    // Where every side pane lies: the window below the status strip.
    static QRect paneFrame();

public Q_SLOTS:
    void RequestDiFinish(HttpRequest *request);
    void RequestDidFail(HttpRequest *request);

private:
    // The menu, made once the first frame is out (it is out of sight until
    // swiped open), its first entry highlighted unless that opened nothing.
    void makeMenu();
    // The start-up row of the route table, when the code has one.
    bool startRoute(int code);

    QString m_configPath;
    std::unique_ptr<UserModel> m_userModel;
    std::unique_ptr<ModelManager> m_modelManager;
    QPointer<PhoneWindow> m_window;
    QPointer<RSwipeViewController> m_swipeViewController;
    // Made before the first module, which then takes it.
    QPointer<RSwipeViewController> m_launchContainer;
    QPointer<ReruLeft_ViewController> m_leftController;
    bool m_firstEntryOpened = true;
    QPointer<ViewController> m_rightController;
    bool m_launchComplete = false;
    QPointer<ViewController> m_cityRightVc;
    QPointer<ViewController> m_weatherRightVc;
    RequestSlot m_telRequest;
    QPointer<WaitingView> m_waitView;
    QPointer<MessageView> m_messageView;
    bool m_resigned = false;
};
