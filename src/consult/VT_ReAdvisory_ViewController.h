#pragma once

#include "consult/ConsultListViewController.h"
#include "consult/QuestionDetail.h"

#include <QList>

class HttpRequest;
class QLabel;
class QuestionListModel;

// The consultation module: the questions put to the enterprise, ten a page in
// the service's order, and the input bar in which anybody, logged in or not,
// asks a new one. Choosing a question opens its thread.
class VT_ReAdvisory_ViewController : public ConsultListViewController
{
    Q_OBJECT
public:
    static constexpr const char *kPlaceholder = "请输入要咨询的问题...";
    static constexpr const char *kEmptyInputMessage = "请输入要提问的内容";

    // An empty name takes the session's title for the module (Answer_Name).
    // The first page is asked for at once.
    explicit VT_ReAdvisory_ViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~VT_ReAdvisory_ViewController() override;

    // modelArray: the questions shown, in server order.
    QList<QuestionDetail> modelArray() const;
    int count() const;
    const QuestionDetail *modelAt(int row) const;
    QuestionListModel *model() const { return m_model; }
    bool isFisetEdit() const { return m_isFisetEdit; }
    QWidget *emptyView() const { return m_emptyView; }
    // The failure line the placeholder shows instead of the invitation once
    // a load failed with no questions to show (loadFailureText).
    QLabel *failureLabel() const { return m_failureLabel; }

    // Asks for the first page (the one request slot is reused).
    void sendRequest();
    // Sends the typed question, signed, with or without the logged-in user.
    void sendTWRequest();
    // Opens the thread of a row (pushed on the screen's stack).
    void openQuestion(int row);

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

public Q_SLOTS:
    void TWRequestDiFinish(HttpRequest *request);
    void TWRequestDidFail(HttpRequest *request);
    void ok_button_Pressed();
    void btnIsPressend() override;

protected:
    void keyboardWillShow() override;
    void keyboardWillHide() override;
    void listLoadEnded() override;
    void rowChosen(int row, const QPoint &contentPoint) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateEmptyView();
    void showInputPlaceholder();

    QuestionListModel *m_model = nullptr;
    QWidget *m_emptyView = nullptr;
    QList<QLabel *> m_invitation;
    QLabel *m_failureLabel = nullptr;
    bool m_isFisetEdit = true;
};
