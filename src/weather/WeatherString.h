#pragma once

#include <QString>
#include <QStringList>

// Weather texts of the forecast feed: the icon code of a text and the day and
// night icons of a day's weather, plus the feed's date text as "y-m-d".
class WeatherString
{
public:
    // Codes of the texts outside the icon table, by day and by night.
    static constexpr const char *kOtherDayCode = "0027";
    static constexpr const char *kOtherNightCode = "1027";
    // The mark of a night text ("晴晚").
    static constexpr const char *kNightMark = "晚";

    // The icon code of a text: a whole-string match with the table's day
    // texts, then its night texts ("晴晚"); else "1027" for a text with "晚",
    // "0027" for any other.
    static QString showWeatherImageFromWeather(const QString &text);
    // [day code, night code] of a day's weather. "转" joins a change during
    // the day (晴转多云), "到" a range of intensity (小到中雨).
    static QStringList calculateWeatherImages(const QString &weather);
    // True when haystack holds needle, and when there is no haystack at all.
    static bool isHasSomeString(const QString &needle, const QString &haystack);
    // "2013年5月6日" -> "2013-5-6": the last character dropped, "年" and "月"
    // turned into "-". No text gives no text.
    static QString formatterDateString(const QString &dateText);
};
