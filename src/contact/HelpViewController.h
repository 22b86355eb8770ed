#pragma once

#include "app/BaseViewController.h"
#include "contact/helpModel.h"
#include "service/RequestSlot.h"

#include <QList>

class ExpandableTableView;

// The appointment tips as folding entries: a heading per tip and its body
// below while open. Opened from the booking forms with the chosen item's
// identifier, whose tip starts open:
//
//     auto *help = new HelpViewController(advisId);
//     navigationController()->pushViewController(help, true);
//
// The back button leaves the screen.
class HelpViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "帮助";
    static constexpr int kHeadingHeight = 45;
    static constexpr int kBodyFontPx = 16;
    static constexpr int kBodyTextWidth = 300;
    static constexpr int kBodyPadding = 20;

    // The tips load at once.
    explicit HelpViewController(const QString &type = QString(), QWidget *parent = nullptr);
    ~HelpViewController() override;

    // The appointment item identifier; set before the tips arrive.
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    const QList<helpModel> &modelArray() const { return m_modelArray; }
    HttpRequest *selfRequest() const { return m_selfRequest.get(); }
    ExpandableTableView *tableView() const { return m_tableView; }

    // The body row's height: the text at 16 points 300 wide plus 20; 0 while
    // the tip is closed or has no body.
    static int bodyHeight(const helpModel &tip);

    // Asks for the tips (a running request is cancelled first).
    void sendRequest();
    void selfRequestDiFinish(HttpRequest *request);
    void selfRequestDidFail(HttpRequest *request);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadList();

    QString m_type;
    QList<helpModel> m_modelArray;
    RequestSlot m_selfRequest;
    ExpandableTableView *m_tableView = nullptr;
};
