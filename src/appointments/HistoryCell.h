#pragma once

#include <QWidget>

class AdvisorHistoryModel;
class QLabel;

// One booking of the history on a card: the store's name, the time, the item
// ("预约类型：%@", as many lines as needed), the state ("预约状态：%@", followed by
// the staff's note in brackets when there is one, as many lines as needed) and the
// remarks ("备注：%@   ", as many lines as needed), all in the 16-point font,
// 260 points wide. A small calendar mark at the card's top right offers the
// booking as a calendar file.
class HistoryCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTextFontPx = 16;
    static constexpr int kTextWidth = 260;
    static constexpr int kTextLeft = 30;
    static constexpr int kNameTop = 6;
    static constexpr int kLineHeight = 22;
    static constexpr int kTypeTop = 50;
    static constexpr int kRowBase = 75;   // name, time and state lines
    static constexpr int kRowBottom = 20; // below the remarks
    static constexpr int kCardInset = 10;
    static constexpr int kCalendarSide = 28;

    explicit HistoryCell(QWidget *parent = nullptr);
    ~HistoryCell() override;

    void setContentData(const AdvisorHistoryModel *model);

    // t + 75 + n + r + 20: t the item text's height (260 wide) rounded down to a
    // multiple of 20, n what a note adds to the state line, r the remarks
    // text's height.
    static int rowHeight(const AdvisorHistoryModel *model);
    static int textHeight(const QString &text);
    static QString typeText(const AdvisorHistoryModel &model);
    static QString statusText(const AdvisorHistoryModel &model);
    // The height the staff's note adds to the state's one line (0 without one).
    static int noteHeight(const AdvisorHistoryModel &model);
    // With the three trailing spaces the row shows.
    static QString remarksText(const AdvisorHistoryModel &model);
    // The calendar mark, in row coordinates.
    static QRect calendarRect(int rowWidth);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *typeLabel() const { return m_typeLabel; }
    QLabel *statuLabel() const { return m_statuLabel; }
    QLabel *remarksLabel() const { return m_remarksLabel; }
    QWidget *bgImageView() const { return m_bgImageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QWidget *m_bgImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_statuLabel = nullptr;
    QLabel *m_remarksLabel = nullptr;
    int m_noteHeight = 0;
    QWidget *m_calendarMark = nullptr;
};
