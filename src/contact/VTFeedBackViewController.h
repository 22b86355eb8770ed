#pragma once

#include "app/ViewController.h"
#include "platform/ActionSheet.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class QTextEdit;

// The feedback form: the text, an optional age bracket and sex, and the
// submit button that hands the feedback to the analytics agent. The age and
// the sex are chosen in action sheets rising over the form.
class VTFeedBackViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr const char *kHeader = "欢迎您提宝贵的意见和建议，您留下的每个字都用来改善我们的服务";
    static constexpr const char *kHint = "请输入您的反馈意见（字数500字以内）";
    static constexpr const char *kAgeTitle = "  年龄";
    static constexpr const char *kSexTitle = "  性别";
    static constexpr const char *kSubmitTitle = "提交反馈意见";
    static constexpr const char *kCancelTitle = "取消";
    static constexpr const char *kEmptyMessage = "请输入要反馈的内容";
    static constexpr const char *kSubmittedMessage = "提交成功！";
    static constexpr PanType kPanTypeEditing = PanType::None;
    static constexpr PanType kPanTypeIdle = PanType::LeftOnly;

    static QStringList ageBrackets();
    static QStringList sexes();

    explicit VTFeedBackViewController(QWidget *parent = nullptr);
    ~VTFeedBackViewController() override;

    QTextEdit *textView() const { return _textView; }
    QPushButton *ageButton() const { return m_ageButton; }
    QPushButton *sexButton() const { return m_sexButton; }
    QPushButton *submitButton() const { return m_submitButton; }
    // The open choice sheets; null while closed.
    ActionSheet *ageSheet() const { return m_ageSheet; }
    ActionSheet *sexSheet() const { return m_sexSheet; }
    QLabel *headerLabel() const { return m_headerLabel; }
    // 0: not chosen, else 1 + the bracket's index.
    int age() const { return m_age; }
    // 0: not chosen, 1 male, 2 female.
    int sex() const { return m_sex; }
    bool isEditing() const { return m_editing; }

    // What is handed to the analytics agent for the current form.
    QJsonObject feedbackDictionary() const;

    // Opens the sheet of the button's choices, or closes it when open.
    void ageButtonPressed();
    void sexButtonPressed();
    void chooseAge(int index);
    void chooseSex(int index);
    // Starts editing the text (as a tap on it does).
    void beginEditing();
    // Ends editing: the text loses focus and the container's pan type is 1.
    void endEditing();
    void submitPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void textDidBeginEditing();
    void textDidEndEditing();
    void toggleSheet(QPointer<ActionSheet> &sheet, const QStringList &choices,
                     void (VTFeedBackViewController::*choose)(int));

    QLabel *m_headerLabel = nullptr;
    QTextEdit *_textView = nullptr;
    QPushButton *m_ageButton = nullptr;
    QPushButton *m_sexButton = nullptr;
    QPushButton *m_submitButton = nullptr;
    QPointer<ActionSheet> m_ageSheet;
    QPointer<ActionSheet> m_sexSheet;
    int m_age = 0;
    int m_sex = 0;
    bool m_editing = false;
};
