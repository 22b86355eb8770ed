// The weather module on the demo platform. The platform's side: a forecast
// dated today for every city of "weather.dat", with plausible values, and
// plate rules for a few cities, "不限行" elsewhere, refusing bad input with a
// message. Then the client: the menu's weather entry opens 北京 with three
// forecast rows, and 青岛 chosen in the city pane gets its own three.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/MenuEntry.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/PhoneWindow.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "platform/Defaults.h"
#include "service/NetURL.h"
#include "weather/CarLimitView.h"
#include "weather/WeatherCell.h"
#include "weather/WeatherCities.h"
#include "weather/WeatherRightViewController.h"
#include "weather/WeatherString.h"
#include "weather/WeatherViewController.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/ScrollTableView.h"

#include <QDate>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

} // namespace

// Queries the demo platform's HTTP routes directly, without the client's screens, for forecasts
// and plate rules; one platform serves every test of this class.
class TestWeatherRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    // Started once in initTestCase with its database inside m_dir, so the database lives as long
    // as the class.
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;

    // Fetches url and returns the HTTP status along with the body parsed as a JSON object; a body
    // that is not a JSON object comes back as an empty object.
    QPair<int, QJsonObject> get(const QUrl &url)
    {
        QNetworkRequest request(url);
        // AlwaysNetwork stops a cached answer from standing in for the platform's reply.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        QNetworkReply *reply = m_network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        // Waiting only while the reply is unfinished avoids sitting out the whole timeout on a
        // reply that is already done; after a timeout the status attribute is missing and reads as
        // 0.
        if (!reply->isFinished())
            done.wait(kWaitMs);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return {status, body};
    }

    QJsonObject plateRule(const QString &vantaId, const QString &city)
    {
        // Uses the client's own URL builder, so the check also covers how NetURL puts the
        // enterprise id and the city into the query.
        return get(NetURL::VantaGetCarLimitVantaId(vantaId, city)).second;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        // The platform keeps its state in a SQLite file inside the new temporary folder, so each
        // run begins without an old database file.
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("weather.sqlite"))));
        m_platform->pointClientHere();
    }

    void cleanupTestCase()
    {
        // The platform is stopped before the home it was pointed at is dropped, the reverse of the
        // order they were created in.
        m_platform.reset();
        m_home.reset();
    }

    // Every city the client can ask for, dated today, with three days of
    // weather the icons know, ranges high to low, and wind.
    void forecastForEveryCity()
    {
        const QDate today = QDate::currentDate();
        // The date is built from today's unpadded numbers, for example 2024年7月5日, and compared
        // with each feed's date_y, so the platform must date every forecast today.
        const QString date = QStringLiteral("%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day());
        // Keys are city names and values are their feed codes; each code's feed must report its
        // own key as the city.
        const QHash<QString, QString> &codes = WeatherCities::codes();
        QSet<QString> weathers;
        for (auto it = codes.begin(); it != codes.end(); ++it) {
            const auto [status, body] = get(NetURL::weatherURL(*it));
            QCOMPARE(status, 200);
            const QJsonObject info = body.value(QStringLiteral("weatherinfo")).toObject();
            QCOMPARE(info.value(QStringLiteral("city")).toString(), it.key());
            QCOMPARE(info.value(QStringLiteral("date_y")).toString(), date);
            QVERIFY(info.value(QStringLiteral("week")).toString().startsWith(QStringLiteral("星期")));
            QVERIFY(!info.value(QStringLiteral("index_xc")).toString().isEmpty());
            // Temperatures read as high℃~low℃ and either part may be negative; the high must
            // exceed the low, and both must stay within 45 and -40.
            static const QRegularExpression range(QStringLiteral("^(-?\\d+)℃~(-?\\d+)℃$"));
            for (int day = 1; day <= 3; ++day) {
                const QString weather = info.value(QStringLiteral("weather%1").arg(day)).toString();
                // The texts of all cities and days are collected so the checks after the loop can
                // look for variety across the whole feed.
                weathers.insert(weather);
                for (const QString &code : WeatherString::calculateWeatherImages(weather))
                    QVERIFY2(!code.endsWith(QStringLiteral("027")), qPrintable(weather));
                const QRegularExpressionMatch m = range.match(info.value(QStringLiteral("temp%1").arg(day)).toString());
                QVERIFY2(m.hasMatch(), qPrintable(it.key()));
                QVERIFY(m.captured(1).toInt() > m.captured(2).toInt());
                QVERIFY(m.captured(1).toInt() < 45 && m.captured(2).toInt() > -40);
                QVERIFY(!info.value(QStringLiteral("wind%1").arg(day)).toString().isEmpty());
            }
        }
        // Changes ("转") and ranges ("到") among them.
        QVERIFY(std::any_of(weathers.begin(), weathers.end(), [](const QString &w) { return w.contains(u'转'); }));
        QVERIFY(std::any_of(weathers.begin(), weathers.end(), [](const QString &w) { return w.contains(u'到'); }));
        // A code that is not in the city list gets a 404 rather than a forecast.
        QCOMPARE(get(NetURL::weatherURL(QStringLiteral("101999999"))).first, 404);
    }

    void plateRules_data()
    {
        QTest::addColumn<QString>("vantaId");
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("citytype"); // -1: refused with a message
        QTest::newRow("Beijing") << "1024"
                                 << "北京" << 1 << 1;
        QTest::newRow("Chengdu") << "1024"
                                 << "成都" << 1 << 1;
        QTest::newRow("Qingdao") << "1024"
                                 << "青岛" << 1 << 0;
        // A city without a rule still gets status 1, with citytype 0, the same as 青岛.
        QTest::newRow("unknown city") << "1024"
                                      << "香格里拉" << 1 << 0;
        // Enterprise 77 is refused with status 0, in the same way as missing input.
        QTest::newRow("other enterprise") << "77"
                                          << "北京" << 0 << -1;
        QTest::newRow("no city") << "1024"
                                 << "" << 0 << -1;
        QTest::newRow("blank city") << "1024"
                                    << "  " << 0 << -1;
        // Status 1 with citytype 0 shows that the "&vantaid=77" stayed part of the city text
        // instead of replacing the enterprise id, which would have given status 0.
        QTest::newRow("injected key") << "1024"
                                      << "北京&vantaid=77" << 1 << 0;
    }

    // Checks one plate-rule answer: first the status, then either a refusal message or the city
    // type and the plate tails for today and tomorrow.
    void plateRules()
    {
        QFETCH(QString, vantaId);
        QFETCH(QString, city);
        QFETCH(int, status);
        QFETCH(int, citytype);
        const QJsonObject answer = plateRule(vantaId, city);
        QCOMPARE(answer.value(QStringLiteral("status")).toInt(), status);
        if (citytype < 0) {
            QVERIFY(!answer.value(QStringLiteral("msg")).toString().isEmpty());
            return;
        }
        const QJsonObject value = answer.value(QStringLiteral("value")).toObject();
        QCOMPARE(value.value(QStringLiteral("citytype")).toInt(), citytype);
        const QDate today = QDate::currentDate();
        // Tomorrow is checked against its own weekday, so a run on a Friday expects a weekend
        // answer for tomorrow.
        for (const auto &[key, date] : {std::pair{"today", today}, std::pair{"tomorrow", today.addDays(1)}}) {
            const QString tails = value.value(QLatin1String(key)).toString();
            // dayOfWeek counts Monday as 1, so values up to 5 are Monday to Friday.
            const bool workday = date.dayOfWeek() <= 5;
            // Where nothing is restricted, the tails must render as 不限行 through the client's own
            // CarLimitView; otherwise they are two single digits joined by a comma, such as 4,9.
            if (citytype == 0 || !workday)
                QCOMPARE(CarLimitView::restrictionText(tails), QStringLiteral("不限行"));
            else
                QVERIFY2(QRegularExpression(QStringLiteral("^\\d,\\d$")).match(tails).hasMatch(), qPrintable(tails));
        }
    }
};

