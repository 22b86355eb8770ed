/*
 * Builds a bottom sheet of wheels for picking a booking date. The constructor fills five wheels
 * with numbered texts and wires the bar buttons, and setMode shows or hides the time wheels and
 * lays the wheels out again. A wheel's row plus its kFirstValue entry gives its value, and date
 * reads all five back. One slide animation at a time drives m_progress, which both places the
 * sheet and sets how dark the painted ground is.
 */
#include "appointments/DatePickerPanel.h"

#include "platform/AppFont.h"
#include "platform/Durations.h"
#include "widgets/Palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

namespace {

constexpr int kBarButtonHeight = 30;
constexpr int kModeButtonWidth = 52;
constexpr int kActionButtonWidth = 56;
constexpr int kSheetSide = 10;
constexpr int kTimeGap = 10; // between the date and the time wheels

QPushButton *barButton(QWidget *parent, const char *title, const QString &objectName)
{
    auto *button = new QPushButton(QString::fromUtf8(title), parent);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppFont::systemFont(15));
    button->setFlat(true);
    return button;
}

// Makes first..last, each number zero-padded to width and followed by the unit. For example,
// numbered(0, 2, "分", 2) gives "00分", "01分" and "02分".
QStringList numbered(int first, int last, const char *unit, int width)
{
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + QString::fromUtf8(unit);
    return texts;
}

// Where each wheel's rows begin.
constexpr int kFirstValue[DatePickerPanel::ColumnCount] = {DatePickerPanel::kFirstYear, 1, 1, 0, 0};

} // namespace

DatePickerPanel::DatePickerPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DatePickerPanel"));

    m_sheet = new QWidget(this);
    m_sheet->setObjectName(QStringLiteral("DatePanelSheet"));
    m_sheet->setAutoFillBackground(true);
    QPalette pal = m_sheet->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_sheet->setPalette(pal);

    auto *bar = new QWidget(m_sheet);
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
    m_timeButton->setCheckable(true);
    m_dateButton->setCheckable(true);
    // The two modes read as one control: the left one is the segment's start.
    m_timeButton->setProperty("segment", QStringLiteral("first"));
    m_dateButton->setProperty("segment", QStringLiteral("last"));
    const int buttonTop = (kBarHeight - kBarButtonHeight) / 2;
    m_timeButton->setGeometry(kSheetSide, buttonTop, kModeButtonWidth, kBarButtonHeight);
    m_dateButton->setGeometry(kSheetSide + kModeButtonWidth, buttonTop, kModeButtonWidth, kBarButtonHeight);
    // The cancel button sits left of done with a 4-pixel gap. Cancel's x is 320 − 10 − 112 − 4 =
    // 194, and done's is 254.
    m_cancelButton->setGeometry(320 - kSheetSide - 2 * kActionButtonWidth - 4, buttonTop, kActionButtonWidth,
                                kBarButtonHeight);
    m_doneButton->setGeometry(320 - kSheetSide - kActionButtonWidth, buttonTop, kActionButtonWidth, kBarButtonHeight);

    const char *units[ColumnCount] = {"年", "月", "日", "时", "分"};
    const int lasts[ColumnCount] = {kLastYear, 12, 31, 23, 59};
    for (int c = 0; c < ColumnCount; ++c) {
        auto *column = new WheelColumn(m_sheet);
        column->setAccessibleName(QString::fromUtf8(units[c]));
        // Only the time wheels pad to two digits: the hour wheel reads "00时".."23时", but the month
        // wheel reads "1月".."12月".
        column->setTexts(numbered(kFirstValue[c], lasts[c], units[c], c >= Hour ? 2 : 1));
        m_columns[c] = column;
    }
    // The day wheel starts with 31 rows. A turn of the year or month recounts them, so February
    // 2024 gets 29.
    connect(m_columns[Year], &WheelColumn::currentRowChanged, this, &DatePickerPanel::refreshDays);
    connect(m_columns[Month], &WheelColumn::currentRowChanged, this, &DatePickerPanel::refreshDays);

    connect(m_timeButton, &QPushButton::clicked, this, [this] { setMode(Mode::DateAndTime); });
    connect(m_dateButton, &QPushButton::clicked, this, [this] { setMode(Mode::Date); });
    connect(m_cancelButton, &QPushButton::clicked, this, &DatePickerPanel::slideOut);
    // The date is read first, and picked is emitted after slideOut has cleared m_shown, so a
    // listener already finds isShown false.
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
    // The slide was started with DeleteWhenStopped, so stopping it here also deletes it. After
    // that it sends no more values into the panel while the panel is torn down.
    if (m_slide)
        m_slide->stop();
}

void DatePickerPanel::setMode(Mode mode)
{
    m_mode = mode;
    m_timeButton->setChecked(mode == Mode::DateAndTime);
    m_dateButton->setChecked(mode == Mode::Date);
    m_columns[Hour]->setVisible(mode == Mode::DateAndTime);
    m_columns[Minute]->setVisible(mode == Mode::DateAndTime);
    layoutColumns();
}

