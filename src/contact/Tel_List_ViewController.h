#pragma once

#include "app/BaseViewController.h"
#include "contact/HeadViewDelegate.h"
#include "contact/TelCompanyModel.h"

#include <QList>

class HeadView;
class HttpRequest;
class PullRefreshController;
class QLabel;
class ScrollTableView;
class TelListModel;

// The telephone directory: the stores of the user's city, each a foldable
// section of its numbers (one store open at a time, the first one after each
// load); tapping a number calls it. The right button shows the city and opens
// the city pane; a city chosen there ("refshTelTabel") reloads the list.
class Tel_List_ViewController : public BaseViewController, public HeadViewDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kEmptyText = "您当前所在城市尚无分支机构\n请选择其他城市";
    static constexpr int kCityButtonChars = 4;
    static constexpr int kCityButtonWidth = 70;

    // An empty name takes the session's title for the module (Tel_Ad_Name).
    // The list loads at once for the user's city.
    explicit Tel_List_ViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~Tel_List_ViewController() override;

    // modelArray: the stores in the order sent.
    QList<TelCompanyModel> modelArray() const;
    const QList<HeadView *> &headViewArray() const { return m_headViewArray; }
    int current() const { return _current; }
    TelListModel *model() const { return m_model; }
    HttpRequest *vtCompanyRequest() const;
    ScrollTableView *tableView() const { return m_tableView; }
    PullRefreshController *pullController() const { return m_pull; }
    QLabel *emptyLabel() const { return m_emptyLabel; }

    // The list's rows: per store its header, then its numbers while open.
    int numberOfRows() const;
    // Store and number of a row; number -1 for a header row.
    QPair<int, int> rowPosition(int row) const;
    // The number rows the store shows now.
    int numberOfRowsInSection(int section) const;
    // "label：number" of a store's number.
    static QString numberText(const Base_0ne_Model &number);

    // Sends the store-list request for the user's current city.
    void sendRequest();
    // Taps row of the list (a header folds, a number calls).
    void selectRow(int row);
    // The user's city changed in the city pane.
    void refshRightBtn();

    void selectedWith(HeadView *headView) override;

public Q_SLOTS:
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildHeads();
    void showCityName();
    void listArrived();
    void loadEnded();

    TelListModel *m_model = nullptr;
    QList<HeadView *> m_headViewArray;
    int _current = 0;
    ScrollTableView *m_tableView = nullptr;
    PullRefreshController *m_pull = nullptr;
    QLabel *m_emptyLabel = nullptr;
    // Holds the headers no row shows at the moment.
    QWidget *m_headKeeper = nullptr;
    bool m_pulling = false;
};