LUMENAR_TEST(TestWeatherRoutes)

class TestWeatherE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    // Created in init only after the platform is running, so the delegate's launch talks to that
    // platform.
    std::unique_ptr<LumenarAppDelegate> m_app;

    // Follows the container, then its navigation root, then the screen, and returns null as soon
    // as any link is missing or of another type, so QTRY loops can poll it before the screen
    // exists.
    WeatherViewController *weatherScreen() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        auto *nav = c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
        return nav ? qobject_cast<WeatherViewController *>(nav->rootViewController()) : nullptr;
    }

    // With LUMENAR_WEATHER_SHOTS set to a folder, the window is saved there.
    void shot(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("LUMENAR_WEATHER_SHOTS");
        if (dir.isEmpty())
            return;
        // The folder is created first, because saving into a folder that does not exist would
        // fail.
        QDir().mkpath(dir);
        m_app->window()->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    // Waits until the screen holds three days, then checks each row's model and cell against 今天,
    // 明天 and 后天 in that order, that the first cell shows driving-limit text, and that the right
    // button takes the city's name.
    static void checkRows(WeatherViewController *screen, const QString &city)
    {
        QTRY_COMPARE_WITH_TIMEOUT(screen->weatherArray().size(), 3, kWaitMs);
        const QStringList days{"今天", "明天", "后天"};
        for (int row = 0; row < 3; ++row) {
            const WeatherModel &day = screen->weatherArray().at(row);
            QCOMPARE(day.city(), city);
            QCOMPARE(day.day(), days.at(row));
            QVERIFY(!day.date().isEmpty());
            QVERIFY(day.week().startsWith(QStringLiteral("星期")));
            QVERIFY(!day.weather().isEmpty());
            QVERIFY(!day.temperature().isEmpty());
            auto *cell = qobject_cast<WeatherCell *>(screen->weatherTableView()->cellForRow(row));
            QVERIFY(cell);
            QVERIFY(cell->headingText().startsWith(days.at(row)));
        }
        QVERIFY(!qobject_cast<WeatherCell *>(screen->weatherTableView()->cellForRow(0))->carText().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(screen->right_Button()->text(), city, kWaitMs);
    }

private Q_SLOTS:
    // Runs before each test, so every test gets a new home, a platform on a fresh state file and a
    // newly launched app; the launch must report complete before the test goes on.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("state.sqlite"))));
        m_platform->pointClientHere();
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
    }

    // Tears down in reverse order: the app before the platform it talks to, and the home last.
    void cleanup()
    {
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void beijingThenQingdao()
    {
        // The menu is used only once the container exists and is not in the middle of a slide.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);
        QVERIFY(chooseMenuEntry(m_app->leftController(), QStringLiteral("天气限行")));
        QTRY_VERIFY_WITH_TIMEOUT(weatherScreen(), kWaitMs);
        WeatherViewController *beijing = weatherScreen();
        QCOMPARE(beijing->city(), QStringLiteral("北京"));
        QCOMPARE(beijing->titleText(), QStringLiteral("天气限行"));
        RSwipeViewController *container = m_app->swipeViewController();
        // The weather screen allows panning both ways, and its right side is the delegate's city
        // pane.
        QCOMPARE(container->panType(), PanType::Both);
        QCOMPARE(container->rightViewController(), m_app->weatherRightVc());
        checkRows(beijing, QStringLiteral("北京"));
        // A failed QCOMPARE inside checkRows returns only from the helper, so the test checks for
        // a failure here and stops.
        if (QTest::currentTestFailed())
            return;
        // Beijing restricts driving: the panel is there, whatever the day.
        QTRY_VERIFY_WITH_TIMEOUT(beijing->carLimitView(), kWaitMs);
        // The shot is taken only when no slide is running, so the saved window is not caught
        // mid-animation.
        QTRY_VERIFY_WITH_TIMEOUT(!container->isSliding(), kWaitMs);
        shot(QStringLiteral("e2e-beijing"));

        // The city pane from the button, and 青岛 among the hot cities.
        QTest::mouseClick(beijing->right_Button(), Qt::LeftButton);
        // The pane counts as open once showRight is set and the slide has ended.
        QTRY_VERIFY_WITH_TIMEOUT(container->showRight() && !container->isSliding(), kWaitMs);
        auto *pane = qobject_cast<WeatherRightViewController *>(container->rightViewController());
        QVERIFY(pane && pane->isVisible());
        shot(QStringLiteral("e2e-city-pane"));
        // Index 11 is the last hot button, 青岛, and its text is confirmed before the click.
        QPushButton *qingdao = pane->hotButtons().at(11);
        QCOMPARE(qingdao->text(), QStringLiteral("青岛"));
        QTest::mouseClick(qingdao, Qt::LeftButton);
        // Choosing a city replaces the centre screen, so the new screen is looked up again instead
        // of reusing the 北京 pointer.
        QTRY_VERIFY_WITH_TIMEOUT(weatherScreen() && weatherScreen()->city() == QStringLiteral("青岛"), kWaitMs);
        WeatherViewController *screen = weatherScreen();
        checkRows(screen, QStringLiteral("青岛"));
        if (QTest::currentTestFailed())
            return;
        // 青岛 has no driving restriction, so no limit panel appears.
        QVERIFY(!screen->carLimitView());
        // Choosing a city from the pane keeps panning open on both sides.
        QCOMPARE(container->panType(), PanType::Both);
        QTRY_VERIFY_WITH_TIMEOUT(!container->isSliding(), kWaitMs);
        shot(QStringLiteral("e2e-qingdao"));
    }
};

LUMENAR_TEST(TestWeatherE2E)

#include "tst_weather_e2e.moc"
