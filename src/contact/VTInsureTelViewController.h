#pragma once

#include "app/BaseViewController.h"

#include <QJsonArray>

class ActivityIndicatorView;
class ActionSheet;
class HttpRequest;
class InsureTelListModel;
class ScrollTableView;

// The insurance companies' service numbers: one row per company with its
// number; tapping a row offers the call in an action sheet.
class VTInsureTelViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 55;
    static constexpr const char *kSheetTitle = "电话联系！";
    static constexpr const char *kCancelTitle = "取消";

    // An empty name takes the session's title for the module
    // (Insurance_Name). The list loads at once.
    explicit VTInsureTelViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~VTInsureTelViewController() override;

    QJsonArray telMuArray() const;
    InsureTelListModel *model() const { return m_model; }
    HttpRequest *vtInsureRequest() const;
    ScrollTableView *vtTelTableView() const { return m_vtTelTableView; }
    ActivityIndicatorView *waitAIView() const { return m_waitAIView; }

    void sendRequest();
    // A row tapped: on a phone, the sheet offering the number.
    void selectRow(int row);

public Q_SLOTS:
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    InsureTelListModel *m_model = nullptr;
    ScrollTableView *m_vtTelTableView = nullptr;
    ActivityIndicatorView *m_waitAIView = nullptr;
};
