/*
 * Paints one forecast row from a copied WeatherModel. upData stores the model and schedules a
 * repaint; paintEvent then draws the heading, the two icons through WeatherIcon, and the weather,
 * temperature and wind to their right. carText is non-empty only for the row whose day is "今天".
 * For that row carBadgeRect measures a pill from the advice's width, carBadgeColour picks its
 * colour from carWashAdvisable, and the wind line is narrowed so it ends before the pill.
 */
#include "weather/WeatherCell.h"

#include "platform/AppFont.h"
#include "weather/WeatherIcon.h"
#include "widgets/Palette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kInset = 12;
constexpr int kHeadingTop = 8;
constexpr int kHeadingHeight = 22;
constexpr int kIconTop = 40;
constexpr int kIconGap = 6;
constexpr int kTextLeft = 124;
constexpr int kHeadingPx = 15;
constexpr int kDatePx = 13;
constexpr int kWeatherPx = 15;
constexpr int kTemperaturePx = 18;
constexpr int kWindPx = 12;
constexpr int kCarPx = 12;
// The badge top, 85, lines up with the wind line, which starts at kIconTop + 44.
constexpr int kBadgeTop = kIconTop + 45;
constexpr int kBadgeHeight = 18;
constexpr int kBadgePadding = 7;
// Both carry white 12-px text at more than 4.5:1.
const QColor kAdvisableColour(0x1F, 0x7A, 0x45);
const QColor kNotAdvisableColour(0xA6, 0x5A, 0x00);

} // namespace

WeatherCell::WeatherCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WeatherCell"));
    // paintEvent fills the whole rect with white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(320, kRowHeight);
}

WeatherCell::~WeatherCell() = default;

void WeatherCell::upData(const WeatherModel &model)
{
    m_model = model;
    update();
}

QString WeatherCell::headingText() const
{
    QStringList parts;
    // Empty parts are skipped, so a later day with no computable date reads just "明天".
    for (const QString &part : {m_model.day(), m_model.date(), m_model.week()}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral("  "));
}

QString WeatherCell::carText() const
{
    // Matches the label WeatherModel gives day 1, so the advice never shows on the later days.
    return m_model.day() == QStringLiteral("今天") ? m_model.car() : QString();
}

bool WeatherCell::carWashAdvisable(const QString &car)
{
    // The feed's words are 适宜, 较适宜, 较不宜 and 不宜.
    return !car.contains(QStringLiteral("不宜"));
}

QColor WeatherCell::carBadgeColour(const QString &car)
{
    return carWashAdvisable(car) ? kAdvisableColour : kNotAdvisableColour;
}

QRect WeatherCell::carBadgeRect() const
{
    const QString car = carText();
    if (car.isEmpty())
        return {};
    // With an advice 48 px wide the pill is 62 px; in a 320-px row it spans x 246 to 308 at y 85,
    // 18 px high.
    const int pillWidth = QFontMetrics(AppFont::systemFont(kCarPx)).horizontalAdvance(car) + 2 * kBadgePadding;
    return QRect(width() - kInset - pillWidth, kBadgeTop, pillWidth, kBadgeHeight);
}

void WeatherCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const int w = width();

    // Heading: the day in the brand colour, its date and weekday in grey.
    QFont dayFont = AppFont::systemFont(kHeadingPx);
    dayFont.setBold(true);
    p.setFont(dayFont);
    p.setPen(Palette::kBrand);
    const QRect heading(kInset, kHeadingTop, w - 2 * kInset, kHeadingHeight);
    p.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter, m_model.day());
    // The date line starts 10 px after the bold day label's measured width.
    const int dayWidth = QFontMetrics(dayFont).horizontalAdvance(m_model.day());
    p.setFont(AppFont::systemFont(kDatePx));
    p.setPen(Palette::kSecondaryText);
    // trimmed() drops the separator left over when the date or the weekday is empty.
    const QString dateLine = QStringList{m_model.date(), m_model.week()}.join(QStringLiteral("  ")).trimmed();
    p.drawText(heading.adjusted(dayWidth + 10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, dateLine);

    // The day's and the night's icon.
    const QStringList icons = m_model.images();
    // value() gives an empty code when the list is short, and WeatherIcon then paints nothing.
    WeatherIcon::paint(&p, icons.value(0), QRectF(kInset, kIconTop, kIconSide, kIconSide));
    WeatherIcon::paint(&p, icons.value(1), QRectF(kInset + kIconSide + kIconGap, kIconTop, kIconSide, kIconSide));

    // Weather and temperature on one line, the wind below.
    const int textWidth = w - kTextLeft - kInset;
    QFont weatherFont = AppFont::systemFont(kWeatherPx);
    p.setFont(weatherFont);
    p.setPen(Palette::kPrimaryText);
    // Long weather descriptions are cut with an ellipsis so they stay clear of the right inset.
    const QString weather = QFontMetrics(weatherFont).elidedText(m_model.weather(), Qt::ElideRight, textWidth);
    p.drawText(QRect(kTextLeft, kIconTop - 6, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter, weather);
    QFont temperatureFont = AppFont::systemFont(kTemperaturePx);
    temperatureFont.setBold(true);
    p.setFont(temperatureFont);
    p.setPen(Palette::kBrand);
    p.drawText(QRect(kTextLeft, kIconTop + 16, textWidth, 26), Qt::AlignLeft | Qt::AlignVCenter, m_model.temperature());
    QFont windFont = AppFont::systemFont(kWindPx);
    p.setFont(windFont);
    p.setPen(Palette::kSecondaryText);
    const QString car = carText();
    int windWidth = textWidth;
    if (!car.isEmpty()) {
        // Today's advice: a pill at the end of the wind's line, coloured by
        // what it advises.
        QFont carFont = AppFont::systemFont(kCarPx);
        const QRectF pill(carBadgeRect());
        QPainterPath path;
        path.addRoundedRect(pill, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        p.fillPath(path, carBadgeColour(car));
        p.setFont(carFont);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, car);
        p.setFont(windFont);
        p.setPen(Palette::kSecondaryText);
        // The wind line ends 6 px before the pill: with the pill at 246 it gets 246 - 124 - 6 =
        // 116 px.
        windWidth = int(pill.left()) - kTextLeft - 6;
    }
    // qMax stops a negative width in a row too narrow for the pill, in which case the wind draws
    // nothing.
    p.drawText(QRect(kTextLeft, kIconTop + 44, qMax(0, windWidth), 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(windFont).elidedText(m_model.wind(), Qt::ElideRight, qMax(0, windWidth)));

    p.setPen(Palette::kHairline);
    p.drawLine(0, height() - 1, w, height() - 1);
}
