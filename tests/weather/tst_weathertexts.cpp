// The weather texts and dates of the forecast: icon codes by whole-string
// match with their fallbacks, the day and night icons of "转" and "到" texts,
// the later days' dates across month, year and leap-day ends, weekday names,
// and what a malformed date of today leaves the later days.
#include "support/TestRegistry.h"

#include "service/JsonValues.h"
#include "weather/WeatherDate.h"
#include "weather/WeatherModel.h"
#include "weather/WeatherString.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace {

// Loads a fixture from the test data directory and returns its "weatherinfo" value; a file that
// cannot be opened gives Undefined, which initWithDictionary treats as no record (see noRecord),
// and QJsonValue::toObject() on a non-object yields an empty object, so such a body also gives
// Undefined.
QJsonValue weatherInfo(const QString &file)
{
    QFile f(QStringLiteral(LUMENAR_TEST_DATA_DIR "/weather/") + file);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonValue(QJsonValue::Undefined);
    return JsonValues::parseJson(f.readAll()).toObject().value(QLatin1String("weatherinfo"));
}

// Runs the rest of a test with the device in another time zone.
class DeviceTimeZone
{
public:
    // Remembers the current TZ and whether it was set at all, since qgetenv gives an empty array
    // both for an unset and an empty variable; an empty zone leaves the device zone untouched.
    explicit DeviceTimeZone(const QByteArray &zone)
        : m_old(qgetenv("TZ")),
          m_had(qEnvironmentVariableIsSet("TZ"))
    {
        if (!zone.isEmpty()) {
            qputenv("TZ", zone);
            // tzset() makes the C library re-read TZ, so local-time conversions use the new zone
            // at once.
            tzset();
        }
    }
    // Restores the previous TZ, or removes it if there was none, and re-reads it, so one data
    // row's zone cannot leak into the next.
    ~DeviceTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

class TestWeatherString : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every row of the icon table, by day and with "晚" by night.
    void iconTable_data()
    {
        // dayCode is the icon for the text by day; nightCode the one for the text with 晚 appended.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dayCode");
        QTest::addColumn<QString>("nightCode");
        const std::pair<const char *, const char *> table[] = {
            {"暴雪", "0001"},   {"暴雨", "0002"},         {"大雪", "0003"},   {"大雨", "0004"},
            {"多云", "0005"},   {"浮尘", "0006"},         {"雷阵雨", "0007"}, {"冰雹", "0008"},
            {"晴", "0009"},     {"晴转多云", "0010"},     {"雾", "0011"},     {"小雪", "0012"},
            {"小雨", "0013"},   {"小雨伴有冰雹", "0014"}, {"阴", "0015"},     {"雨夹雪", "0016"},
            {"阵雪", "0017"},   {"阵雨", "0018"},         {"中雪", "0019"},   {"中雨", "0020"},
            {"扬沙", "0021"},   {"沙尘暴", "0022"},       {"沙尘", "0023"},   {"雷阵雨伴有冰雹", "0024"},
            {"大暴雪", "0025"}, {"大暴雨", "0026"},
        };
        for (const auto &[text, code] : table) {
            // A night code is the day code with its first digit changed to 1: 0024 becomes 1024.
            const QString night = QStringLiteral("1") + QString::fromLatin1(code).mid(1);
            // The UTF-8 weather text doubles as the data row's tag.
            QTest::newRow(text) << QString::fromUtf8(text) << QString::fromLatin1(code) << night;
        }
    }

