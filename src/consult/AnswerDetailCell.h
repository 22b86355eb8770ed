#pragma once

#include "consult/ThreadEntryCell.h"

class AnswerDetail;

// An answer of a thread: the author with the editor badge, the answer, and a
// line with where and when it was written. Its height is the answer's height
// (280 points wide) + 70.
class AnswerDetailCell : public ThreadEntryCell
{
    Q_OBJECT
public:
    static constexpr int kTextTop = 36;
    static constexpr int kFooterGap = 8;
    static constexpr int kRowExtra = 70;
    static constexpr int kNameFontPx = 13;

    explicit AnswerDetailCell(QWidget *parent = nullptr);
    ~AnswerDetailCell() override;

    void setContentData(const AnswerDetail *model);

    WrappedTextView *answerLabel() const { return m_textView; }

    static int rowHeight(const AnswerDetail *model);

protected:
    Geometry entryGeometry() const override;
    void paintEvent(QPaintEvent *event) override;
};
