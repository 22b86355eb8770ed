// The weather screen on a scripted server: the three forecast rows, the
// restriction panel or the plain header for each kind of restriction answer,
// the city button's title, what each forecast answer does to the rows shown,
// and every document of the JSON corpus fed to both answers.
#include "WeatherFixture.h"

#include <cmath>

#include "support/JsonCorpus.h"
#include "support/TestRegistry.h"

#include "weather/CarLimitView.h"
#include "weather/WeatherCell.h"
#include "widgets/ScrollTableView.h"

#include <QImage>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

class TestWeatherScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<WeatherFixture> m_fx;

    // Callers script the fixture's answers first and wait with settled() afterwards; the fixed
    // 320-pixel width is what the button and badge geometry checks below measure against.
    std::unique_ptr<WeatherViewController> open(const QString &city)
    {
        auto screen = std::make_unique<WeatherViewController>(city);
        screen->resize(320, 460);
        screen->show();
        return screen;
    }

    // Reads the heading of every row the table reports, in order; a row whose cell is not a
    // WeatherCell gives an empty string at that position, so a wrong cell type shows up as a
    // mismatch rather than a crash.
    static QStringList headings(WeatherViewController *screen)
    {
        QStringList out;
        for (int row = 0; row < screen->weatherTableView()->numberOfRows(); ++row) {
            auto *cell = qobject_cast<WeatherCell *>(screen->weatherTableView()->cellForRow(row));
            out << (cell ? cell->headingText() : QString());
        }
        return out;
    }