    void iconTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, dayCode);
        QFETCH(QString, nightCode);
        QCOMPARE(WeatherString::showWeatherImageFromWeather(text), dayCode);
        QCOMPARE(WeatherString::showWeatherImageFromWeather(text + QStringLiteral("晚")), nightCode);
    }

    // Whole-string matching, and the two fallbacks for anything else.
    void iconMatchingAndFallbacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        // 雷阵雨伴有冰雹 also starts with the shorter key 雷阵雨 (0007), and 沙尘暴 with 沙尘 (0023); the longer
        // whole-string entry wins.
        QTest::newRow("longer text with a known start") << QStringLiteral("雷阵雨伴有冰雹") << QStringLiteral("0024");
        QTest::newRow("its night text") << QStringLiteral("雷阵雨伴有冰雹晚") << QStringLiteral("1024");
        QTest::newRow("sand storm, not sand") << QStringLiteral("沙尘暴") << QStringLiteral("0022");
        // Matching is on the whole string without trimming: 晴 with a trailing space is unknown and
        // falls back to 0027.
        QTest::newRow("trailing space") << QStringLiteral("晴 ") << QStringLiteral("0027");
        QTest::newRow("unknown") << QStringLiteral("霾") << QStringLiteral("0027");
        // Unknown texts fall back to 0027 by day and 1027 by night.
        QTest::newRow("unknown by night") << QStringLiteral("霾晚") << QStringLiteral("1027");
        // Texts where 晚 is not a single trailing mark still get the night fallback 1027, never a
        // known icon.
        QTest::newRow("night mark inside") << QStringLiteral("晚霞") << QStringLiteral("1027");
        QTest::newRow("mark twice") << QStringLiteral("晴晚晚") << QStringLiteral("1027");
        // Empty and null text both give the day fallback.
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("0027");
        QTest::newRow("null") << QString() << QStringLiteral("0027");
    }

    void iconMatchingAndFallbacks()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(WeatherString::showWeatherImageFromWeather(text), code);
    }

    // A day's two icons: "转" gives the morning and the later weather (both
    // day codes), "到" the two ends of a range.
    void dayAndNightIcons_data()
    {
        // icons holds the day's two codes, first and second.
        QTest::addColumn<QString>("weather");
        QTest::addColumn<QStringList>("icons");
        const auto row = [](const char *name, const char *weather, const char *day, const char *night) {
            QTest::newRow(name) << QString::fromUtf8(weather)
                                << QStringList{QString::fromLatin1(day), QString::fromLatin1(night)};
        };
        row("plain", "晴", "0009", "1009");
        row("plain rain", "中雨", "0020", "1020");
        // With 转, the first icon comes from the part before it and the second from the part after
        // it, both as day codes.
        row("change", "晴转多云", "0009", "0005");
        // With 到, the first end borrows the range's last character: 小到中雨 reads as 小雨 (0013) and 中雨
        // (0020).
        row("range", "小到中雨", "0013", "0020");
        row("change into a range", "多云转小到中雨", "0005", "0020");
        row("night icon of a change is a day code", "阴转晴", "0015", "0009");
        row("range to a heavy kind", "大到暴雨", "0004", "0002");
        row("snow range", "小到中雪", "0012", "0019");
        row("range then a change", "中到大雨转小雨", "0020", "0013");
        // A change whose sides are ranges takes the first side's start and the last side's end: 小雨
        // 0013 and 大雨 0004.
        row("ranges on both sides", "小到中雨转中到大雨", "0013", "0004");
        // With several changes only the first and the last part count.
        row("two changes", "阵雨转多云转晴", "0018", "0009");
        row("change to an unknown", "多云转霾", "0005", "0027");
        row("unknown", "霾", "0027", "1027");
        // A change with nothing after it falls back on its second icon; a range with nothing after
        // it falls back on both.
        row("change at the end", "晴转", "0009", "0027");
        row("range at the end", "小到", "0027", "0027");
        // Without 转 or 到 the text gives its own day and night codes, here the fallbacks.
        row("empty", "", "0027", "1027");
        QTest::newRow("no text") << QString() << QStringList{QStringLiteral("0027"), QStringLiteral("1027")};
    }

    void dayAndNightIcons()
    {
        QFETCH(QString, weather);
        QFETCH(QStringList, icons);
        QCOMPARE(WeatherString::calculateWeatherImages(weather), icons);
    }

    void containsAndDateText()
    {
        // The needle comes first, then the text searched.
        QVERIFY(WeatherString::isHasSomeString(QStringLiteral("转"), QStringLiteral("晴转多云")));
        QVERIFY(!WeatherString::isHasSomeString(QStringLiteral("转"), QStringLiteral("晴")));
        QVERIFY(!WeatherString::isHasSomeString(QStringLiteral("转"), QStringLiteral("")));
        QVERIFY(WeatherString::isHasSomeString(QStringLiteral("转"), QString()));

        // 年 and 月 become hyphens and 日 is dropped, leaving the numbers unpadded: 2013年5月6日 becomes
        // 2013-5-6.
        QCOMPARE(WeatherString::formatterDateString(QStringLiteral("2013年5月6日")), QStringLiteral("2013-5-6"));
        QCOMPARE(WeatherString::formatterDateString(QStringLiteral("2013年12月31日")), QStringLiteral("2013-12-31"));
        // A lone 日 leaves an empty string; a null input stays null.
        QCOMPARE(WeatherString::formatterDateString(QStringLiteral("日")), QStringLiteral(""));
        QCOMPARE(WeatherString::formatterDateString(QStringLiteral("")), QStringLiteral(""));
        QVERIFY(WeatherString::formatterDateString(QString()).isNull());
    }
};

