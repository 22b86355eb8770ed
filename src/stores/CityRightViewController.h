#pragma once

#include "app/RightViewController.h"
#include "service/RequestSlot.h"
#include "stores/CityShopModel.h"

#include <QList>
#include <memory>

class HttpRequest;
class ScrollTableView;

// The right pane of the stores module and the telephone directory: "全部"
// and every city with stores. Choosing a city makes it the user's city and
// reloads the store list, or tells the telephone directory ("refshTelTabel").
class CityRightViewController : public RightViewController
{
    Q_OBJECT
public:
    static constexpr const char *kHeader = "选择城市";

    explicit CityRightViewController(QWidget *parent = nullptr);
    ~CityRightViewController() override;

    const QList<std::shared_ptr<CityShopModel>> &modelArray() const { return m_modelArray; }
    ScrollTableView *tableView() const { return m_tableView; }
    HttpRequest *cityRequest() const { return m_cityRequest.get(); }

    void viewDidLoad() override;
    void sendRequest();
    void didSelectRow(int row);

    // "全部" followed by the cities of a city list's "value" that have stores.
    static QList<std::shared_ptr<CityShopModel>> cityList(const QJsonValue &value);

public Q_SLOTS:
    void cityRequestDiFinish(HttpRequest *request);
    void cityRequestDidFail(HttpRequest *request);

private:
    ScrollTableView *m_tableView = nullptr;
    QList<std::shared_ptr<CityShopModel>> m_modelArray;
    RequestSlot m_cityRequest;
};