private Q_SLOTS:
    void init() { m_fx = std::make_unique<WeatherFixture>(); }
    void cleanup() { m_fx.reset(); }

    // Today's car-wash badge is coloured by what the feed's word advises:
    // green when washing is advisable, amber when it is not, both readable
    // with white text.
    void carWashBadgeByMeaning_data()
    {
        // Each row names the feed's car-wash word and whether it counts as advisable: the first
        // two are advisable, the last two are not.
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("advisable");
        QTest::newRow("适宜") << QStringLiteral("适宜") << true;
        QTest::newRow("较适宜") << QStringLiteral("较适宜") << true;
        QTest::newRow("较不宜") << QStringLiteral("较不宜") << false;
        QTest::newRow("不宜") << QStringLiteral("不宜") << false;
    }

    void carWashBadgeByMeaning()
    {
        QFETCH(QString, index);
        QFETCH(bool, advisable);
        // Starts from the Beijing feed and swaps only its "index_xc" value, so every row draws the
        // same day with a different word.
        QByteArray body = WeatherFixture::file(QStringLiteral("beijing.json"));
        const QByteArray word = QByteArray("\"index_xc\": \"较适宜\"");
        // Guards the substitution: if the fixture's exact key-and-value text changed, replace()
        // would do nothing and every row would silently test the original word.
        QVERIFY(body.contains(word));
        body.replace(word, QByteArray("\"index_xc\": \"") + index.toUtf8() + '"');
        m_fx->forecast(QStringLiteral("101010100"), body);
        // limit_none.json gives no panel (see restrictionAnswers), so the table starts at the top
        // and only the forecast differs between rows.
        m_fx->plateRule(WeatherFixture::file(QStringLiteral("limit_none.json")));
        auto screen = open(QStringLiteral("北京"));
        QVERIFY(WeatherFixture::settled(screen.get()));
        auto *today = qobject_cast<WeatherCell *>(screen->weatherTableView()->cellForRow(0));
        QVERIFY(today);
        // The cell appends the fixed suffix 洗车 to the feed's word, so "不宜" shows as "不宜洗车".
        QCOMPARE(today->carText(), index + QStringLiteral("洗车"));
        const QRect badge = today->carBadgeRect();
        QVERIFY(!badge.isEmpty());
        // The badge must be non-empty and lie wholly inside the cell before its pixels are
        // sampled.
        QVERIFY(today->rect().contains(badge));
        // The pill's ground, left of its centred text.
        const QImage drawn = today->grab().toImage();
        const qreal ratio = drawn.devicePixelRatio();
        // Samples three logical pixels in from the badge's left edge at its vertical centre, clear
        // of the centred text; grab() gives an image in device pixels, so the logical point is
        // scaled by the ratio, e.g. (40, 12) becomes (80, 24) at ratio 2.
        const QColor ground = drawn.pixelColor(QPointF(badge.left() + 3, badge.center().y() + 0.5).toPoint() * ratio);
        // The hue is checked by channel order: advisable needs green above both red and blue,
        // inadvisable needs red above green above blue, an amber order.
        if (advisable)
            QVERIFY2(ground.green() > ground.red() && ground.green() > ground.blue(), qPrintable(ground.name()));
        else
            QVERIFY2(ground.red() > ground.green() && ground.green() > ground.blue(), qPrintable(ground.name()));
        // Relative luminance: each channel is linearised (divided by 12.92 at or below 0.03928,
        // otherwise offset and raised to 2.4), then weighted 0.2126, 0.7152 and 0.0722.
        auto luminance = [](const QColor &c) {
            auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        // White text has luminance 1, hence 1 + 0.05 = 1.05 on top; a ground of luminance 0.18
        // gives 1.05 / 0.23 ≈ 4.57 and passes, one of 0.20 gives 4.2 and fails.
        QVERIFY2((1.05 / (luminance(ground) + 0.05)) >= 4.5, qPrintable(ground.name()));
        // Ties the drawn colour to carBadgeColour(), so the palette and the painting cannot drift
        // apart.
        QCOMPARE(ground, WeatherCell::carBadgeColour(today->carText()));
    }

    // The forecast of the city's code and the restriction of its name.
    void forecastAndPanel()
    {
        m_fx->forecast(QStringLiteral("101010100"), WeatherFixture::file(QStringLiteral("beijing.json")));
        m_fx->plateRule(WeatherFixture::file(QStringLiteral("limit_beijing.json")));
        auto screen = open(QStringLiteral("北京"));
        QCOMPARE(screen->titleText(), QStringLiteral("天气限行"));
        // The name is already resolved to this code before any answer has been awaited.
        QCOMPARE(screen->cityCode(), QStringLiteral("101010100"));
        QVERIFY(screen->right_Button()->isVisible());
        // Every check from here on reads state that only exists once the answers have been
        // handled, so this wait comes first.
        QVERIFY(WeatherFixture::settled(screen.get()));

        QCOMPARE(screen->weatherArray().size(), 3);
        // The later headings' dates and weekdays are computed from today's 2013年12月31日, across the
        // year end.
        QCOMPARE(headings(screen.get()),
                 (QStringList{"今天  2013年12月31日  星期二", "明天  2014年01月01日  星期三",
                              "后天  2014年01月02日  星期四"}));
        auto *today = qobject_cast<WeatherCell *>(screen->weatherTableView()->cellForRow(0));
        auto *tomorrow = qobject_cast<WeatherCell *>(screen->weatherTableView()->cellForRow(1));
        QCOMPARE(today->carText(), QStringLiteral("较适宜洗车"));
        // Only today's row shows the car-wash advice; the later rows show an empty string although
        // their records hold the same advice (see TestWeatherModel).
        QCOMPARE(tomorrow->carText(), QString());

        QVERIFY(screen->carLimitView());
        QVERIFY(screen->carLimitView()->isVisible());
        QCOMPARE(screen->carLimitView()->todayText(), QStringLiteral("1和6"));
        QCOMPARE(screen->carLimitView()->tomorrowText(), QStringLiteral("不限行"));
        // With the panel shown, the table starts right under it, at the panel's fixed height.
        QCOMPARE(screen->weatherTableView()->y(), CarLimitView::kHeight);
        QCOMPARE(screen->right_Button()->text(), QStringLiteral("北京"));

        // What went over the wire: the feed by code, the rule by name (escaped).
        QCOMPARE(m_fx->stub.lastFor(QStringLiteral("/data/101010100.html")).method, QByteArray("GET"));
        // The whole request target is compared, so the parameter order and the percent-encoded
        // UTF-8 city name are pinned exactly.
        QCOMPARE(m_fx->stub.lastFor(QStringLiteral("/api.php")).target,
                 QByteArray("/api.php?m=app_car&a=get_plate_rule&&vantaid=1024&city=%E5%8C%97%E4%BA%AC&datatype=json"));
    }

    // Every kind of restriction answer: the panel only for a non-zero
    // "citytype"; otherwise the plain header, which names the city on the
    // button (also when the answer has no record or the request fails).
    void restrictionAnswers_data()
    {
        // status is the HTTP status the stub answers with; panel says whether a CarLimitView must
        // exist; today and tomorrow are checked only when it does.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("tomorrow");
        QTest::newRow("no restriction in the city")
            << WeatherFixture::file(QStringLiteral("limit_none.json")) << 200 << false << QString() << QString();
        QTest::newRow("refused, empty value")
            << WeatherFixture::file(QStringLiteral("limit_empty.json")) << 200 << false << QString() << QString();
        // A status without "value" and a "value" that is a list, even one holding a non-zero
        // citytype, both count as no record.
        QTest::newRow("no value") << QByteArray("{\"status\":1,\"msg\":\"\"}") << 200 << false << QString()
                                  << QString();
        QTest::newRow("value a list") << QByteArray("{\"status\":1,\"value\":[{\"citytype\":1}]}") << 200 << false
                                      << QString() << QString();
        QTest::newRow("empty object") << QByteArray("{}") << 200 << false << QString() << QString();
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 200 << false << QString() << QString();
        // A failed request falls back to the plain header just as a refused one does.
        QTest::newRow("server error") << QByteArray("{}") << 500 << false << QString() << QString();
        // A citytype sent as the text "2" still counts as non-zero, and "2,7" is shown as 2和7.
        QTest::newRow("type as text, both days")
            << QByteArray("{\"status\":1,\"value\":{\"citytype\":\"2\",\"today\":\"2,7\",\"tomorrow\":\"3,8\"}}") << 200
            << true << "2和7"
            << "3和8";
        // Day values of "0" show 不限行 while the panel itself stays.
        QTest::newRow("weekend") << QByteArray(
                                        "{\"status\":1,\"value\":{\"citytype\":1,\"today\":\"0\",\"tomorrow\":\"0\"}}")
                                 << 200 << true << "不限行"
                                 << "不限行";
        QTest::newRow("days missing") << QByteArray("{\"status\":1,\"value\":{\"citytype\":1}}") << 200 << true
                                      << "不限行"
                                      << "不限行";
    }

    void restrictionAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, panel);
        QFETCH(QString, today);
        QFETCH(QString, tomorrow);
        // 青岛 resolves to this code; scripting its forecast lets the last check show that the rows
        // arrive whatever the restriction answer was.
        m_fx->forecast(QStringLiteral("101120201"), WeatherFixture::file(QStringLiteral("leapday.json")));
        m_fx->plateRule(body, status);
        auto screen = open(QStringLiteral("青岛"));
        QVERIFY(WeatherFixture::settled(screen.get()));
        // hasHeader() holds in every row, panel or not, and the button names the city in both
        // cases.
        QVERIFY(screen->hasHeader());
        QCOMPARE(screen->right_Button()->text(), QStringLiteral("青岛"));
        QCOMPARE(bool(screen->carLimitView()), panel);
        // The table moves down by the panel's height only when the panel exists.
        QCOMPARE(screen->weatherTableView()->y(), panel ? CarLimitView::kHeight : 0);
        if (panel) {
            QCOMPARE(screen->carLimitView()->todayText(), today);
            QCOMPARE(screen->carLimitView()->tomorrowText(), tomorrow);
        }
        // The forecast does not depend on the restriction.
        QCOMPARE(screen->weatherArray().size(), 3);
    }

    // The rows after a second answer to the forecast request: a forecast
    // replaces them, a document without "weatherinfo" empties them, an
    // unreadable body or a failure leaves them.
    void laterForecastAnswers_data()
    {
        // weathers lists, in order, the weather text of each row expected after the second answer;
        // an empty list means no rows.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("weathers");
        // The Beijing feed's three weather texts, which stay when the second answer cannot be
        // used.
        const QStringList before{"晴转多云", "小到中雪", "阴转晴"};
        QTest::newRow("another forecast") << WeatherFixture::file(QStringLiteral("leapday.json")) << 200
                                          << QStringList{"多云转小到中雨", "大到暴雨", "雷阵雨伴有冰雹"};
        QTest::newRow("no weatherinfo") << WeatherFixture::file(QStringLiteral("noinfo.json")) << 200 << QStringList();
        // "weatherinfo" present but not an object, and a top-level null, empty the rows like a
        // missing key does.
        QTest::newRow("weatherinfo empty text") << QByteArray("{\"weatherinfo\":\"\"}") << 200 << QStringList();
        QTest::newRow("JSON null") << QByteArray("null") << 200 << QStringList();
        // A truncated document, an empty body and a 404 all leave the first answer's rows in
        // place.
        QTest::newRow("cut off") << QByteArray("{\"weatherinfo\":{\"city\":") << 200 << before;
        QTest::newRow("empty body") << QByteArray() << 200 << before;
        QTest::newRow("not found") << QByteArray("{}") << 404 << before;
    }

    void laterForecastAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QStringList, weathers);
        m_fx->forecast(QStringLiteral("101010100"), WeatherFixture::file(QStringLiteral("beijing.json")));
        m_fx->plateRule(WeatherFixture::file(QStringLiteral("limit_none.json")));
        auto screen = open(QStringLiteral("北京"));
        QVERIFY(WeatherFixture::settled(screen.get()));
        QCOMPARE(screen->weatherArray().size(), 3);

        // Rescripting the same path replaces the first answer; SendRequest() asks again for the
        // same code, and settled() waits for the new answer.
        m_fx->forecast(QStringLiteral("101010100"), body, status);
        screen->SendRequest();
        QVERIFY(WeatherFixture::settled(screen.get()));
        QStringList shown;
        for (const WeatherModel &day : screen->weatherArray())
            shown << day.weather();
        QCOMPARE(shown, weathers);
        // The table must follow the model: its row count equals the kept or replaced list.
        QCOMPARE(screen->weatherTableView()->numberOfRows(), weathers.size());
    }

    // A city "weather.dat" does not hold: no forecast, the restriction all the same.
    void cityWithoutCode()
    {
        // Only the rule is scripted; no forecast answer exists for this screen.
        m_fx->plateRule(WeatherFixture::file(QStringLiteral("limit_none.json")));
        auto screen = open(QStringLiteral("香格里拉"));
        // A city the lookup does not know leaves the code null, not merely empty.
        QVERIFY(screen->cityCode().isNull());
        QVERIFY(WeatherFixture::settled(screen.get()));
        QCOMPARE(screen->weatherArray().size(), 0);
        // Exactly one rule request goes out for the unknown city.
        QCOMPARE(m_fx->stub.countFor(QStringLiteral("/api.php")), 1);
        QCOMPARE(screen->right_Button()->text(), QStringLiteral("香格里拉"));
    }

    // Names of 4 characters or more are cut to 4 on the button.
    void cityButtonTitle_data()
    {
        // title is what cityButtonTitle() must return for the name.
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("title");
        QTest::newRow("two") << "北京"
                             << "北京";
        QTest::newRow("three") << "石家庄"
                               << "石家庄";
        QTest::newRow("four") << "呼和浩特"
                              << "呼和浩特";
        // QString length counts UTF-16 units; these characters take one each, so the cut keeps
        // four of them.
        QTest::newRow("five") << "乌鲁木齐市"
                              << "乌鲁木齐";
        QTest::newRow("long") << "西双版纳傣族自治州"
                              << "西双版纳";
        QTest::newRow("one") << "沪"
                             << "沪";
        // An empty name stays empty.
        QTest::newRow("empty") << ""
                               << "";
    }

    void cityButtonTitle()
    {
        QFETCH(QString, city);
        QFETCH(QString, title);
        QCOMPARE(WeatherViewController::cityButtonTitle(city), title);
    }

    // The button shows the cut name whole, inside the bar.
    void longNameOnTheButton()
    {
        m_fx->plateRule(WeatherFixture::file(QStringLiteral("limit_none.json")));
        auto screen = open(QStringLiteral("乌鲁木齐市"));
        QVERIFY(WeatherFixture::settled(screen.get()));
        QPushButton *button = screen->right_Button();
        QCOMPARE(button->text(), QStringLiteral("乌鲁木齐"));
        // The text's advance in the button's own font must be narrower than the button, so nothing
        // is elided.
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        // QRect::right() is inclusive, so a right edge of width − 1 means the button ends exactly
        // at the screen's edge: 319 at width 320.
        QCOMPARE(button->geometry().right(), screen->width() - 1);
        // The button starts right of the title label's midpoint, keeping it off the centred title.
        QVERIFY(button->x() > screen->titleLabel()->x() + screen->titleLabel()->width() / 2);
    }

    // The restricted numbers of one day, as the panel shows them.
    void restrictionText_data()
    {
        // value is one day's field from the rule record, as a JSON value of any type.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        // Comma-separated numbers are joined by 和, in their order.
        QTest::newRow("two numbers") << QJsonValue(QStringLiteral("1,6")) << "1和6";
        QTest::newRow("ending in zero") << QJsonValue(QStringLiteral("5,0")) << "5和0";
        QTest::newRow("four numbers") << QJsonValue(QStringLiteral("1,3,5,7")) << "1和3和5和7";
        // Leading whitespace is dropped before splitting.
        QTest::newRow("leading space") << QJsonValue(QStringLiteral(" 2,7")) << "2和7";
        QTest::newRow("one number") << QJsonValue(QStringLiteral("4")) << "4";
        // A JSON number is shown as its digits too.
        QTest::newRow("a number") << QJsonValue(9) << "9";
        QTest::newRow("zero") << QJsonValue(QStringLiteral("0")) << "不限行";
        // A first number of 0 means no restriction for the whole day, even when more numbers
        // follow.
        QTest::newRow("zero first") << QJsonValue(QStringLiteral("0,5")) << "不限行";
        // Text with no number, an empty string and an absent value all read 不限行.
        QTest::newRow("no number") << QJsonValue(QStringLiteral("单双号")) << "不限行";
        QTest::newRow("empty") << QJsonValue(QStringLiteral("")) << "不限行";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "不限行";
    }

    void restrictionText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(CarLimitView::restrictionText(value), text);
    }

    void panelWithoutRecord()
    {
        // Without a record the panel holds null texts for both days yet still paints at its full
        // size, so grab() must give a non-null pixmap.
        CarLimitView view(QRect(0, 0, 320, CarLimitView::kHeight), std::nullopt);
        QVERIFY(view.todayText().isNull());
        QVERIFY(view.tomorrowText().isNull());
        QVERIFY(!view.grab().isNull());
    }

    // No document of the corpus crashes or stalls either answer, and a good
    // answer afterwards shows as usual.
    void corpusBodies()
    {
        // Each document carries its bytes and a name; the name labels any failure.
        const QList<JsonCorpus::Document> documents = JsonCorpus::documents();
        // Guards against an empty or missing corpus making the loop vacuous.
        QVERIFY(documents.size() > 100);
        m_fx->plateRule(WeatherFixture::file(QStringLiteral("limit_none.json")));
        auto screen = open(QStringLiteral("北京"));
        QVERIFY(WeatherFixture::settled(screen.get()));
        for (const JsonCorpus::Document &doc : documents) {
            // The same bytes answer both requests at once, so every document is tried both as a
            // forecast and as a rule.
            m_fx->forecast(QStringLiteral("101010100"), doc.bytes);
            m_fx->plateRule(doc.bytes);
            screen->SendRequest();
            screen->SendLimitRequest();
            // A false settled() means a document left a request unanswered or hung the screen;
            // that document's name is printed.
            QVERIFY2(WeatherFixture::settled(screen.get()), qPrintable(doc.name));
            // No document can produce more than three days.
            QVERIFY(screen->weatherArray().size() <= 3);
        }
        // Good answers after the whole corpus must restore the usual screen: three days with
        // computed dates and the panel's 1和6.
        m_fx->forecast(QStringLiteral("101010100"), WeatherFixture::file(QStringLiteral("beijing.json")));
        m_fx->plateRule(WeatherFixture::file(QStringLiteral("limit_beijing.json")));
        screen->SendRequest();
        screen->SendLimitRequest();
        QVERIFY(WeatherFixture::settled(screen.get()));
        QCOMPARE(screen->weatherArray().size(), 3);
        QCOMPARE(screen->weatherArray().at(1).date(), QStringLiteral("2014年01月01日"));
        QVERIFY(screen->carLimitView());
        QCOMPARE(screen->carLimitView()->todayText(), QStringLiteral("1和6"));
    }
};

LUMENAR_TEST(TestWeatherScreen)

#include "tst_weatherscreen.moc"