LUMENAR_TEST(TestWeatherString)

class TestWeatherDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        // seconds is added to the parsed date; 86400 is one day.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QDateTime>("expected"); // invalid: no date
        const auto utc = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc()); };
        // A date parses to midnight UTC of that day, with one- or two-digit month and day.
        QTest::newRow("short month and day") << "2013-5-6" << qint64(0) << utc(2013, 5, 6);
        QTest::newRow("two digits") << "2013-05-06" << qint64(0) << utc(2013, 5, 6);
        QTest::newRow("one day on") << "2013-5-6" << qint64(86400) << utc(2013, 5, 7);
        // Adding a day to 28 February 2024 lands on the leap day.
        QTest::newRow("into a leap day") << "2024-2-28" << qint64(86400) << utc(2024, 2, 29);
        // Dates that do not exist, other separators, trailing text and truncation all give an
        // invalid date.
        QTest::newRow("no such day") << "2013-2-30" << qint64(0) << QDateTime();
        QTest::newRow("month 13") << "2013-13-1" << qint64(0) << QDateTime();
        QTest::newRow("slashes") << "2013/5/6" << qint64(0) << QDateTime();
        QTest::newRow("trailing space") << "2013-5-6 " << qint64(0) << QDateTime();
        QTest::newRow("cut short") << "2013-5-" << qint64(0) << QDateTime();
        QTest::newRow("empty") << "" << qint64(0) << QDateTime();
    }

    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        QFETCH(QDateTime, expected);
        const QDateTime date = WeatherDate::showDateFromString(text, seconds);
        // Where the expectation is invalid, only validity is checked.
        QCOMPARE(date.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(date, expected);
    }

    void partsAndNames()
    {
        const auto utc = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc()); };
        // computeDate returns the weekday numbered from 1 on Sunday to 7 on Saturday, then year,
        // month and day, without zero padding.
        QCOMPARE(WeatherDate::computeDate(utc(2013, 5, 5)), (QStringList{"1", "2013", "5", "5"}));   // Sunday
        QCOMPARE(WeatherDate::computeDate(utc(2013, 5, 6)), (QStringList{"2", "2013", "5", "6"}));   // Monday
        QCOMPARE(WeatherDate::computeDate(utc(2013, 5, 11)), (QStringList{"7", "2013", "5", "11"})); // Saturday
        // An invalid date gives an empty list.
        QVERIFY(WeatherDate::computeDate(QDateTime()).isEmpty());

        const QStringList names{"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
        // Weekday numbers 1 to 7 map to 星期日 through 星期六; anything outside gives a null string.
        for (int day = 1; day <= 7; ++day)
            QCOMPARE(WeatherDate::changeWeekFormat(day), names.at(day - 1));
        for (int day : {0, 8, -1})
            QVERIFY(WeatherDate::changeWeekFormat(day).isNull());

        // dateStringFromFormatter pads month and day to two digits.
        QCOMPARE(WeatherDate::dateStringFromFormatter(utc(2013, 5, 7)), QStringLiteral("2013年05月07日"));
        QCOMPARE(WeatherDate::dateStringFromFormatter(utc(2014, 1, 1)), QStringLiteral("2014年01月01日"));
        QVERIFY(WeatherDate::dateStringFromFormatter(QDateTime()).isNull());
    }

    // Tomorrow and the day after, with their weekday names, from today's
    // "date_y"; the same wherever the device is, even where midnight GMT is
    // still the day before.
    void laterDays_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QByteArray>("zone");
        // expected holds the second day's date and weekday, then the third day's.
        QTest::addColumn<QStringList>("expected"); // date 2, week 2, date 3, week 3
        QTest::newRow("plain") << "2013年5月6日" << QByteArray()
                               << QStringList{"2013年05月07日", "星期二", "2013年05月08日", "星期三"};
        QTest::newRow("month end") << "2013年1月31日" << QByteArray()
                                   << QStringList{"2013年02月01日", "星期五", "2013年02月02日", "星期六"};
        QTest::newRow("year end") << "2013年12月31日" << QByteArray()
                                  << QStringList{"2014年01月01日", "星期三", "2014年01月02日", "星期四"};
        // Only the third day crosses the year here.
        QTest::newRow("year end, 30th") << "2013年12月30日" << QByteArray()
                                        << QStringList{"2013年12月31日", "星期二", "2014年01月01日", "星期三"};
        QTest::newRow("leap year") << "2024年2月28日" << QByteArray()
                                   << QStringList{"2024年02月29日", "星期四", "2024年03月01日", "星期五"};
        QTest::newRow("from 29 February")
            << "2024年2月29日" << QByteArray() << QStringList{"2024年03月01日", "星期五", "2024年03月02日", "星期六"};
        QTest::newRow("common year") << "2023年2月28日" << QByteArray()
                                     << QStringList{"2023年03月01日", "星期三", "2023年03月02日", "星期四"};
        // Century rule: 2000 is divisible by 400 and has a leap day; 2100 is divisible by 100 only
        // and has none.
        QTest::newRow("2000 is a leap year")
            << "2000年2月28日" << QByteArray() << QStringList{"2000年02月29日", "星期二", "2000年03月01日", "星期三"};
        QTest::newRow("2100 is not") << "2100年2月28日" << QByteArray()
                                     << QStringList{"2100年03月01日", "星期一", "2100年03月02日", "星期二"};
        // The two ends of the offset range, UTC−8 in December and UTC+14, must not shift either
        // later day by one.
        QTest::newRow("device west of GMT") << "2013年12月31日" << QByteArray("America/Los_Angeles")
                                            << QStringList{"2014年01月01日", "星期三", "2014年01月02日", "星期四"};
        QTest::newRow("device far east") << "2013年12月31日" << QByteArray("Pacific/Kiritimati")
                                         << QStringList{"2014年01月01日", "星期三", "2014年01月02日", "星期四"};
        // No date can be worked out: the later days show none and no weekday.
        const QStringList none{"", "", "", ""};
        // Unless date_y has the 年月日 form of a real date, the later days get empty strings for both
        // date and weekday.
        QTest::newRow("slashes") << "2013/5/6" << QByteArray() << none;
        QTest::newRow("no day mark") << "2013年5月6" << QByteArray() << none;
        QTest::newRow("no such day") << "2013年2月30日" << QByteArray() << none;
        QTest::newRow("words") << "今天" << QByteArray() << none;
        QTest::newRow("empty") << "" << QByteArray() << none;
    }

    void laterDays()
    {
        QFETCH(QString, today);
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, expected);
        // The zone stays set until this scope ends, covering every computation below.
        DeviceTimeZone device(zone);
        // week is a placeholder that only day 1 may show; days 2 and 3 must compute their own
        // weekday.
        const QJsonObject info{{QStringLiteral("date_y"), today}, {QStringLiteral("week"), QStringLiteral("某日")}};
        QStringList got;
        for (int day = 2; day <= 3; ++day) {
            // The second argument selects the day: 1 for today, 2 and 3 for the later days.
            const std::optional<WeatherModel> model = WeatherModel::initWithDictionary(info, day);
            QVERIFY(model);
            // type() is set for the later days and not for today.
            QVERIFY(model->type());
            got << model->date() << model->week();
        }
        QCOMPARE(got, expected);
        const std::optional<WeatherModel> first = WeatherModel::initWithDictionary(info, 1);
        // Today keeps date_y exactly as sent, even when it is malformed, together with the feed's
        // week.
        QCOMPARE(first->date(), today);
        QCOMPARE(first->week(), QStringLiteral("某日"));
        QVERIFY(!first->type());
    }
};

