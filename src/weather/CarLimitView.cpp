/*
 * Paints a panel with two halves, today's and tomorrow's plate restriction, from an optional JSON
 * record copied at construction. restrictionText turns a record value into the shown text,
 * todayText and tomorrowText apply it to the "today" and "tomorrow" keys, and paintEvent hands
 * each text to paintHalf. A null text, which happens only when no record exists, leaves just the
 * caption. The value is coloured green when it equals the no-restriction text and red otherwise.
 */
#include "weather/CarLimitView.h"

#include "service/CommUtils.h"
#include "widgets/Palette.h"

#include <QPainter>

namespace {

constexpr int kCaptionPx = 13;
constexpr int kNumbersPx = 28;
constexpr int kFreePx = 20;
const QColor kPanelColour(0xEE, 0xF3, 0xFA);
const QColor kRestrictedColour(0xD9, 0x4A, 0x38);
const QColor kFreeColour(0x2E, 0x9D, 0x5B);

QString noRestriction()
{
    return QStringLiteral("不限行");
}

} // namespace

CarLimitView::CarLimitView(const QRect &frame, const std::optional<QJsonObject> &carDictionary, QWidget *parent)
    : QWidget(parent),
      m_carDictionary(carDictionary)
{
    setObjectName(QStringLiteral("CarLimitView"));
    setGeometry(frame);
}

CarLimitView::~CarLimitView() = default;

QString CarLimitView::restrictionText(const QJsonValue &value)
{
    // Decided by CommUtils::intValue, not by the text, so a value whose integer reading is 0 shows
    // the no-restriction text whatever else it holds.
    if (CommUtils::intValue(value) == 0)
        return noRestriction();
    // Commas become "和", so "1,6" reads "1和6".
    return CommUtils::stringValue(value).trimmed().replace(QLatin1Char(','), QStringLiteral("和"));
}

QString CarLimitView::todayText() const
{
    return m_carDictionary ? restrictionText(m_carDictionary->value(QLatin1String("today"))) : QString();
}

QString CarLimitView::tomorrowText() const
{
    return m_carDictionary ? restrictionText(m_carDictionary->value(QLatin1String("tomorrow"))) : QString();
}

void CarLimitView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kPanelColour);
    // With an odd width the right half gets the extra pixel: 321 gives halves of 160 and 161.
    const int half = width() / 2;
    paintHalf(p, QRect(0, 0, half, height()), QStringLiteral("今日"), todayText());
    paintHalf(p, QRect(half, 0, width() - half, height()), QStringLiteral("明日"), tomorrowText());
    p.setPen(Palette::kHairline);
    // The divider stops 14 px short of the top and bottom edges; a hairline also closes the
    // panel's bottom.
    p.drawLine(half, 14, half, height() - 14);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void CarLimitView::paintHalf(QPainter &p, const QRect &area, const QString &caption, const QString &value) const
{
    p.setFont(CommUtils::systemFont(kCaptionPx));
    p.setPen(Palette::kSecondaryText);
    p.drawText(QRect(area.left(), 10, area.width(), 20), Qt::AlignCenter, caption + QStringLiteral("限行"));
    // Only the no-record case gives a null text, because restrictionText always returns a non-null
    // string.
    if (value.isNull())
        return;
    // Compared by text, so only the exact no-restriction string gets the smaller green font.
    const bool free = value == noRestriction();
    QFont font = CommUtils::systemFont(free ? kFreePx : kNumbersPx);
    font.setBold(true);
    p.setFont(font);
    p.setPen(free ? kFreeColour : kRestrictedColour);
    p.drawText(QRect(area.left() + 6, 34, area.width() - 12, 46), Qt::AlignCenter, value);
}
