#pragma once

#include "consult/ThreadEntryCell.h"

class QuestionInfoModel;
class QPushButton;

// The first row of a thread: the question with the asker's name, the editor
// badge, where and when it was asked, and the "写回复" button. Its height is
// the question's height (280 points wide) + 64.
class AnswerQuestionCell : public ThreadEntryCell
{
    Q_OBJECT
public:
    static constexpr int kTextTop = 34;
    static constexpr int kFooterGap = 6;
    static constexpr int kRowExtra = 64;
    static constexpr int kButtonWidth = 64;
    static constexpr int kButtonHeight = 24;
    static constexpr int kButtonTop = 6;
    static constexpr int kButtonFontPx = 13;

    explicit AnswerQuestionCell(QWidget *parent = nullptr);
    ~AnswerQuestionCell() override;

    // Null: the empty question row.
    void setContentData(const QuestionInfoModel *model);

    WrappedTextView *questionLabel() const { return m_textView; }
    QPushButton *answerButton() const { return m_answerButton; }

    static int rowHeight(const QuestionInfoModel *model);
    // Where the button sits in the row: right-aligned with the question.
    static QRect answerButtonRect();

protected:
    Geometry entryGeometry() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_answerButton = nullptr;
};
