// The city pane and the packaged data behind it: the hot-city grid, the
// provinces in the file's own order, sections that open to their cities, a
// city-like province as a single row, and a chosen city's screen in the
// centre. Then the data files (every city has a code) and the icons (every
// code has one, day and night drawn differently).
#include "WeatherFixture.h"

#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "weather/WeatherCities.h"
#include "weather/WeatherIcon.h"
#include "weather/WeatherRightViewController.h"
#include "weather/WeatherString.h"
#include "widgets/Appearance.h"
#include "widgets/ExpandableTableView.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

class TestWeatherPane : public QObject
{
    Q_OBJECT
    std::unique_ptr<WeatherFixture> m_fx;
    std::unique_ptr<WeatherRightViewController> m_pane;
    std::unique_ptr<RSwipeViewController> m_container;

    WeatherViewController *centre() const
    {
        auto *nav = qobject_cast<NavigationController *>(m_container->rootViewController());
        return nav ? qobject_cast<WeatherViewController *>(nav->rootViewController()) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { Appearance::apply(); }

    void init()
    {
        m_fx = std::make_unique<WeatherFixture>();
        m_fx->plateRule(WeatherFixture::file(QStringLiteral("limit_none.json")));
        m_pane = std::make_unique<WeatherRightViewController>();
        m_pane->resize(320, 460);
        auto *nav = new NavigationController(new WeatherViewController(QStringLiteral("北京")));
        nav->setNavigationBarHidden(true);
        m_container = std::make_unique<RSwipeViewController>(nav);
        m_container->resize(320, 460);
        m_container->setPanType(PanType::Both);
        m_container->setRightViewController(m_pane.get());
        m_container->show();
        m_container->showRightViewController();
        QTRY_VERIFY(m_container->showRight() && !m_container->isSliding());
    }

    void cleanup()
    {
        m_container.reset();
        m_pane.reset();
        m_fx.reset();
    }

    void lists()
    {
        const QStringList sections = m_pane->columnLists();
        QCOMPARE(sections.first(), QStringLiteral("热门城市"));
        // The provinces as the file lists them, not sorted.
        QCOMPARE(sections.mid(1, 6), (QStringList{"北京", "上海", "天津", "重庆", "黑龙江", "吉林"}));
        QCOMPARE(sections.last(), QStringLiteral("台湾"));
        QCOMPARE(sections.size(), 1 + 34);
        QCOMPARE(m_pane->subcolumnLists().first(), WeatherRightViewController::hotCities());
        QCOMPARE(m_pane->subcolumnLists().at(sections.indexOf(QStringLiteral("北京"))), QStringList());
        QVERIFY(m_pane->subcolumnLists().at(sections.indexOf(QStringLiteral("山东"))).contains(QStringLiteral("青岛")));
        QVERIFY(m_pane->cityDictioanry().contains(QStringLiteral("热门城市")));
        QCOMPARE(m_pane->cityDictioanry().size(), 1 + 34);

        ExpandableTableView *table = m_pane->categoryTableView();
        QCOMPARE(table->rowText(0, 0), QStringLiteral("热门城市"));
        QVERIFY(table->isSectionOpen(0));
        QCOMPARE(table->numberOfRowsInSection(0), 4);
        // Within the uncovered part of the pane.
        QCOMPARE(table->geometry().right(), m_pane->width() - 1);
        QVERIFY(table->width() <= RSwipeViewController::kPaneOffset);
    }

    // Button j of hot row r is city 4(r - 1) + j.
    void hotGrid()
    {
        const QList<QPushButton *> &buttons = m_pane->hotButtons();
        QCOMPARE(buttons.size(), 12);
        QStringList texts;
        for (QPushButton *button : buttons)
            texts << button->text();
        QCOMPARE(texts,
                 (QStringList{"北京", "上海", "广州", "深圳", "苏州", "杭州", "成都", "重庆", "厦门", "宁波", "大连",
                              "青岛"}));
        QWidget *row3 = m_pane->categoryTableView()->rowWidget(0, 3);
        QVERIFY(row3->isAncestorOf(buttons.at(11)));
        QVERIFY(row3->isAncestorOf(buttons.at(8)));
        QVERIFY(buttons.at(11)->x() > buttons.at(8)->x());
        for (QPushButton *button : buttons)
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
    }

    // Tapping 青岛 puts its screen in the centre, sliding in from the pane.
    // The pane's title stays at the top while the cities scroll beneath it.
    void headerStaysPinned()
    {
        auto *header = m_pane->findChild<QLabel *>(QStringLiteral("RightPaneHeader"));
        QVERIFY(header);
        QCOMPARE(header->text(), QStringLiteral("选择城市"));
        ExpandableTableView *table = m_pane->categoryTableView();
        const QPoint before = header->mapTo(m_pane.get(), QPoint(0, 0));
        QCOMPARE(before, m_pane->contentRect().topLeft());
        QScrollBar *bar = table->verticalScrollBar();
        QVERIFY(bar->maximum() > 200);
        bar->setValue(bar->maximum());
        QCOMPARE(header->mapTo(m_pane.get(), QPoint(0, 0)), before);
        QVERIFY(header->isVisible());
        // The list starts below the header: no row hides behind it.
        QCOMPARE(table->mapTo(m_pane.get(), QPoint(0, 0)).y(), header->height());
        QCOMPARE(table->geometry().bottom(), m_pane->height() - 1);
    }

    // The hot-city rows keep the same room left and right of their buttons
    // in the app's look, and the four buttons share the width.
    void hotGridMargins()
    {
        const QList<QPushButton *> &buttons = m_pane->hotButtons();
        for (int r = 0; r < WeatherRightViewController::kHotRows; ++r) {
            QPushButton *first = buttons.at(r * WeatherRightViewController::kHotColumns);
            QPushButton *last = buttons.at(r * WeatherRightViewController::kHotColumns + 3);
            QWidget *row = first->parentWidget();
            QVERIFY(row->width() > 0);
            const int left = first->x();
            const int right = row->width() - (last->x() + last->width());
            QVERIFY2(left == right,
                     qPrintable(QStringLiteral("row %1: %2 left, %3 right").arg(r).arg(left).arg(right)));
            QVERIFY(left > 0);
            QVERIFY(qAbs(first->width() - last->width()) <= 1);
        }
    }

    void hotCityChosen()
    {
        m_fx->forecast(QStringLiteral("101120201"), WeatherFixture::file(QStringLiteral("leapday.json")));
        WeatherViewController *before = centre();
        QTest::mouseClick(m_pane->hotButtons().at(11), Qt::LeftButton);
        WeatherViewController *screen = centre();
        QVERIFY(screen && screen != before);
        QCOMPARE(screen->city(), QStringLiteral("青岛"));
        QCOMPARE(m_container->panType(), PanType::Both);
        QVERIFY(!m_container->showRight());
        QVERIFY(WeatherFixture::settled(screen));
        QCOMPARE(screen->weatherArray().size(), 3);
        QCOMPARE(screen->weatherArray().first().city(), QStringLiteral("青岛"));
    }

    // A province opens to its cities; a city row chooses the city. A
    // province without cities is one row that chooses itself.
    void provinceRows()
    {
        ExpandableTableView *table = m_pane->categoryTableView();
        const int shandong = int(m_pane->columnLists().indexOf(QStringLiteral("山东")));
        QVERIFY(table->canOpenSection(shandong));
        QVERIFY(!table->isSectionOpen(shandong));
        table->tapRow(shandong, 0);
        QVERIFY(table->isSectionOpen(shandong));
        const int yantai = int(m_pane->subcolumnLists().at(shandong).indexOf(QStringLiteral("烟台"))) + 1;
        QCOMPARE(table->rowText(shandong, yantai), QStringLiteral("烟台"));
        table->tapRow(shandong, yantai);
        QCOMPARE(centre()->city(), QStringLiteral("烟台"));

        m_container->showRightViewController();
        QTRY_VERIFY(m_container->showRight());
        const int chongqing = int(m_pane->columnLists().indexOf(QStringLiteral("重庆")));
        QVERIFY(!table->canOpenSection(chongqing));
        QCOMPARE(table->numberOfRowsInSection(chongqing), 1);
        table->tapRow(chongqing, 0);
        QCOMPARE(centre()->city(), QStringLiteral("重庆"));
        QCOMPARE(centre()->cityCode(), QStringLiteral("101040100"));

        // The heading of the hot cities opens and closes; its rows choose nothing.
        WeatherViewController *current = centre();
        m_pane->didSelectRow(0, 2);
        QCOMPARE(centre(), current);
    }
};

LUMENAR_TEST(TestWeatherPane)

class TestWeatherData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every city the pane offers has a feed code; every code is the feed's
    // nine digits and names one city.
    void everyCityHasACode()
    {
        const QHash<QString, QString> &codes = WeatherCities::codes();
        QVERIFY(codes.size() > 150);
        QStringList offered = WeatherRightViewController::hotCities();
        for (const WeatherCities::Province &province : WeatherCities::provinces())
            offered << (province.second.isEmpty() ? QStringList{province.first} : province.second);
        for (const QString &city : offered)
            QVERIFY2(!WeatherCities::cityCode(city).isEmpty(), qPrintable(city));
        QSet<QString> seen;
        const QRegularExpression shape(QStringLiteral("^101[0-9]{6}$"));
        for (auto it = codes.begin(); it != codes.end(); ++it) {
            QVERIFY2(shape.match(*it).hasMatch(), qPrintable(it.key()));
            QVERIFY2(!seen.contains(*it), qPrintable(*it));
            seen.insert(*it);
        }
        // Every province-level region.
        QCOMPARE(WeatherCities::provinces().size(), 34);
    }

