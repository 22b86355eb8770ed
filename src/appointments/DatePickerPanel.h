#pragma once

#include "widgets/WheelColumn.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QVariantAnimation;

// The booking forms' date panel: a bottom sheet over the dimmed form with a
// bar of four buttons ("时间", "日期", "取消", "确定") above wheels for the
// year, month and day and, in date-and-time mode, the hour and minute. It
// slides up from the foot of its parent and back down; a tap on the dimmed
// form slides it out as "取消" does.
class DatePickerPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 300;
    static constexpr int kBarHeight = 44;
    static constexpr int kWheelMargin = 8;
    static constexpr int kHeight = kBarHeight + 2 * kWheelMargin + WheelColumn::kHeight;
    static constexpr int kDimAlpha = 100; // the ground of the action sheets
    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2099;
    static constexpr const char *kTimeTitle = "时间";
    static constexpr const char *kDateTitle = "日期";
    static constexpr const char *kCancelTitle = "取消";
    static constexpr const char *kDoneTitle = "确定";

    enum class Mode {
        DateAndTime,
        Date,
    };
    enum Column {
        Year,
        Month,
        Day,
        Hour,
        Minute,
        ColumnCount
    };

    explicit DatePickerPanel(QWidget *parent);
    ~DatePickerPanel() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // The wheels' date and time (the time also in date-only mode, which
    // only stops offering it).
    QDateTime date() const;
    // Turns the wheels to the date, to the minute, within kFirstYear..kLastYear.
    void setDate(const QDateTime &date);

    // Slides in (over kSlideMs) / out; isShown is true from slideIn to slideOut.
    void slideIn();
    void slideOut();
    bool isShown() const { return m_shown; }
    // Lays the panel over the whole parent, the sheet at its place.
    void place();

    QPushButton *timeButton() const { return m_timeButton; }
    QPushButton *dateButton() const { return m_dateButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *doneButton() const { return m_doneButton; }
    WheelColumn *column(Column which) const { return m_columns[which]; }
    QWidget *sheet() const { return m_sheet; }

Q_SIGNALS:
    // "确定": the picker's date.
    void picked(const QDateTime &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void animateTo(qreal progress);
    void applyProgress(qreal progress);
    void layoutColumns();
    void refreshDays();
    int value(Column which) const;

    Mode m_mode = Mode::DateAndTime;
    bool m_shown = false;
    bool m_groundPressed = false;
    qreal m_progress = 0; // 0 out of sight, 1 fully in
    QWidget *m_sheet = nullptr;
    QPushButton *m_timeButton = nullptr;
    QPushButton *m_dateButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_doneButton = nullptr;
    WheelColumn *m_columns[ColumnCount] = {};
    QPointer<QVariantAnimation> m_slide;
};
