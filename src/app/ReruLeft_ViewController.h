#pragma once

#include "app/LeftViewController.h"
#include "app/ModuleScreens.h"
#include "service/RequestSlot.h"

#include <QString>

class AlertView;
class ChildrenModel;
class ExpandableTableView;
class FirstMenuModel;
class HttpRequest;
class ModelManager;
class ViewController;

// The main menu: the enterprise's name on top, the menu file's entries below
// as sections whose group entries open to show their children. Choosing an
// entry makes its module the container's centre. It also carries the account
// entry (login, or the nickname with a logout mark) and the VIP entry.
class ReruLeft_ViewController : public LeftViewController
{
    Q_OBJECT
public:
    static constexpr int kMenuWidth = 220;
    static constexpr int kVipRetryAlertTag = 91901;

    struct IndexPath
    {
        int section = 0;
        int row = 0;
        bool operator==(const IndexPath &) const = default;
    };

    explicit ReruLeft_ViewController(QWidget *parent = nullptr);
    ~ReruLeft_ViewController() override;

    void viewDidLoad() override;
    void initVantaColumnData();
    void resetCurrentIndexPath(const IndexPath &indexPath);
    // No row highlighted (the first entry opened nothing).
    void clearHighlight();
    IndexPath currentIndexPath() const { return m_currentIndexPath; }
    ExpandableTableView *categoryTableView() const { return m_table; }
    int vipType() const { return _vipType; }
    HttpRequest *vipTypeRequest() const { return m_VIPTypeRequest.get(); }
    void setVipType(int type) { _vipType = type; }

    // tableView:didSelectRowAtIndexPath:
    void didSelectRow(int section, int row);

    void gotoMapViewWuthName(const QString &name);
    void gotoVipWithName(const QString &name);
    void gotoLoginWithName(const QString &name);
    void gotoViewControllerWithModel(const ChildrenModel &entry);
    void gotoFirstMolde(const FirstMenuModel &entry);

    void sendVIPTypeRequest();
    void sendVIPStatusRequest();
    void loadModel();
    void alertViewClickedButtonAtIndex(AlertView *alert, int buttonIndex);
    // The logout the confirmation leads to: the session forgets the user, the
    // account entry takes the login title again and the sign-in screen
    // becomes the centre, its entry highlighted.
    void logout();

    // The position of the first entry with this code (a first-level entry, or
    // a child: row = child index + 1); invalid section -1 when there is none.
    IndexPath indexPathOfCode(const QString &code) const;

public Q_SLOTS:
    void vipTypeRequestDiFinish(HttpRequest *request);
    void vipTypeRequestDidFail(HttpRequest *request);
    void statusRequestDiFinish(HttpRequest *request);
    void statusRequestDidFail(HttpRequest *request);
    void loginSuccess();

private:
    // Every account entry gets this title.
    void setAccountTitle(const QString &title);
    // The dispatch of the menu: each is true when the choice did something,
    // false when it opened nothing (no row, no screen) and the centre stays.
    // Group codes open child `row - 1` of `group` when it is given.
    bool dispatchCode(int code, const QString &name, const FirstMenuModel *group, int row);
    bool showRoute(int code, const QString &name);
    bool openArticle(const QString &articleId, const QString &name);
    bool openCategory(const QString &categoryId, const QString &name);
    bool openChild(const ChildrenModel &entry);
    // Replaces the container's centre with a new stack holding `screen`
    // (nothing when there is no screen) and sets the pan type.
    bool showModule(ViewController *screen, PanType panType, int slideMode = 1);
    // Sized to the pane frame, given the row's typeRigt (-1: none) and set
    // as the container's right pane.
    void setRightPane(ModuleScreens::Pane pane, int typeRigt = -1);
    void showSignIn();
    void vipSteps(const QString &name, bool fromLogin);
    ModelManager *store() const;

    ExpandableTableView *m_table = nullptr;
    int _vipType = 0;
    IndexPath m_currentIndexPath;
    RequestSlot m_VIPTypeRequest;
    RequestSlot m_cardInfoRequest;
};
