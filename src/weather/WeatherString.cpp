/*
 * Maps the feed's weather texts to four-digit icon codes. showWeatherImageFromWeather looks a text
 * up by exact match, first against the day table and then against the same texts with the night
 * mark. calculateWeatherImages first splits a day's text on the change and range joiners into a
 * day part and a night part, then looks each one up. The date helper stands apart from the rest.
 */
#include "weather/WeatherString.h"

#include <array>

namespace {

// The day texts in table order; the day code of entry i is i + 1 and its
// night code (the text with "晚") i + 1001.
constexpr std::array<const char *, 26> kWeatherTexts = {
    "暴雪", "暴雨",   "大雪", "大雨",           "多云",   "浮尘",   "雷阵雨", "冰雹", "晴",   "晴转多云",
    "雾",   "小雪",   "小雨", "小雨伴有冰雹",   "阴",     "雨夹雪", "阵雪",   "阵雨", "中雪", "中雨",
    "扬沙", "沙尘暴", "沙尘", "雷阵雨伴有冰雹", "大暴雪", "大暴雨",
};

QString code(int number)
{
    // Zero-padded to four digits: 9 gives "0009", 1009 stays "1009".
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

const QString &change()
{
    static const QString text = QStringLiteral("转");
    return text;
}

const QString &range()
{
    static const QString text = QStringLiteral("到");
    return text;
}

// "小到中雨": the lower end keeps the kind of weather named at the end.
QString lowerEnd(const QString &text)
{
    // With "小到中雨", indexOf gives 1, the left part is "小", and the last character "雨" is appended,
    // giving "小雨".
    return text.left(text.indexOf(range())) + text.right(1);
}

QString upperEnd(const QString &text)
{
    // Everything after the joiner: "小到中雨" gives "中雨".
    return text.mid(text.indexOf(range()) + range().size());
}

} // namespace

QString WeatherString::showWeatherImageFromWeather(const QString &text)
{
    // Table position plus one: "晴" is entry 8, so code "0009".
    for (size_t i = 0; i < kWeatherTexts.size(); ++i) {
        if (text == QString::fromUtf8(kWeatherTexts[i]))
            return code(int(i) + 1);
    }
    const QString night = QString::fromUtf8(kNightMark);
    for (size_t i = 0; i < kWeatherTexts.size(); ++i) {
        if (text == QString::fromUtf8(kWeatherTexts[i]) + night)
            return code(int(i) + 1001);
    }
    // Any text with the mark that matched nowhere gets the night fallback, any other the day
    // fallback.
    return QString::fromLatin1(text.contains(night) ? kOtherNightCode : kOtherDayCode);
}

QStringList WeatherString::calculateWeatherImages(const QString &weather)
{
    // A day without a weather text gets the icons of an unknown weather.
    const QString w = weather.isNull() ? QStringLiteral("") : weather;
    QString dayText;
    QString nightText;
    if (w.contains(change())) {
        const QStringList parts = w.split(change());
        if (w.contains(range())) {
            const QString first = parts.value(0);
            const QString second = parts.value(1);
            // For "小雨转小到中雨" the first part has no range and stays "小雨", and the second gives its
            // upper end "中雨".
            dayText = first.contains(range()) ? lowerEnd(first) : first;
            nightText = second.contains(range()) ? upperEnd(second) : second;
        } else {
            dayText = parts.first();
            // "晴转多云" gives "晴" and "多云", both looked up as day texts: ["0009", "0005"]. Its own
            // table entry is never reached here because the split comes first.
            nightText = parts.last();
        }
        return {showWeatherImageFromWeather(dayText), showWeatherImageFromWeather(nightText)};
    }
    if (w.contains(range())) {
        const QStringList parts = w.split(range());
        // "小到中雨" splits into "小" and "中雨"; the day part borrows the last character, so the codes
        // are "0013" and "0020".
        dayText = parts.first() + w.right(1);
        nightText = parts.last();
        return {showWeatherImageFromWeather(dayText), showWeatherImageFromWeather(nightText)};
    }
    // A single weather looks up itself and its night form: "晴" gives ["0009", "1009"]. A text
    // matching no entry gets both fallbacks.
    return {showWeatherImageFromWeather(w), showWeatherImageFromWeather(w + QString::fromUtf8(kNightMark))};
}

bool WeatherString::isHasSomeString(const QString &needle, const QString &haystack)
{
    return haystack.isNull() || haystack.contains(needle);
}

QString WeatherString::formatterDateString(const QString &dateText)
{
    if (dateText.isNull())
        return QString();
    // Drops the last character, clamped so an empty text stays empty.
    QString text = dateText.left(qMax(0, dateText.size() - 1));
    text.replace(QStringLiteral("年"), QStringLiteral("-"));
    text.replace(QStringLiteral("月"), QStringLiteral("-"));
    return text;
}
