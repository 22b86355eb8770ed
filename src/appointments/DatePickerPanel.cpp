#include "appointments/DatePickerPanel.h"

#include "platform/Durations.h"
#include "platform/AppFont.h"
#include "widgets/Palette.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimeEdit>

namespace {

QPushButton *barButton(QWidget *parent, const char *title, const QString &objectName)
{
    auto *button = new QPushButton(QString::fromUtf8(title), parent);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppFont::systemFont(15));
    button->setFlat(true);
    button->setCheckable(objectName == QLatin1String("DatePanelMode"));
    return button;
}

} // namespace

DatePickerPanel::DatePickerPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DatePickerPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("DatePanelBar"));
    bar->setAutoFillBackground(true);
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, Palette::kPaneGrey);
    bar->setPalette(barPal);
    bar->setGeometry(0, 0, 320, kBarHeight);
    m_timeButton = barButton(bar, kTimeTitle, QStringLiteral("DatePanelMode"));
    m_dateButton = barButton(bar, kDateTitle, QStringLiteral("DatePanelMode"));
    m_cancelButton = barButton(bar, kCancelTitle, QStringLiteral("DatePanelCancel"));
    m_doneButton = barButton(bar, kDoneTitle, QStringLiteral("DatePanelDone"));
    m_timeButton->setGeometry(6, 4, 56, 32);
    m_dateButton->setGeometry(64, 4, 56, 32);
    m_cancelButton->setGeometry(196, 4, 56, 32);
    m_doneButton->setGeometry(258, 4, 56, 32);

    auto *timeTitle = new QLabel(QStringLiteral("时间"), this);
    timeTitle->setObjectName(QStringLiteral("DatePanelTimeTitle"));
    timeTitle->setFont(AppFont::systemFont(15));
    timeTitle->setGeometry(16, kBarHeight + 4, 60, kTimeRowHeight - 8);
    m_timeEdit = new QTimeEdit(this);
    m_timeEdit->setObjectName(QStringLiteral("DatePanelTime"));
    m_timeEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_timeEdit->setFont(AppFont::systemFont(15));
    m_timeEdit->setGeometry(84, kBarHeight + 4, 120, kTimeRowHeight - 8);
    m_timeEdit->setAlignment(Qt::AlignCenter);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("DatePanelCalendar"));
    // Month and weekday names in Chinese, whatever the desktop's language.
    m_calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(false);
    m_calendar->setFont(AppFont::systemFont(13));
    m_calendar->setGeometry(0, kBarHeight + kTimeRowHeight, 320, kCalendarHeight);
    QTextCharFormat weekend;
    weekend.setForeground(Palette::kBrand);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);

    connect(m_timeButton, &QPushButton::clicked, this, [this] { setMode(Mode::DateAndTime); });
    connect(m_dateButton, &QPushButton::clicked, this, [this] { setMode(Mode::Date); });
    connect(m_cancelButton, &QPushButton::clicked, this, &DatePickerPanel::slideOut);
    connect(m_doneButton, &QPushButton::clicked, this, [this] {
        const QDateTime chosen = date();
        slideOut();
        emit picked(chosen);
    });

    setMode(Mode::DateAndTime);
    resize(320, kHeight);
    hide();
}

DatePickerPanel::~DatePickerPanel()
{
    if (m_slide)
        m_slide->stop();
}

void DatePickerPanel::setMode(Mode mode)
{
    m_mode = mode;
    m_timeButton->setChecked(mode == Mode::DateAndTime);
    m_dateButton->setChecked(mode == Mode::Date);
    // The date mode keeps the time the picker holds; it only stops offering it.
    m_timeEdit->setEnabled(mode == Mode::DateAndTime);
    for (QWidget *w : {static_cast<QWidget *>(m_timeEdit), findChild<QWidget *>(QStringLiteral("DatePanelTimeTitle"))})
        w->setVisible(mode == Mode::DateAndTime);
}

QDateTime DatePickerPanel::date() const
{
    return QDateTime(m_calendar->selectedDate(), m_timeEdit->time());
}

void DatePickerPanel::setDate(const QDateTime &date)
{
    m_calendar->setSelectedDate(date.date());
    m_calendar->setCurrentPage(date.date().year(), date.date().month());
    m_timeEdit->setTime(QTime(date.time().hour(), date.time().minute()));
}

int DatePickerPanel::shownY() const
{
    return parentWidget() ? parentWidget()->height() - kHeight : 0;
}

int DatePickerPanel::hiddenY() const
{
    return parentWidget() ? parentWidget()->height() : kHeight;
}

void DatePickerPanel::place()
{
    const int w = parentWidget() ? parentWidget()->width() : 320;
    if (m_slide)
        return;
    setGeometry(0, m_shown ? shownY() : hiddenY(), w, kHeight);
}

void DatePickerPanel::slideIn()
{
    if (!m_shown)
        move(0, hiddenY());
    m_shown = true;
    show();
    raise();
    animateTo(shownY(), false);
}

void DatePickerPanel::slideOut()
{
    if (!m_shown)
        return;
    m_shown = false;
    animateTo(hiddenY(), true);
}

void DatePickerPanel::animateTo(int y, bool hideAtEnd)
{
    if (m_slide)
        m_slide->stop();
    auto *slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(Durations::animation(kSlideMs));
    slide->setStartValue(pos());
    slide->setEndValue(QPoint(0, y));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QPropertyAnimation::finished, this, [this, hideAtEnd] {
        if (hideAtEnd && !m_shown)
            hide();
    });
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
