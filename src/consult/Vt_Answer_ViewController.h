#pragma once

#include "consult/AnswerDetail.h"
#include "consult/ConsultListViewController.h"
#include "consult/QuestionInfoModel.h"

#include <QList>
#include <memory>

class AnswerThreadModel;
class HttpRequest;
class QLabel;

// A question's discussion thread ("讨论区"): the question, its answers ten a
// page, and the input bar in which anybody, logged in or not, replies. A
// reply that is not sent is discarded when the keyboard goes down.
class Vt_Answer_ViewController : public ConsultListViewController
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "讨论区";
    static constexpr const char *kEmptyInputMessage = "请输入要提问的内容";

    // initWithId: stores the question identifier and asks for the thread at once.
    explicit Vt_Answer_ViewController(const QString &questionId, QWidget *parent = nullptr);
    ~Vt_Answer_ViewController() override;

    QString questionId() const { return m_questionId; }
    // The question with its first page of answers; null until a thread came
    // (or when the service sent none).
    const QuestionInfoModel *modela() const;
    // The answers shown, in server order.
    QList<AnswerDetail> modelArray() const;
    int count() const;
    const AnswerDetail *answerAt(int index) const;
    AnswerThreadModel *model() const { return m_model; }
    // Under the empty question row while no thread came because its load
    // failed: what went wrong (loadFailureText).
    QLabel *failureLabel() const { return m_failureLabel; }

    // The whole thread (question and first page).
    void sendRequest();
    // The page of answers after the last one shown.
    void sendMoreRequest();
    // The typed reply, signed, with or without the logged-in user.
    void sendAnswerRequest();
    // "写回复": focuses the input.
    void answerBtnPressed();

public Q_SLOTS:
    void AnswerRequestDiFinish(HttpRequest *request);
    void AnswerRequestDidFail(HttpRequest *request);
    void ok_button_Pressed();
    void btnIsPressend() override;
    void backBtnPressed() override;

protected:
    void keyboardWillHide() override;
    void listLoadEnded() override;
    void rowChosen(int row, const QPoint &contentPoint) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowCount() const;
    void updateFailureLabel();

    QString m_questionId;
    AnswerThreadModel *m_model = nullptr;
    QLabel *m_failureLabel = nullptr;
};
