#pragma once

#include <QWidget>

class ConsultTextView;
class QuestionInfoModel;
class QFrame;
class QLabel;
class QPushButton;

// The first row of a thread: the question with the asker's name, the editor
// badge, where and when it was asked, and the "写回复" button. Its height is
// the question's height (280 points wide) + 64.
class AnswerQuestionCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInset = 10;
    static constexpr int kTextLeft = 20;
    static constexpr int kTextWidth = 280;
    static constexpr int kNameTop = 8;
    static constexpr int kNameHeight = 20;
    static constexpr int kTextTop = 34;
    static constexpr int kFooterGap = 6;
    static constexpr int kFooterHeight = 16;
    static constexpr int kRowExtra = 64;
    static constexpr int kBadgeGap = 4;
    static constexpr int kButtonWidth = 64;
    static constexpr int kButtonHeight = 24;
    static constexpr int kButtonTop = 6;
    static constexpr int kTextFontPx = 14;
    static constexpr int kButtonFontPx = 13;
    static constexpr int kFooterFontPx = 10;

    explicit AnswerQuestionCell(QWidget *parent = nullptr);
    ~AnswerQuestionCell() override;

    // Null: the empty question row.
    void setContentData(const QuestionInfoModel *model);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *editImage() const { return m_editImage; }
    ConsultTextView *questionLabel() const { return m_questionLabel; }
    QLabel *referLabel() const { return m_referLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QPushButton *answerButton() const { return m_answerButton; }

    static int textHeight(const QString &question);
    static int rowHeight(const QuestionInfoModel *model);
    // Where the button sits in the row: right-aligned with the question.
    static QRect answerButtonRect();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutRow();

    QLabel *m_nameLabel = nullptr;
    QLabel *m_editImage = nullptr;
    ConsultTextView *m_questionLabel = nullptr;
    QLabel *m_referLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QPushButton *m_answerButton = nullptr;
    QFrame *m_divider = nullptr;
    QString m_name;
    QString m_refer;
};