    void keysInWrittenOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("unsorted") << QByteArray("{\"b\":[],\"a\":[\"x\"],\"c\":[]}") << QStringList{"b", "a", "c"};
        QTest::newRow("nested keys are not top-level")
            << QByteArray("{\"z\":{\"y\":1,\"x\":[{\"w\":2}]},\"v\":\"k:\"}") << QStringList{"z", "v"};
        QTest::newRow("escapes") << QByteArray("{\"q\\\"uo:te\":1, \"\\u5317\\u4eac\" : 2}")
                                 << QStringList{"q\"uo:te", "北京"};
        QTest::newRow("repeated key") << QByteArray("{\"a\":1,\"b\":2,\"a\":3}") << QStringList{"a", "b"};
        QTest::newRow("array") << QByteArray("[\"a\",\"b\"]") << QStringList();
        QTest::newRow("broken") << QByteArray("{\"a\":") << QStringList();
        QTest::newRow("empty") << QByteArray() << QStringList();
    }

    void keysInWrittenOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        QCOMPARE(WeatherCities::objectKeysInOrder(json), keys);
    }

    void provincesSkipWhatIsNoList()
    {
        const QList<WeatherCities::Province> list =
            WeatherCities::parseProvinces("{\"甲\":[\"一\",2,\"\",\"二\"],\"乙\":\"丙\",\"丁\":[]}");
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).first, QStringLiteral("甲"));
        QCOMPARE(list.at(0).second, (QStringList{"一", "二"}));
        QCOMPARE(list.at(1).first, QStringLiteral("丁"));
        QVERIFY(list.at(1).second.isEmpty());
    }

    // Every code the texts can give has an icon; day and night differ; the
    // drawing is sharp at three times its size.
    void icons()
    {
        for (int i = 1; i <= 27; ++i) {
            const QString day = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString night = QStringLiteral("%1").arg(1000 + i);
            QVERIFY2(WeatherIcon::exists(day), qPrintable(day));
            QVERIFY2(WeatherIcon::exists(night), qPrintable(night));
            const auto render = [](const QString &code, int side) {
                QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                WeatherIcon::paint(&p, code, QRectF(0, 0, side, side));
                return image;
            };
            QVERIFY2(render(day, 64) != render(night, 64), qPrintable(day));
            // Large renderings come from the vectors: fully opaque pixels
            // inside, not a blurred bitmap.
            const QImage big = render(day, 192);
            int solid = 0;
            for (int y = 0; y < big.height(); ++y)
                for (int x = 0; x < big.width(); ++x)
                    solid += qAlpha(big.pixel(x, y)) == 255;
            QVERIFY2(solid > 192 * 192 / 20, qPrintable(day));
        }
        QVERIFY(!WeatherIcon::exists(QStringLiteral("0028")));
        QVERIFY(!WeatherIcon::exists(QStringLiteral("../style")));
        // Every code a text can map to.
        QVERIFY(WeatherIcon::exists(WeatherString::showWeatherImageFromWeather(QStringLiteral("霾晚"))));

        // With LUMENAR_WEATHER_SHOTS set to a folder, a sheet of all icons is saved there.
        const QString dir = qEnvironmentVariable("LUMENAR_WEATHER_SHOTS");
        if (!dir.isEmpty()) {
            QImage sheet(27 * 52 + 4, 2 * 52 + 4, QImage::Format_ARGB32);
            sheet.fill(Qt::white);
            QPainter p(&sheet);
            for (int i = 1; i <= 27; ++i) {
                WeatherIcon::paint(&p, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                                   QRectF(4 + (i - 1) * 52, 4, 48, 48));
                WeatherIcon::paint(&p, QStringLiteral("%1").arg(1000 + i), QRectF(4 + (i - 1) * 52, 56, 48, 48));
            }
            p.end();
            QDir().mkpath(dir);
            sheet.save(QDir(dir).filePath(QStringLiteral("icons.png")));
        }
    }
};

LUMENAR_TEST(TestWeatherData)

#include "tst_weatherpane.moc"
