#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class QPropertyAnimation;
class QPushButton;
class QTimeEdit;

// The booking forms' date panel: a picker in date-and-time or date-only mode
// under a bar of four buttons ("时间", "日期", "取消", "确定"). It slides up
// from the foot of its parent and back down.
class DatePickerPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 300;
    static constexpr int kBarHeight = 40;
    static constexpr int kTimeRowHeight = 40;
    static constexpr int kCalendarHeight = 196;
    static constexpr int kHeight = kBarHeight + kTimeRowHeight + kCalendarHeight;
    static constexpr const char *kTimeTitle = "时间";
    static constexpr const char *kDateTitle = "日期";
    static constexpr const char *kCancelTitle = "取消";
    static constexpr const char *kDoneTitle = "确定";

    enum class Mode {
        DateAndTime,
        Date,
    };

    explicit DatePickerPanel(QWidget *parent);
    ~DatePickerPanel() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QDateTime date() const;
    void setDate(const QDateTime &date);

    // Slides in (over kSlideMs) / out; isShown is true from slideIn to slideOut.
    void slideIn();
    void slideOut();
    bool isShown() const { return m_shown; }
    // Lays the panel at its place for the parent's current size.
    void place();

    QPushButton *timeButton() const { return m_timeButton; }
    QPushButton *dateButton() const { return m_dateButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *doneButton() const { return m_doneButton; }
    QCalendarWidget *calendar() const { return m_calendar; }
    QTimeEdit *timeEdit() const { return m_timeEdit; }

Q_SIGNALS:
    // "确定": the picker's date.
    void picked(const QDateTime &date);

private:
    void animateTo(int y, bool hideAtEnd);
    int shownY() const;
    int hiddenY() const;

    Mode m_mode = Mode::DateAndTime;
    bool m_shown = false;
    QPushButton *m_timeButton = nullptr;
    QPushButton *m_dateButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_doneButton = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QTimeEdit *m_timeEdit = nullptr;
    QPointer<QPropertyAnimation> m_slide;
};
