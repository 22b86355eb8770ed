#pragma once

#include <QWidget>

class WrappedTextView;
class QuestionDetail;
class QFrame;
class QLabel;

// One row of the question list: the asker's name with the editor badge, the
// relative time, the question, and a line with where it was asked from and
// the number of replies. Its height is the question's height + 68.
class VTQuestionCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "CellAnswerList";
    static constexpr int kInset = 10;
    static constexpr int kNameTop = 8;
    static constexpr int kNameHeight = 20;
    static constexpr int kSummaryTop = 34;
    static constexpr int kSummaryWidth = 300;
    static constexpr int kInfoGap = 8;
    static constexpr int kInfoHeight = 16;
    static constexpr int kRowExtra = 68; // everything but the question
    static constexpr int kBadgeGap = 10; // between the name and the badge
    static constexpr int kTextFontPx = 14;
    static constexpr int kTimeFontPx = 12;
    static constexpr int kInfoFontPx = 10;

    explicit VTQuestionCell(QWidget *parent = nullptr);
    ~VTQuestionCell() override;

    void setContentData(const QuestionDetail *model);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *editImage() const { return m_editImage; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QWidget *summaryLabel() const;
    QString summaryText() const;
    QLabel *referLabel() const { return m_referLabel; }
    QLabel *answerLabel() const { return m_answerLabel; }

    // The height of the question in the 14-point font, 300 points wide.
    static int textHeight(const QString &question);
    static int rowHeight(const QuestionDetail *model);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QLabel *m_nameLabel = nullptr;
    QLabel *m_editImage = nullptr;
    QLabel *m_timeLabel = nullptr;
    WrappedTextView *m_summaryLabel = nullptr;
    QLabel *m_referLabel = nullptr;
    QLabel *m_answerLabel = nullptr;
    QFrame *m_divider = nullptr;
    QString m_name;
    QString m_refer;
};
