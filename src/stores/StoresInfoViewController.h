#pragma once

#include "app/BaseViewController.h"
#include "stores/CompanyModel.h"

#include <QList>
#include <QPointer>
#include <memory>

class HttpRequest;
class PullRefreshController;
class QLabel;
class QPushButton;
class ScrollTableView;
class StoreListModel;
class VantaMapViewController;

// The stores module: the enterprise's stores in the user's city, nearest
// first. The right-hand button (the city's name) opens the city pane; the
// map button covers the list with the store map; a row opens the detail.
class StoresInfoViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kEmptyText = "您当前所在城市尚无分支机构\n请选择其他城市";
    static constexpr const char *kNoStoreMessage = "暂无分店信息";
    static constexpr int kCityTitleChars = 4;
    static constexpr int kCityButtonWidth = 60;

    // An empty name takes the session's title for the module (Shop_Name).
    explicit StoresInfoViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~StoresInfoViewController() override;

    // The city as the right-hand button shows it: its first 4 characters.
    static QString cityButtonTitle(const QString &cityName);

    const QList<std::shared_ptr<CompanyModel>> &modelArray() const { return m_modelArray; }
    StoreListModel *model() const { return m_model; }
    ScrollTableView *storesTableView() const { return m_storesTableView; }
    PullRefreshController *pullController() const { return m_pull; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    QPushButton *mapButton() const { return m_mapButton; }
    VantaMapViewController *mapVC() const;
    HttpRequest *CompanyRequest() const;

    void sendeRequsetComapny();
    // Opens the detail of a store from the map (typeEntert 0).
    void selectShopWithModel(const std::shared_ptr<CompanyModel> &model);
    // The map's list button: the map goes, the list shows again.
    void removeSelf();
    void mapBtnPressed();
    // Opens the detail of a row (typeEntert 1).
    void openStore(int row);

    void viewDidLoad() override;
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void listArrived();
    void listFailed();
    void layoutScreen();

    StoreListModel *m_model = nullptr;
    QList<std::shared_ptr<CompanyModel>> m_modelArray;
    ScrollTableView *m_storesTableView = nullptr;
    PullRefreshController *m_pull = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QPushButton *m_mapButton = nullptr;
    QPointer<VantaMapViewController> m_mapVC;
    bool m_failed = false;
};