LUMENAR_TEST(TestWeatherDate)

class TestWeatherModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeDaysFromTheFeed()
    {
        // The Beijing feed's today is 2013年12月31日, so the later days cross into 2014.
        const QJsonValue info = weatherInfo(QStringLiteral("beijing.json"));
        QVERIFY(info.isObject());
        QList<WeatherModel> days;
        for (int n = 1; n <= 3; ++n)
            days << *WeatherModel::initWithDictionary(info, n);

        QCOMPARE(days[0].day(), QStringLiteral("今天"));
        QCOMPARE(days[0].date(), QStringLiteral("2013年12月31日"));
        QCOMPARE(days[0].week(), QStringLiteral("星期二"));
        QCOMPARE(days[0].weather(), QStringLiteral("晴转多云"));
        // Temperature and wind are passed through as text.
        QCOMPARE(days[0].temperature(), QStringLiteral("3℃~-8℃"));
        QCOMPARE(days[0].wind(), QStringLiteral("北风3-4级"));
        // The icons come from the weather text: 晴转多云 gives 0009 and 0005.
        QCOMPARE(days[0].images(), (QStringList{"0009", "0005"}));
        QVERIFY(!days[0].type());

        QCOMPARE(days[1].day(), QStringLiteral("明天"));
        QCOMPARE(days[1].date(), QStringLiteral("2014年01月01日"));
        QCOMPARE(days[1].week(), QStringLiteral("星期三"));
        QCOMPARE(days[1].weather(), QStringLiteral("小到中雪"));
        QCOMPARE(days[1].images(), (QStringList{"0012", "0019"}));
        QCOMPARE(days[1].wind(), QStringLiteral("西北风4-5级转3-4级"));
        QVERIFY(days[1].type());

        QCOMPARE(days[2].day(), QStringLiteral("后天"));
        QCOMPARE(days[2].date(), QStringLiteral("2014年01月02日"));
        QCOMPARE(days[2].week(), QStringLiteral("星期四"));
        QCOMPARE(days[2].temperature(), QStringLiteral("4℃~-6℃"));
        // 阴转晴 gives two day codes: 0015 and 0009.
        QCOMPARE(days[2].images(), (QStringList{"0015", "0009"}));

        // The car-wash advice is on every day's record; the row of today shows it.
        for (const WeatherModel &day : days) {
            QCOMPARE(day.city(), QStringLiteral("北京"));
            QCOMPARE(day.car(), QStringLiteral("较适宜洗车"));
        }
    }

    // A malformed "date_y": today as sent, the later days keep their
    // forecast but show no date and no weekday.
    void malformedDateKeepsTheForecast()
    {
        // This fixture sends date_y as 2013/5/6, which the date parsing rejects.
        const QJsonValue info = weatherInfo(QStringLiteral("baddate.json"));
        const std::optional<WeatherModel> today = WeatherModel::initWithDictionary(info, 1);
        QCOMPARE(today->date(), QStringLiteral("2013/5/6"));
        QCOMPARE(today->week(), QStringLiteral("星期一"));
        const std::optional<WeatherModel> tomorrow = WeatherModel::initWithDictionary(info, 2);
        QCOMPARE(tomorrow->day(), QStringLiteral("明天"));
        QCOMPARE(tomorrow->date(), QString());
        QCOMPARE(tomorrow->week(), QString());
        QCOMPARE(tomorrow->weather(), QStringLiteral("多云"));
        QCOMPARE(tomorrow->temperature(), QStringLiteral("26℃~19℃"));
        // A plain text with neither mark gives its day and night codes, 0005 and 1005.
        QCOMPARE(tomorrow->images(), (QStringList{"0005", "1005"}));
        const std::optional<WeatherModel> after = WeatherModel::initWithDictionary(info, 3);
        QCOMPARE(after->day(), QStringLiteral("后天"));
        QCOMPARE(after->date(), QString());
        QCOMPARE(after->weather(), QStringLiteral("阵雨"));
    }

    void noRecord_data()
    {
        QTest::addColumn<QJsonValue>("value");
        // tag is the day number passed to initWithDictionary.
        QTest::addColumn<int>("tag");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 1;
        QTest::newRow("JSON null") << QJsonValue(QJsonValue::Null) << 2;
        QTest::newRow("empty string") << QJsonValue(QStringLiteral("")) << 1;
        // Day numbers outside 1 to 3 give no record, even for a good feed.
        QTest::newRow("day 0") << weatherInfo(QStringLiteral("beijing.json")) << 0;
        QTest::newRow("day 4") << weatherInfo(QStringLiteral("beijing.json")) << 4;
    }

    void noRecord()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, tag);
        QVERIFY(!WeatherModel::initWithDictionary(value, tag));
    }

    // An object without the forecast's keys still gives a day, with nothing
    // to show but its heading and the unknown weather's icons; no advice
    // reads "(null)洗车".
    void emptyObject()
    {
        const std::optional<WeatherModel> day = WeatherModel::initWithDictionary(QJsonObject(), 2);
        QVERIFY(day);
        QCOMPARE(day->day(), QStringLiteral("明天"));
        QVERIFY(day->weather().isEmpty());
        QVERIFY(day->date().isEmpty());
        // An empty weather text falls back to 0027 and 1027.
        QCOMPARE(day->images(), (QStringList{"0027", "1027"}));
        QCOMPARE(day->car(), QString());
    }
};

LUMENAR_TEST(TestWeatherModel)

#include "tst_weathertexts.moc"
