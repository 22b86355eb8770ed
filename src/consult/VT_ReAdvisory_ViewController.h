#pragma once

#include "consult/ConsultListViewController.h"
#include "consult/QuestionDetail.h"

#include <QList>

class HttpRequest;
class QLabel;

// The consultation module: the questions put to the enterprise, ten a page in
// the service's order, and the input bar in which anybody, logged in or not,
// asks a new one. Choosing a question opens its thread.
class VT_ReAdvisory_ViewController : public ConsultListViewController
{
    Q_OBJECT
public:
    static constexpr const char *kPlaceholder = "请输入要咨询的问题...";
    static constexpr const char *kEmptyInputMessage = "请输入要提问的内容";
    static constexpr const char *kNetworkFailedMessage = "网络数据请求失败！";

    // An empty name takes the session's title for the module (Answer_Name).
    // The first page is asked for at once.
    explicit VT_ReAdvisory_ViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~VT_ReAdvisory_ViewController() override;

    // modelArray: the questions shown, in server order.
    const QList<QuestionDetail> &modelArray() const { return m_modelArray; }
    int count() const { return int(m_modelArray.size()); }
    const QuestionDetail *modelAt(int row) const;
    bool isFisetEdit() const { return m_isFisetEdit; }
    QWidget *emptyView() const { return m_emptyView; }

    // Asks for the page at _currentPage (the one request slot is reused).
    void sendRequest();
    // Sends the typed question, signed, with or without the logged-in user.
    void sendTWRequest();
    // Opens the thread of a row (pushed on the screen's stack).
    void openQuestion(int row);

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

public Q_SLOTS:
    void RequestDiFinish(HttpRequest *request);
    void RequestDidFail(HttpRequest *request);
    void TWRequestDiFinish(HttpRequest *request);
    void TWRequestDidFail(HttpRequest *request);
    void ok_button_Pressed();
    void btnIsPressend() override;

protected:
    void keyboardWillShow() override;
    void keyboardWillHide() override;
    void pullStarted(int pullType) override;
    void rowChosen(int row, const QPoint &contentPoint) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateEmptyView();
    void showInputPlaceholder();

    QList<QuestionDetail> m_modelArray;
    QWidget *m_emptyView = nullptr;
    bool m_isFisetEdit = true;
    bool m_answered = false; // a page (or a failure) has come back
};
