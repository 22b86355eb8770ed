#pragma once

#include <QWidget>

class AnswerDetail;
class ConsultTextView;
class QFrame;
class QLabel;

// An answer of a thread: the author with the editor badge, the answer, and a
// line with where and when it was written. Its height is the answer's height
// (280 points wide) + 70.
class AnswerDetailCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInset = 10;
    static constexpr int kTextLeft = 20;
    static constexpr int kTextWidth = 280;
    static constexpr int kNameTop = 8;
    static constexpr int kNameHeight = 20;
    static constexpr int kTextTop = 36;
    static constexpr int kFooterGap = 8;
    static constexpr int kFooterHeight = 16;
    static constexpr int kRowExtra = 70;
    static constexpr int kBadgeGap = 4;
    static constexpr int kTextFontPx = 14;
    static constexpr int kNameFontPx = 13;
    static constexpr int kFooterFontPx = 10;

    explicit AnswerDetailCell(QWidget *parent = nullptr);
    ~AnswerDetailCell() override;

    void setContentData(const AnswerDetail *model);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *editImage() const { return m_editImage; }
    ConsultTextView *answerLabel() const { return m_answerLabel; }
    QLabel *referLabel() const { return m_referLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

    static int textHeight(const QString &answer);
    static int rowHeight(const AnswerDetail *model);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutRow();

    QLabel *m_nameLabel = nullptr;
    QLabel *m_editImage = nullptr;
    ConsultTextView *m_answerLabel = nullptr;
    QLabel *m_referLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QFrame *m_divider = nullptr;
    QString m_name;
    QString m_refer;
};