// The date wheels share the width (the year a half wider); the time wheels
// stand apart from them on the right.
void DatePickerPanel::layoutColumns()
{
    const int width = m_sheet->width() > 0 ? m_sheet->width() : 320;
    const int top = kBarHeight + kWheelMargin;
    const bool withTime = m_mode == Mode::DateAndTime;
    const qreal units = withTime ? 5.5 : 3.5;
    // At width 320 with time, unit is (320 − 20 − 10) / 5.5 ≈ 52.7 and the year wheel ≈ 79.1.
    // Date-only gives 300 / 3.5 ≈ 85.7, with the year ≈ 128.6.
    const qreal unit = (width - 2 * kSheetSide - (withTime ? kTimeGap : 0)) / units;
    qreal x = kSheetSide;
    for (int c = 0; c < (withTime ? int(ColumnCount) : int(Hour)); ++c) {
        if (c == Hour)
            x += kTimeGap;
        const qreal w = c == Year ? 1.5 * unit : unit;
        m_columns[c]->setGeometry(qRound(x), top, qRound(x + w) - qRound(x), WheelColumn::kHeight);
        x += w;
    }
}

int DatePickerPanel::value(Column which) const
{
    // A wheel with no current row (−1) counts as its first value, for example 1970 for the year.
    return kFirstValue[which] + qMax(0, m_columns[which]->currentRow());
}

// The day wheel has the days of the chosen month; a day past its end becomes
// the month's last.
void DatePickerPanel::refreshDays()
{
    const int days = QDate(value(Year), value(Month), 1).daysInMonth();
    // Only a changed count refills the day wheel, so a turn between two 31-day months leaves it
    // untouched.
    if (m_columns[Day]->rowCount() != days)
        m_columns[Day]->setTexts(numbered(1, days, "日", 1));
}

QDateTime DatePickerPanel::date() const
{
    return QDateTime(QDate(value(Year), value(Month), value(Day)), QTime(value(Hour), value(Minute)));
}

void DatePickerPanel::setDate(const QDateTime &date)
{
    const QDate day = date.date();
    // Years out of range are clamped, so 1965 shows as 1970 and 2150 as 2099. The month, day and
    // time are not adjusted with it.
    const int year = qBound(int(kFirstYear), day.year(), int(kLastYear));
    m_columns[Year]->setCurrentRow(year - kFirstYear);
    m_columns[Month]->setCurrentRow(day.month() - 1);
    // The day count is set for the new month before the day is turned, so the 31st finds its row
    // even if the wheel last held February.
    refreshDays();
    m_columns[Day]->setCurrentRow(day.day() - 1);
    m_columns[Hour]->setCurrentRow(date.time().hour());
    m_columns[Minute]->setCurrentRow(date.time().minute());
}

void DatePickerPanel::place()
{
    if (QWidget *parent = parentWidget())
        setGeometry(parent->rect());
    applyProgress(m_progress);
}

void DatePickerPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_sheet->resize(width(), kHeight);
    layoutColumns();
    applyProgress(m_progress);
}

void DatePickerPanel::applyProgress(qreal progress)
{
    m_progress = progress;
    // The sheet's top is at height − kHeight·progress. At 0 it lies just below the panel's foot,
    // and at 1 its foot meets the panel's foot.
    m_sheet->setGeometry(0, height() - qRound(kHeight * progress), width(), kHeight);
    update();
}

void DatePickerPanel::slideIn()
{
    m_shown = true;
    place();
    show();
    raise();
    animateTo(1);
}

void DatePickerPanel::slideOut()
{
    // A second slideOut, for example from a tap on the ground after "取消", does nothing.
    if (!m_shown)
        return;
    m_shown = false;
    animateTo(0);
}

void DatePickerPanel::animateTo(qreal progress)
{
    // The new slide starts from the current m_progress, so reversing during a slide carries on
    // from where the sheet is.
    if (m_slide)
        m_slide->stop();
    auto *slide = new QVariantAnimation(this);
    slide->setDuration(Durations::animation(kSlideMs));
    slide->setStartValue(m_progress);
    slide->setEndValue(progress);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { applyProgress(v.toReal()); });
    connect(slide, &QVariantAnimation::finished, this, [this] {
        // m_shown is read when the slide ends, so the panel hides only if it is still meant to be
        // out.
        if (!m_shown)
            hide();
    });
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void DatePickerPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The dimming follows the sheet: fully in it is alpha 100 of 255, and halfway it is 50.
    p.fillRect(rect(), QColor(0, 0, 0, qRound(kDimAlpha * m_progress)));
}

// A tap on the dimmed form (pressed and released there) puts the panel away.
void DatePickerPanel::mousePressEvent(QMouseEvent *event)
{
    m_groundPressed = event->button() == Qt::LeftButton;
    // Both press and release are accepted, so taps on the dimmed ground do not reach the form
    // below.
    event->accept();
}

void DatePickerPanel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // std::exchange clears the flag whatever happens next. The release must land inside the panel
    // above the sheet's top, so a press dragged onto the sheet does not close it.
    if (std::exchange(m_groundPressed, false) && rect().contains(at) && at.y() < m_sheet->y())
        slideOut();
    event->accept();
}
