/*
 * Drives the application shell through ShellFixture: each test writes a menu as a JSON array,
 * launches, and then reads the delegate's swipe controller, its panes and the fixture's centre
 * string, such as "code100:" or "signin", to see what opened. StartUpTest covers the launch
 * itself: the module the first entry starts, the order of first frame and network answers, the
 * weekly cache cleaning, the restored login and the analytics record of leaving and coming back.
 * LeftMenuTest shares one launched fixture per test, built in init and dropped in cleanup, and
 * covers menu choices, the highlight, the account entry and the VIP entry. CategoryPaneTest checks
 * the two-level category tree, its reloads, choosing from it and its failure notices.
 */
#include "app/ShellFixture.h"
#include "support/NoticeProbe.h"
#include "support/TestRegistry.h"

#include "app/LaunchTimeline.h"
#include "app/PhoneWindow.h"
#include "app/ReruLeft_ViewController.h"
#include "content/ReruRightViewController.h"
#include "platform/AlertView.h"
#include "platform/Analytics.h"
#include "platform/NotificationCenter.h"
#include "service/HttpRequest.h"
#include "service/JsonValues.h"
#include "util/MessageView.h"
#include "util/WaitingView.h"
#include "widgets/ExpandableTableView.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// The tables below name the expected right pane by object name, so a missing pane has to map to a
// string as well.
QString paneName(QWidget *pane)
{
    // "none" is the value the data rows use when the swipe controller has no right pane at all.
    return pane ? pane->objectName() : QStringLiteral("none");
}

// The alert is returned only when exactly one is visible, so QVERIFY on the result also proves
// that no second alert was stacked on top.
AlertView *onlyAlert()
{
    const auto alerts = AlertView::visibleAlerts();
    // Zero alerts or two or more both give nullptr.
    return alerts.size() == 1 ? alerts.first() : nullptr;
}
}

// Stand-ins for the window being minimised and restored in a life-event sequence.
constexpr int kMinimise = -1;
// Both values are negative, and every Qt::ApplicationState value is zero or positive (Suspended is
// 0, Active is 4), so lifeEvents can tell them apart from real states kept in the same int list.
constexpr int kRestore = -2;

// Launch: the first menu entry decides the first module.
class StartUpTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // At launch the centre strings have nothing after the code's colon ("code100:"), while a menu
    // choice in LeftMenuTest adds the entry's name ("code100:名100"). panType is cast to PanType;
    // here 0 goes with a right pane and 1 with none.
    void startTable_data()
    {
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<int>("panType");
        QTest::addColumn<QString>("rightPane");
        QTest::addColumn<int>("cityTypeRigt"); // the city pane's after launch; -1: not checked

        // Builds a menu entry of the given code and type, with type 1 as the default.
        auto e = [](const char *code, int type = 1) { return ShellFixture::entry(QLatin1String(code), type); };
        QTest::newRow("100 offer") << e("100") << "code100:" << 1 << "none" << 0;
        QTest::newRow("200 articles") << e("200") << "code200:" << 0 << "CategoryPane" << 0;
        QTest::newRow("401 questions") << e("401") << "code401:" << 1 << "CategoryPane" << 0;
        QTest::newRow("402 booking") << e("402") << "code402:" << 1 << "CategoryPane" << 0;
        QTest::newRow("403 telephones") << e("403") << "code403:" << 0 << "cities" << 0;
        QTest::newRow("501 introduction") << e("501") << "code501:" << 1 << "CategoryPane" << 0;
        // Codes 403 and 502 both put up the city pane; only 502 sets its typeRigt to 1, and 403
        // leaves it at 0.
        QTest::newRow("502 stores") << e("502") << "code502:" << 0 << "cities" << 1;
        QTest::newRow("503 certification") << e("503") << "code503:" << 1 << "CategoryPane" << 0;
        // A type 3 entry opens a category regardless of its code, and a type 2 entry opens an
        // article.
        QTest::newRow("type 3 category") << e("0", 3) << "category:1024:c0:名0:0" << 0 << "CategoryPane" << 0;
        QTest::newRow("type 2 article") << e("0", 2) << "article:a0:名0" << 1 << "none" << 0;
        // The menu-only modules, the special entries and unknown codes start
        // no module: a bare frame keeps the menu reachable.
        for (const char *code : {"600", "700", "800", "900", "1101", "1102", "1103", "300", "12345"})
            QTest::newRow(qPrintable(QStringLiteral("%1 starts nothing").arg(QLatin1String(code))))
                << e(code) << "NoModule" << 1 << "none" << -1;
        // A type 4 group whose first child is 401 still starts nothing at launch: its child is not
        // started in its place.
        QTest::newRow("type 4 starts nothing")
            << ShellFixture::entry(QStringLiteral("400"), 4, {}, {ShellFixture::entry(QStringLiteral("401"), 1)})
            << "NoModule" << 1 << "none" << -1;
    }

    // Every menu gets a second entry, 100, behind the row's entry, so an entry that starts nothing
    // has to leave the frame bare rather than fall through to the next entry.
    void startTable()
    {
        QFETCH(QJsonObject, first);
        QFETCH(QString, centre);
        QFETCH(int, panType);
        QFETCH(QString, rightPane);
        QFETCH(int, cityTypeRigt);

        ShellFixture f;
        f.writeMenu({first, ShellFixture::entry(QStringLiteral("100"), 1)});
        f.launch();

        QCOMPARE(f.centre(), centre);
        RSwipeViewController *c = f.delegate->swipeViewController();
        QVERIFY(c);
        QCOMPARE(c->panType(), PanType(panType));
        QCOMPARE(paneName(c->rightViewController()), rightPane);
        // The menu must be the delegate's own left controller, whatever the first module is.
        QCOMPARE(c->leftViewController(), static_cast<ViewController *>(f.delegate->leftController()));
        // A value of -1 skips the check, because rows that start nothing make no claim about the
        // city pane.
        if (cityTypeRigt >= 0)
            QCOMPARE(f.cityPane()->typeRigt(), cityTypeRigt);
        // Either way the waiting view is gone and the notice view is ready.
        QVERIFY(!f.delegate->waitView());
        QVERIFY(f.delegate->messageView());
        // The notice view is centred on a 320-wide window: (320 - 140) / 2 = 90 for x, at y 385,
        // 140 by 30.
        QCOMPARE(f.delegate->messageView()->geometry(), QRect((320 - 140) / 2, 385, 140, 30));
        QVERIFY(f.delegate->messageView()->isHidden());
    }

    // A first entry that opens nothing leaves no blank window: the frame
    // carries the enterprise's name and a menu button that opens the menu,
    // and no menu row is lit.
    void noFirstModuleKeepsTheMenuReachable_data()
    {
        QTest::addColumn<QJsonArray>("menu");
        QTest::newRow("empty menu") << QJsonArray();
        QTest::newRow("300") << QJsonArray{ShellFixture::entry(QStringLiteral("300"), 1)};
    }

    // Neither an empty menu nor a lone 300 entry may leave the window without a root: the swipe
    // controller must still be the root, with only the left side usable.
    void noFirstModuleKeepsTheMenuReachable()
    {
        QFETCH(QJsonArray, menu);
        ShellFixture f;
        f.writeMenu(menu);
        f.launch();
        QVERIFY(!f.delegate->waitView());
        QCOMPARE(f.centre(), QStringLiteral("NoModule"));
        RSwipeViewController *c = f.delegate->swipeViewController();
        QCOMPARE(f.delegate->window()->rootViewController(), static_cast<QWidget *>(c));
        QCOMPARE(c->panType(), PanType::LeftOnly);
        QCOMPARE(f.cityPane()->typeRigt(), 0);
        // -1 means no section is selected, so the menu does not light a row for a module that
        // never opened.
        QCOMPARE(f.delegate->leftController()->categoryTableView()->selectedSection(), -1);
        // Touches are ignored while the frame slides in, so the menu button is clicked only once
        // sliding has stopped.
        QTRY_VERIFY_WITH_TIMEOUT(!c->isSliding(), 5000);
        auto *nav = qobject_cast<NavigationController *>(c->rootViewController());
        auto *frame = qobject_cast<BaseViewController *>(nav->rootViewController());
        QCOMPARE(frame->titleText(), QStringLiteral("鹿鸣汽车集团"));
        // Clicking the frame's own menu button must open the left pane; it is the only way back to
        // the menu.
        frame->menuBtn()->click();
        QVERIFY(c->showLeft());
    }

    // A start-up row whose module makes no screen leaves typeRigt as it was.
    void startRowWithoutScreenLeavesTypeRigt()
    {
        ShellFixture f;
        // Registers a route for code 502 that has every setting of the stores module (pane, pan
        // type, typeRigt 1) but whose screen factory returns nullptr.
        ModuleScreens::addRoute({.code = 502,
                                 .screen = [](const QString &, const QString &) { return nullptr; },
                                 .panType = PanType::Both,
                                 .pane = ModuleScreens::Pane::Cities,
                                 .launchPane = ModuleScreens::Pane::Cities,
                                 .typeRigt = 1});
        f.writeMenu({ShellFixture::entry(QStringLiteral("502"), 1)});
        f.launch();
        // Since no screen was made, the launch falls back to the bare frame, and the city pane
        // keeps typeRigt 0 instead of the route's 1. typeRigt is handed over only when a screen
        // exists.
        QCOMPARE(f.centre(), QStringLiteral("NoModule"));
        QCOMPARE(f.cityPane()->typeRigt(), 0);
    }

    // The first module enters from the right: its x starts at +kPaneOffset, the slide is running
    // right after launch, and it must reach 0 within five seconds.
    void firstModuleWaitsThenSlides()
    {
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("100"), 1)});
        f.launch();
        RSwipeViewController *c = f.delegate->swipeViewController();
        QVERIFY(c);
        QCOMPARE(c->centreX(), RSwipeViewController::kPaneOffset);
        QVERIFY(c->isSliding());
        QTRY_COMPARE_WITH_TIMEOUT(c->centreX(), 0, 5000);
    }

    void profileAnswerFillsCompanyDic()
    {
        ShellFixture f;
        f.writeMenu({});
        f.launch();
        // companyDic is an optional. has_value() means the profile request has ended, and the
        // phone "010-1" comes from the fixture's profile answer.
        QTRY_VERIFY(f.store()->companyDic().has_value());
        QCOMPARE(f.store()->companyDic()->value(QStringLiteral("phone")).toString(), QStringLiteral("010-1"));
    }

    void failedProfileLeavesEmptyCompanyDic()
    {
        ShellFixture f;
        StubServer::Reply error;
        error.status = 500;
        // Only the request whose query has "a=intro" gets the 500 answer; other routes keep their
        // normal replies.
        f.stub.route(QStringLiteral("/api.php"), QStringLiteral("a=intro"), error);
        f.writeMenu({});
        f.launch();
        // A failed profile still sets companyDic, to an empty value, so waiting on has_value()
        // cannot hang, and an empty dictionary means the answer failed.
        QTRY_VERIFY(f.store()->companyDic().has_value());
        QVERIFY(f.store()->companyDic()->isEmpty());
    }

    void cacheCleaning_data()
    {
        QTest::addColumn<double>("secondsAgo");
        QTest::addColumn<bool>("cleaned");
        // The threshold is one week, 7 × 86400 = 604800 s. Half a second under is kept and exactly
        // 604800 is cleaned, so the comparison includes the boundary.
        QTest::newRow("604799.5 s ago is kept") << 604799.5 << false;
        QTest::newRow("604800 s ago is cleaned") << 604800.0 << true;
        QTest::newRow("a month ago is cleaned") << 30 * 86400.0 << true;
        QTest::newRow("an hour ago is kept") << 3600.0 << false;
    }

    void cacheCleaning()
    {
        QFETCH(double, secondsAgo);
        QFETCH(bool, cleaned);
        ShellFixture f;
        f.writeMenu({});
        f.launch();
        // An empty marker file in the cache directory shows whether cleanCache removed the stored
        // responses.
        const QString cache = HttpRequest::cacheDirectory();
        QDir().mkpath(cache);
        QFile marker(cache + QStringLiteral("/marker"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();

        const QDateTime now = QDateTime::currentDateTime();
        // The seconds become milliseconds before the cast, so 604799.5 s gives 604799500 ms and
        // keeps the half second that makes the row fall short of a week.
        const QDateTime last = now.addMSecs(-qint64(secondsAgo * 1000));
        f.user()->setLastUpDateTime(last);
        // Passing the same now that produced last keeps the age exact; a second clock reading
        // could move a boundary row across the threshold.
        f.delegate->cleanCache(now);
        QCOMPARE(!QFile::exists(cache + QStringLiteral("/marker")), cleaned);
        // A cleaning also resets the date to now, which starts the next week from this run.
        // Without a cleaning the old date stays.
        QCOMPARE(f.user()->lastUpDateTime(), cleaned ? now : last);
    }

    // Answers wait for the first frame: on a fast network they would
    // otherwise be handled before the window is first drawn. Then they all
    // arrive, and the launch's remaining work runs.
    void firstFrameBeforeAnswers()
    {
        // The painted-first-frame flag is reset first, so a frame painted by an earlier test
        // cannot make the first checks pass.
        LaunchTimeline::reset();
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        // The delegate is built by hand and didFinishLaunching is called directly, so the checks
        // below see the state right after it returns, before any event is handled.
        f.delegate = std::make_unique<LumenarAppDelegate>();
        f.delegate->didFinishLaunching();
        // Right after didFinishLaunching, answers are held, no profile has arrived, the category
        // pane has no view and there is no menu yet.
        QVERIFY(HttpRequest::answersHeld());
        QVERIFY(!LaunchTimeline::hasPaintedFirstFrame());
        QVERIFY(!f.store()->companyDic());
        QVERIFY(!f.delegate->rightController()->isViewLoaded());
        QVERIFY(!f.delegate->leftController());

        QTRY_VERIFY(LaunchTimeline::hasPaintedFirstFrame());
        QTRY_VERIFY(f.delegate->isLaunchComplete());
        // The menu, made inside the container, its first entry highlighted.
        ReruLeft_ViewController *menu = f.delegate->leftController();
        QVERIFY(menu);
        // The menu is created inside the swipe container: it is both its left view controller and
        // its child widget.
        QCOMPARE(f.delegate->swipeViewController()->leftViewController(), static_cast<ViewController *>(menu));
        QCOMPARE(menu->parentWidget(), static_cast<QWidget *>(f.delegate->swipeViewController()));
        QCOMPARE(menu->currentIndexPath(), (ReruLeft_ViewController::IndexPath{0, 0}));
        // Once the first frame has been painted, answers flow again, and the profile and the two
        // category columns then arrive.
        QVERIFY(!HttpRequest::answersHeld());
        QTRY_VERIFY(f.store()->companyDic().has_value());
        auto *pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
        QVERIFY(pane && pane->isViewLoaded());
        QTRY_COMPARE(pane->columnLists().size(), 2);
        // Its title "目录" is pinned above the list, out of what scrolls.
        auto *header = pane->findChild<QLabel *>(QStringLiteral("RightPaneHeader"));
        QVERIFY(header);
        QCOMPARE(header->text(), QStringLiteral("目录"));
        auto *table = pane->findChild<ExpandableTableView *>();
        QVERIFY(table);
        QVERIFY(!table->isAncestorOf(header));
        // The header starts where the pane's content rect starts, so it sits above the table
        // rather than inside it.
        QCOMPARE(header->geometry().topLeft(), pane->contentRect().topLeft());
        // QRect::bottom() is top + height - 1, so the +1 puts the table on the first pixel row
        // below the header, with no gap and no overlap.
        QCOMPARE(table->geometry().top(), header->geometry().bottom() + 1);
    }

    // The launch that cleans the cache has the first screen's requests
    // already revalidating: their answers must not be lost with the cache.
    void cleaningLaunchKeepsTheFirstAnswers()
    {
        // The first launch stores the category answer. The second launch is due for cleaning, but
        // its category request must still revalidate with that answer's entity tag.
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        StubServer::Reply category = ShellFixture::storableCategories();
        // The route stays for both launches, so every category answer is held back 200 ms; on the
        // second launch the revalidation is still outstanding while the cache is cleaned.
        category.delayMs = 200;
        f.stub.route(QStringLiteral("/api.php"), QStringLiteral("m=category"), category);
        f.launch();
        auto *pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
        QVERIFY(pane);
        pane->loadViewIfNeeded();
        QTRY_COMPARE(pane->columnLists().size(), 2);

        // Eight days is past the one-week threshold. The check after relaunch requires a date
        // later than weekAgo + 7 days, which is about one day ago, so only a date set during this
        // launch passes.
        const QDateTime weekAgo = QDateTime::currentDateTime().addDays(-8);
        f.user()->setLastUpDateTime(weekAgo);
        f.user()->saveData();
        // The saved session, with the old date, is what the second launch reads back.
        f.delegate.reset();
        HttpRequest::resetSharedCache();
        f.stub.clearRequests();

        f.launch();
        QVERIFY(f.user()->lastUpDateTime() > weekAgo.addDays(7)); // cleaned at this launch
        pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
        QVERIFY(pane);
        pane->loadViewIfNeeded();
        QTRY_COMPARE(pane->columnLists().size(), 2);
        bool revalidated = false;
        // Only category requests count. A stored answer of its own could not have produced
        // If-None-Match "c1", so finding it proves the first answer outlived the cleaning.
        for (const StubServer::Request &request : f.stub.requests()) {
            if (request.target.contains("m=category"))
                revalidated = revalidated || request.header("If-None-Match") == "\"c1\"";
        }
        QVERIFY(revalidated);
    }

    // Dates a session file may carry, however odd: one cleaning, then the
    // next launch counts from it.
    void cleaningDateFromSessionFile_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::newRow("year 1") << QByteArray("0001-01-01T00:00:00Z");
        QTest::newRow("year 9999") << QByteArray("9999-12-31T23:59:59Z");
        // The date goes into the session file in ISO form, like the fixed rows, and is read by the
        // same parser.
        QTest::newRow("eight days ago") << QDateTime::currentDateTimeUtc().addDays(-8).toString(Qt::ISODate).toLatin1();
    }

    void cleaningDateFromSessionFile()
    {
        QFETCH(QByteArray, date);
        ShellFixture f;
        f.writeMenu({});
        const QString cache = HttpRequest::cacheDirectory();
        const QString marker = cache + QStringLiteral("/marker");
        // Creates the cache directory if needed and leaves an empty marker file there; the file
        // closes when it goes out of scope.
        const auto putMarker = [&] {
            QDir().mkpath(cache);
            QFile file(marker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        {
            QFile session(UserModel::sessionFilePath());
            QVERIFY(session.open(QIODevice::WriteOnly));
            // The session file is written as a plist before launch, so the date goes through the
            // same reading path as a date saved by an earlier run, even out-of-range years such as
            // 1 and 9999.
            session.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>KuserNick</key><string>小鹿</string><key>lastUpDateTime</key><date>" +
                          date + "</date></dict></plist>\n");
        }
        putMarker();
        f.launch();
        // Each date causes exactly one cleaning, even year 9999, which lies in the future.
        QVERIFY(!QFile::exists(marker));
        f.delegate.reset();

        // The two following launches must keep the marker, which shows the first launch replaced
        // the odd date with one the next launches count from. A failure prints the date the
        // session holds.
        for (int launch = 0; launch < 2; ++launch) {
            putMarker();
            f.launch();
            QVERIFY2(QFile::exists(marker), qPrintable(f.user()->lastUpDateTime().toString(Qt::ISODate)));
            f.delegate.reset();
        }
    }

    void sessionWithoutCleaningDateIsNeverCleaned()
    {
        ShellFixture f;
        f.writeMenu({});
        f.launch();
        QDir().mkpath(HttpRequest::cacheDirectory());
        // A null QDateTime stands for a session that never recorded a cleaning date.
        f.user()->setLastUpDateTime(QDateTime());
        // Even three years on, a session without a date is not cleaned; the test checks that the
        // directory still exists.
        f.delegate->cleanCache(QDateTime::currentDateTime().addYears(3));
        QVERIFY(QDir(HttpRequest::cacheDirectory()).exists());
    }

    void loginRestore_data()
    {
        QTest::addColumn<QString>("kvuser");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("saved token keeps the user") << "token-1" << true;
        QTest::newRow("no token resets the session") << "" << false;
    }

    void loginRestore()
    {
        QFETCH(QString, kvuser);
        QFETCH(bool, loggedIn);
        ShellFixture f;
        f.writeMenu({});
        {
            // A session from an earlier run.
            UserModel earlier;
            // The earlier session sets no hadRegist, so the logged-in state after launch depends
            // on the saved token alone.
            earlier.setUserId(QStringLiteral("42"));
            earlier.setUserNick(QStringLiteral("小鹿"));
            earlier.setKvuser(kvuser);
            earlier.setVIPstatus(QStringLiteral("1"));
            earlier.setVIPname(QStringLiteral("会员"));
            earlier.saveData();
        }
        // Whatever the earlier run saved, its VIP status "1" and name are replaced at launch: the
        // status becomes "4" and the name is cleared.
        f.launch();
        // An empty token clears the id and nickname to empty strings, and the user is no longer
        // registered.
        QCOMPARE(f.user()->hadRegist(), loggedIn);
        QCOMPARE(f.user()->userId(), loggedIn ? QStringLiteral("42") : QString(""));
        QCOMPARE(f.user()->userNick(), loggedIn ? QStringLiteral("小鹿") : QString(""));
        // The VIP state is fetched again either way.
        QCOMPARE(f.user()->VIPstatus(), QStringLiteral("4"));
        QVERIFY(f.user()->VIPname().isEmpty());
        // A fresh UserModel reads the session file, so both the login decision and the new VIP
        // status must have been saved, not only kept in memory.
        UserModel reread;
        QCOMPARE(reread.hadRegist(), loggedIn);
        QCOMPARE(reread.VIPstatus(), QStringLiteral("4"));
    }

    // Showing the category pane posts RefshRightView, and showing the city pane posts
    // RefshCityRightView. Showing the menu or the centre posts nothing.
    void sidePaneNotifications()
    {
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        f.launch();
        QStringList posted;
        QObject observer;
        for (const char *name : {"RefshRightView", "RefshCityRightView"})
            NotificationCenter::instance().addObserver(&observer, QLatin1String(name),
                                                       [&posted, name](QObject *) { posted << QLatin1String(name); });
        RSwipeViewController *c = f.delegate->swipeViewController();
        // The category pane is shown twice in a row, and each showing posts again; repeats are not
        // filtered.
        f.delegate->swipeController(c, f.delegate->rightController());
        f.delegate->swipeController(c, f.delegate->rightController());
        f.delegate->swipeController(c, f.delegate->cityRightVc());
        f.delegate->swipeController(c, f.delegate->leftController());
        f.delegate->swipeController(c, c->rootViewController());
        QCOMPARE(posted, (QStringList{"RefshRightView", "RefshRightView", "RefshCityRightView"}));
    }

    // Leaving the application reports the end once; coming back reports a
    // launch. Focus moving to another desktop window is no leaving.

    void lifeEvents_data()
    {
        // The states are kept as ints so that kMinimise and kRestore can go in the same list as
        // Qt::ApplicationState values.
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("kinds");
        const int active = Qt::ApplicationActive;
        const int inactive = Qt::ApplicationInactive;
        const int hidden = Qt::ApplicationHidden;
        const int suspended = Qt::ApplicationSuspended;
        // Going inactive only moves focus and records nothing. Hidden or suspended records
        // "terminate", and the next active records "launch".
        QTest::newRow("already active") << QList<int>{active} << QStringList{};
        QTest::newRow("focus elsewhere and back") << QList<int>{inactive, active, inactive, active} << QStringList{};
        QTest::newRow("away and back") << QList<int>{hidden, active} << QStringList{"terminate", "launch"};
        // Inactive, hidden and suspended in a row give one terminate, and a second active after
        // the first gives no second launch.
        QTest::newRow("deeper away counts once")
            << QList<int>{inactive, hidden, suspended, active, active} << QStringList{"terminate", "launch"};
        QTest::newRow("away twice") << QList<int>{hidden, active, inactive, suspended}
                                    << QStringList{"terminate", "launch", "terminate"};
        // Minimising the window counts as leaving even though no application state is passed in,
        // and restoring it counts as coming back.
        QTest::newRow("window minimised and restored")
            << QList<int>{inactive, kMinimise, kRestore} << QStringList{"terminate", "launch"};
    }

    void lifeEvents()
    {
        QFETCH(QList<int>, states);
        QFETCH(QStringList, kinds);
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        f.launch();
        // The launch writes its own records, so the log is removed first, and only the events from
        // the loop are compared.
        QFile::remove(Analytics::logPath());
        for (int state : states) {
            if (state == kMinimise)
                f.delegate->window()->setWindowState(Qt::WindowMinimized);
            else if (state == kRestore)
                f.delegate->window()->setWindowState(Qt::WindowNoState);
            else
                f.delegate->applicationStateChanged(Qt::ApplicationState(state));
        }
        QStringList recorded;
        QFile log(Analytics::logPath());
        // The log holds one JSON object per line, and only its "kind" field is compared. A log
        // that was never written leaves the list empty, which is what the rows without events
        // expect.
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray &line : log.readAll().split('\n'))
                if (!line.isEmpty())
                    recorded << QJsonDocument::fromJson(line).object().value(QStringLiteral("kind")).toString();
        QCOMPARE(recorded, kinds);
    }
};
LUMENAR_TEST(StartUpTest)

// The left menu: choosing entries, the account entry and the VIP entry.
class LeftMenuTest : public QObject
{
    Q_OBJECT

    static QJsonArray fullMenu()
    {
        using F = ShellFixture;
        // The trailing numbers are section indexes. In section 1, row 0 is the group itself, so
        // the children sit at rows 1 to 6: 401, 700 (the account entry), type 3, type 2, group
        // code 400 and type 4. Section 18 (600) is the VIP entry.
        return {
            F::entry("100", 1), // 0
            F::entry("400", 1, "服务",
                     {F::entry("401", 1), F::entry("700", 1), F::entry("0", 3, "子类"), F::entry("0", 2, "子文"),
                      F::entry("400", 1), F::entry("9", 4)}),    // 1
            F::entry("0", 2, "文章"),                            // 2
            F::entry("0", 3, "分类"),                            // 3
            F::entry("0", 4, "组", {F::entry("1102", 1, "算")}), // 4
            F::entry("300", 1),                                  // 5
            F::entry("1100", 1, "空组"),                         // 6
            F::entry("200", 1),
            F::entry("402", 1),
            F::entry("403", 1),
            F::entry("501", 1), // 7..10
            F::entry("502", 1),
            F::entry("503", 1),
            F::entry("800", 1),
            F::entry("900", 1), // 11..14
            F::entry("1101", 1),
            F::entry("1102", 1),
            F::entry("1103", 1), // 15..17
            F::entry("600", 1),
            F::entry("12345", 1),
            F::entry("0", 7), // 18..20
        };
    }

    // A fresh fixture for each test function, created in init and released in cleanup.
    std::unique_ptr<ShellFixture> f;

    ReruLeft_ViewController *menu() const { return f->delegate->leftController(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ShellFixture>();
        f->writeMenu(fullMenu());
        f->launch();
        // Every test starts from the 100 module opened at launch, which has an empty name part, so
        // a choice that opens nothing can be told from one that reopens 100 with its name.
        QCOMPARE(f->centre(), QStringLiteral("code100:"));
        // Touches are ignored until the first module has slid in.
        QTRY_VERIFY_WITH_TIMEOUT(!f->delegate->swipeViewController()->isSliding(), 5000);
    }

    void cleanup() { f.reset(); }

    void dispatch_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<int>("panType");
        QTest::addColumn<QString>("rightPane");

        // The rows that do nothing keep exactly "code100:", the launch centre, together with its
        // pane type 1 and no right pane.
        QTest::newRow("100") << 0 << 0 << "code100:名100" << 1 << "none";
        QTest::newRow("group child 401") << 1 << 1 << "code401:名401" << 1 << "none";
        QTest::newRow("group child type 3") << 1 << 3 << "category:1024:c0:子类:0" << 0 << "CategoryPane";
        QTest::newRow("group child type 2") << 1 << 4 << "article:a0:子文" << 1 << "none";
        QTest::newRow("group code as child does nothing") << 1 << 5 << "code100:" << 1 << "none";
        QTest::newRow("child of type 4 does nothing") << 1 << 6 << "code100:" << 1 << "none";
        QTest::newRow("type 2") << 2 << 0 << "article:a0:文章" << 1 << "none";
        QTest::newRow("type 3") << 3 << 0 << "category:1024:c0:分类:0" << 0 << "CategoryPane";
        // A top-level type 4 group is a section with children: row 1 opens its child 1102 under
        // the child's own name "算".
        QTest::newRow("type 4 child") << 4 << 1 << "code1102:算" << 1 << "none";
        QTest::newRow("300 does nothing") << 5 << 0 << "code100:" << 1 << "none";
        QTest::newRow("group without children does nothing") << 6 << 0 << "code100:" << 1 << "none";
        QTest::newRow("200") << 7 << 0 << "code200:名200" << 0 << "CategoryPane";
        QTest::newRow("402") << 8 << 0 << "code402:名402" << 1 << "none";
        QTest::newRow("403") << 9 << 0 << "code403:名403" << 0 << "cities";
        QTest::newRow("501") << 10 << 0 << "code501:名501" << 1 << "none";
        QTest::newRow("502") << 11 << 0 << "code502:名502" << 0 << "cities";
        QTest::newRow("503") << 12 << 0 << "code503:名503" << 1 << "none";
        QTest::newRow("800") << 13 << 0 << "code800:名800" << 1 << "none";
        QTest::newRow("900") << 14 << 0 << "code900:名900" << 1 << "none";
        // 1101 is the one module whose centre carries a city after its name, and it puts up the
        // weather right pane.
        QTest::newRow("1101 with its city") << 15 << 0 << "code1101:名1101:北京" << 0 << "weather";
        QTest::newRow("1102") << 16 << 0 << "code1102:名1102" << 1 << "none";
        QTest::newRow("1103") << 17 << 0 << "code1103:名1103" << 1 << "none";
        // Section 19 has an unknown code and section 20 an unknown type 7; both leave the centre
        // alone.
        QTest::newRow("unknown code") << 19 << 0 << "code100:" << 1 << "none";
        QTest::newRow("unknown type") << 20 << 0 << "code100:" << 1 << "none";
    }

    void dispatch()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, centre);
        QFETCH(int, panType);
        QFETCH(QString, rightPane);
        // didSelectRow is called directly, without opening the section, unlike
        // highlightFollowsWhatOpens, which taps the table as a user would.
        menu()->didSelectRow(section, row);
        QCOMPARE(f->centre(), centre);
        RSwipeViewController *c = f->delegate->swipeViewController();
        QCOMPARE(c->panType(), PanType(panType));
        QCOMPARE(paneName(c->rightViewController()), rightPane);
    }

    // The row that puts the city pane in hands it its typeRigt.
    void rowHandsTypeRigtToThePane_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("typeRigt");
        QTest::newRow("telephone directory") << 9 << 0;
        QTest::newRow("stores") << 11 << 1;
    }

    void rowHandsTypeRigtToThePane()
    {
        QFETCH(int, section);
        QFETCH(int, typeRigt);
        // The pane is first set to the other value, so the final compare proves the row wrote
        // typeRigt rather than finding it already in place.
        f->cityPane()->setTypeRigt(typeRigt == 0 ? 1 : 0);
        menu()->didSelectRow(section, 0);
        QCOMPARE(f->delegate->swipeViewController()->rightViewController(), f->cityPane());
        QCOMPARE(f->cityPane()->typeRigt(), typeRigt);
    }

    // A choice that opens nothing keeps the centre, its pane, typeRigt and
    // the highlight where they were; a choice that opens a module lights it.
    void highlightFollowsWhatOpens_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("centre");

        QTest::newRow("403 opens") << 9 << 0 << "code403:名403";
        QTest::newRow("group child opens") << 1 << 1 << "code401:名401";
        QTest::newRow("300") << 5 << 0 << "";
        QTest::newRow("group code as child") << 1 << 5 << "";
        QTest::newRow("child of type 4") << 1 << 6 << "";
        QTest::newRow("unknown code") << 19 << 0 << "";
        QTest::newRow("unknown type") << 20 << 0 << "";
    }

    void highlightFollowsWhatOpens()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, centre);
        RSwipeViewController *c = f->delegate->swipeViewController();
        ExpandableTableView *table = menu()->categoryTableView();
        // typeRigt starts at 1 so that a do-nothing row which reset it to 0 would be caught.
        f->cityPane()->setTypeRigt(1);
        const PanType panType = c->panType();
        ViewController *pane = c->rightViewController();

        // Child rows can only be tapped in an open section; it is opened without animation.
        if (row > 0)
            table->openSection(section, false);
        table->tapRow(section, row);

        const bool opens = !centre.isEmpty();
        // A row that opens nothing leaves the launch centre "code100:" in place.
        QCOMPARE(f->centre(), opens ? centre : QStringLiteral("code100:"));
        const ReruLeft_ViewController::IndexPath lit =
            opens ? ReruLeft_ViewController::IndexPath{section, row} : ReruLeft_ViewController::IndexPath{0, 0};
        QCOMPARE(menu()->currentIndexPath(), lit);
        QCOMPARE(table->selectedSection(), lit.section);
        QCOMPARE(table->selectedRow(), lit.row);
        // Only when nothing opens must the pan type, right pane and typeRigt stay as they were
        // before the tap.
        if (!opens) {
            QCOMPARE(c->panType(), PanType(panType));
            QCOMPARE(c->rightViewController(), pane);
            QCOMPARE(f->cityPane()->typeRigt(), 1);
        }
    }

    void choosingSlidesFromTheRight()
    {
        menu()->didSelectRow(0, 0);
        RSwipeViewController *c = f->delegate->swipeViewController();
        // A menu choice enters from the right at +kPaneOffset, the opposite side from a
        // category-pane choice, which starts at -kPaneOffset.
        QCOMPARE(c->centreX(), RSwipeViewController::kPaneOffset);
        QTRY_COMPARE_WITH_TIMEOUT(c->centreX(), 0, 2000);
    }

    void rowsAndHeadings()
    {
        ExpandableTableView *table = menu()->categoryTableView();
        // One section per top-level entry, 21 in all. Section 1 has 7 rows: its heading plus its
        // six children.
        QCOMPARE(table->numberOfSections(), 21);
        QCOMPARE(table->numberOfRowsInSection(1), 7);
        QVERIFY(table->canOpenSection(1));
        QVERIFY(!table->canOpenSection(0));
        // An entry built without a name is shown as "名" plus its code, the same text the dispatch
        // centres carry.
        QCOMPARE(table->rowText(1, 1), QStringLiteral("名401"));
        // The launch highlights the first entry.
        QCOMPARE(table->selectedSection(), 0);
        QCOMPARE(table->selectedRow(), 0);
    }

    void accountTitleFollowsLogin()
    {
        ExpandableTableView *table = menu()->categoryTableView();
        // Logged out, the account row shows the entry's plain name.
        QCOMPARE(table->rowText(1, 2), QStringLiteral("名700"));
        f->user()->setKvuser(QStringLiteral("t"));
        f->user()->setUserNick(QStringLiteral("小鹿"));
        f->user()->setHadRegist(true);
        // The loginSuccess notification alone makes the menu rebuild the row from the nickname.
        NotificationCenter::instance().post(QStringLiteral("loginSuccess"));
        QCOMPARE(table->rowText(1, 2), QStringLiteral("小鹿(注销)"));
        // An account login returns to the first module with the first row lit.
        QCOMPARE(f->centre(), QStringLiteral("code100:名100"));
        QCOMPARE(menu()->currentIndexPath(), (ReruLeft_ViewController::IndexPath{0, 0}));
    }

    void loggedOutAccountOpensSignIn()
    {
        // typeTlogin records which entry started the sign-in. The account entry sets it to 0, the
        // VIP entry sets it to 1 (vipNeedsLogin), and 1 makes a later loginSuccess carry on into
        // the VIP flow.
        f->store()->setTypeTlogin(1);
        menu()->didSelectRow(1, 2);
        QCOMPARE(f->centre(), QStringLiteral("signin"));
        QCOMPARE(f->delegate->swipeViewController()->panType(), PanType::LeftOnly);
        QCOMPARE(f->store()->typeTlogin(), 0);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void logoutConfirmation_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("loggedOut");
        QTest::newRow("cancel keeps the user") << 0 << false;
        QTest::newRow("OK logs out") << 1 << true;
    }

    void logoutConfirmation()
    {
        QFETCH(int, button);
        QFETCH(bool, loggedOut);
        f->user()->setKvuser(QStringLiteral("t"));
        f->user()->setUserId(QStringLiteral("42"));
        f->user()->setUserNick(QStringLiteral("小鹿"));
        f->user()->setHadRegist(true);
        // No loginSuccess is posted here, so the column data is rebuilt by hand to make the
        // account row reflect the logged-in user before it is tapped.
        menu()->initVantaColumnData();
        menu()->didSelectRow(1, 2);

        AlertView *alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("小鹿"));
        QCOMPARE(alert->message(), QStringLiteral("你确定要注销登录吗？"));
        QCOMPARE(alert->buttonTitles(), (QStringList{"取消", "确定"}));
        // Button 0 is "取消" and button 1 is "确定".
        QTest::mouseClick(alert->button(button), Qt::LeftButton);

        QCOMPARE(!f->user()->hadRegist(), loggedOut);
        ExpandableTableView *table = menu()->categoryTableView();
        if (!loggedOut) {
            QCOMPARE(table->rowText(1, 2), QStringLiteral("小鹿(注销)"));
            QCOMPARE(f->centre(), QStringLiteral("code100:"));
            return;
        }
        QVERIFY(f->user()->kvuser().isEmpty());
        QVERIFY(f->user()->userId().isEmpty());
        QCOMPARE(table->rowText(1, 2), QStringLiteral("名700"));
        QCOMPARE(f->centre(), QStringLiteral("signin"));
        // After logging out, the highlight moves to the account row and its section stays open,
        // because the sign-in screen now occupies the centre.
        QCOMPARE(menu()->currentIndexPath(), (ReruLeft_ViewController::IndexPath{1, 2}));
        QCOMPARE(table->selectedSection(), 1);
        QCOMPARE(table->selectedRow(), 2);
        QVERIFY(table->isSectionOpen(1));
        // The logout is also written to the session file.
        UserModel reread;
        QVERIFY(!reread.hadRegist());
    }

    void vipTypeFromTheServer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("vipType");
        QTest::newRow("status 1") << QByteArray(R"({"status":1,"value":{"type":"3"}})") << 200 << 3;
        // Only status 1 with a value.type, given here as a string, sets the type. Status 0 with a
        // numeric type, a non-JSON body and a 500 answer all give 0.
        QTest::newRow("status 0") << QByteArray(R"({"status":0,"msg":"x","value":{"type":3}})") << 200 << 0;
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << 0;
        QTest::newRow("server error") << QByteArray("{}") << 500 << 0;
    }

    void vipTypeFromTheServer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, vipType);
        // The launch asked already (type 2).
        QTRY_COMPARE(menu()->vipType(), 2);
        // Starts from the fixture's JSON reply and swaps in the row's body and status; only
        // get_reru_vip_type requests get it.
        StubServer::Reply reply = ShellFixture::json("");
        reply.body = body;
        reply.status = status;
        f->stub.route(QStringLiteral("/api.php"), QStringLiteral("get_reru_vip_type"), reply);
        // The count taken before the call lets the wait below skip past the launch's own request.
        const int before = f->stub.countFor(QStringLiteral("/api.php"));
        menu()->sendVIPTypeRequest();
        QTRY_VERIFY(f->stub.countFor(QStringLiteral("/api.php")) > before);
        QTRY_COMPARE(menu()->vipType(), vipType);
    }

    void vipTypeZeroAlertRetries()
    {
        QTRY_COMPARE(menu()->vipType(), 2);
        menu()->setVipType(0);
        // With type 0 (no type yet), the VIP entry asks to retry instead of opening anything.
        menu()->didSelectRow(18, 0);
        AlertView *alert = onlyAlert();
        QVERIFY(alert);
        QCOMPARE(alert->tag(), ReruLeft_ViewController::kVipRetryAlertTag);
        QCOMPARE(alert->title(), QStringLiteral("哎呀！"));
        QCOMPARE(alert->message(), QStringLiteral("你的网络好像有问题，请重试！"));
        QCOMPARE(alert->buttonTitles(), QStringList{"确定"});
        // Counts only the VIP-type requests, so other launch traffic does not move the number.
        auto vipRequests = [this] {
            int n = 0;
            for (const auto &r : f->stub.requests())
                n += r.target.contains("get_reru_vip_type");
            return n;
        };
        const int before = vipRequests();
        // Pressing the alert's only button sends exactly one new type request; its answer restores
        // type 2, and the centre never changes.
        QTest::mouseClick(alert->button(0), Qt::LeftButton);
        QTRY_COMPARE(vipRequests(), before + 1);
        QTRY_COMPARE(menu()->vipType(), 2);
        QCOMPARE(f->centre(), QStringLiteral("code100:"));
    }

    void vipCardForTypeOne()
    {
        QTRY_COMPARE(menu()->vipType(), 2);
        menu()->setVipType(1);
        menu()->didSelectRow(18, 0);
        // Type 1 shows the card straight away, without a login (vipNeedsLogin shows that the user
        // after init is logged out), named after the 600 entry.
        QCOMPARE(f->centre(), QStringLiteral("vipcard:名600"));
        QCOMPARE(f->delegate->swipeViewController()->panType(), PanType::LeftOnly);
    }

    void otherVipTypesDoNothing()
    {
        QTRY_COMPARE(menu()->vipType(), 2);
        menu()->setVipType(5);
        menu()->didSelectRow(18, 0);
        // A type other than 0, 1 or 2 opens nothing, and no alert of any kind appears.
        QCOMPARE(f->centre(), QStringLiteral("code100:"));
        QStringList shown;
        for (AlertView *alert : AlertView::visibleAlerts())
            shown << alert->title() + QLatin1Char('/') + alert->message();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char(';'))));
    }

    void vipNeedsLogin()
    {
        QTRY_COMPARE(menu()->vipType(), 2);
        menu()->didSelectRow(18, 0);
        QCOMPARE(f->centre(), QStringLiteral("signin"));
        // Type 2 needs a login: the sign-in opens with typeTlogin 1, so a later login carries on
        // into the VIP flow, and a notice says why.
        QCOMPARE(f->store()->typeTlogin(), 1);
        QCOMPARE(f->delegate->messageView()->titleStr(), QStringLiteral("要先登录才能申请会员！"));
    }

    void vipStatusDecides_data()
    {
        QTest::addColumn<int>("vipType");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("vipStatus");
        QTest::newRow("type 2, not applied")
            << 2 << 200 << QByteArray(R"({"status":1,"value":{"status":4}})") << "vipapply"
            << "4";
        QTest::newRow("type 2, member")
            << 2 << 200 << QByteArray(R"({"status":1,"value":{"status":"1","name":"王","cardnum":"V1","type":2}})")
            << "vipinfo"
            << "1";
        QTest::newRow("type 3, refused") << 3 << 200
                                         << QByteArray(R"({"status":1,"value":{"status":3,"reason":"资料不全"}})")
                                         << "vipinfo"
                                         << "3";
        // A failed member-info request sets the status to "4" and opens the application screen,
        // even though the user started with status "1".
        QTest::newRow("type 2, request fails") << 2 << 500 << QByteArray("{}") << "vipapply"
                                               << "4";
        // An empty value changes nothing: the status stays at the preset "1", and a member with
        // that status sees the info screen.
        QTest::newRow("type 2, empty value keeps the fields")
            << 2 << 200 << QByteArray(R"({"status":1,"value":""})") << "vipinfo"
            << "1";
    }

    void vipStatusDecides()
    {
        QFETCH(int, vipType);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(QString, centre);
        QFETCH(QString, vipStatus);
        QTRY_COMPARE(menu()->vipType(), 2);
        menu()->setVipType(vipType);
        f->user()->setKvuser(QStringLiteral("t"));
        f->user()->setUserId(QStringLiteral("42"));
        f->user()->setHadRegist(true);
        // Every row starts from status "1", so a row ending with "4" proves the answer or the
        // failure wrote it.
        f->user()->setVIPstatus(QStringLiteral("1"));
        StubServer::Reply reply = ShellFixture::json("");
        reply.body = body;
        reply.status = httpStatus;
        f->stub.route(QStringLiteral("/api.php"), QStringLiteral("get_member_info"), reply);
        menu()->didSelectRow(18, 0);
        QTRY_COMPARE(f->centre(), centre);
        QCOMPARE(f->user()->VIPstatus(), vipStatus);
        // The member-info request carries the logged-in user's id.
        QVERIFY(f->stub.lastFor(QStringLiteral("/api.php")).target.contains("userid=42"));
    }

    void loginFromVipEntryContinues_data()
    {
        QTest::addColumn<int>("vipType");
        QTest::addColumn<QString>("centre");
        QTest::newRow("type 1 shows the card") << 1 << "vipcard:";
        QTest::newRow("type 2 asks for the status") << 2 << "vipapply";
    }

    void loginFromVipEntryContinues()
    {
        QFETCH(int, vipType);
        QFETCH(QString, centre);
        QTRY_COMPARE(menu()->vipType(), 2);
        f->stub.route(QStringLiteral("/api.php"), QStringLiteral("get_member_info"),
                      ShellFixture::json(R"({"status":1,"value":{"status":4}})"));
        menu()->setVipType(vipType);
        // typeTlogin 1 marks a sign-in started from the VIP entry, so loginSuccess must carry on
        // with the VIP type instead of going back to the first module, as accountTitleFollowsLogin
        // does.
        f->store()->setTypeTlogin(1);
        f->user()->setKvuser(QStringLiteral("t"));
        f->user()->setUserNick(QStringLiteral("小鹿"));
        f->user()->setHadRegist(true);
        // After login, type 1 opens the card with no name ("vipcard:" exactly), and type 2 asks
        // for the member status, which answers 4 and opens the application.
        NotificationCenter::instance().post(QStringLiteral("loginSuccess"));
        QTRY_COMPARE(f->centre(), centre);
        // The highlight ends on the VIP entry, section 18 row 0.
        QCOMPARE(menu()->currentIndexPath(), (ReruLeft_ViewController::IndexPath{18, 0}));
    }
};
LUMENAR_TEST(LeftMenuTest)

// The category pane: the two-level tree, reloads and choosing.
class CategoryPaneTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tree_data()
    {
        QTest::addColumn<QByteArray>("categories");
        QTest::addColumn<QString>("expected"); // "top[child,child];top"

        // Entries with parent_id "0" are top-level; others go under their parent in the order they
        // appear, so A1 and A2 stay in that order around B.
        QTest::newRow("two levels") << QByteArray(R"([{"id":"1","parent_id":"0","category_name":"A"},
            {"id":"2","parent_id":"1","category_name":"A1"},{"id":"3","parent_id":"0","category_name":"B"},
            {"id":"4","parent_id":"1","category_name":"A2"}])")
                                    << "A[A1,A2];B";
        // A child listed before its parent is still attached to it.
        QTest::newRow("children before parents") << QByteArray(R"([{"id":"2","parent_id":"1","category_name":"A1"},
            {"id":"1","parent_id":"0","category_name":"A"}])")
                                                 << "A[A1]";
        // A child whose parent_id matches no entry is dropped, not promoted to the top level.
        QTest::newRow("orphans are left out") << QByteArray(R"([{"id":"2","parent_id":"9","category_name":"X"},
            {"id":"1","parent_id":"0","category_name":"A"}])")
                                              << "A";
        QTest::newRow("no top level") << QByteArray(R"([{"id":"2","parent_id":"9","category_name":"X"}])") << "";
        // Numeric ids and parent ids match just as their string forms do.
        QTest::newRow("numbers as ids") << QByteArray(R"([{"id":1,"parent_id":0,"category_name":"A"},
            {"id":2,"parent_id":1,"category_name":"A1"}])")
                                        << "A[A1]";
        // Array elements that are not objects are skipped, which leaves an empty tree.
        QTest::newRow("not objects") << QByteArray(R"([1,"x",null])") << "";
    }

    void tree()
    {
        QFETCH(QByteArray, categories);
        QFETCH(QString, expected);
        QList<VTSiteCategoryModel> top;
        QList<QList<VTSiteCategoryModel>> children;
        // buildTree fills two parallel lists: top-level categories, and for each of them the list
        // of its children.
        ReruRightViewController::buildTree(JsonValues::parseJson(categories).toArray(), top, children);
        QStringList parts;
        QCOMPARE(children.size(), top.size());
        for (int i = 0; i < top.size(); ++i) {
            QString part = top.at(i).category_name();
            // opened() is set exactly for the top-level categories that have children.
            QCOMPARE(top.at(i).opened(), !children.at(i).isEmpty());
            QStringList kids;
            for (const auto &c : children.at(i))
                kids << c.category_name();
            if (!kids.isEmpty())
                part += QLatin1Char('[') + kids.join(QLatin1Char(',')) + QLatin1Char(']');
            parts << part;
        }
        QCOMPARE(parts.join(QLatin1Char(';')), expected);
    }

    void loadedAtLaunchWithoutItsModule()
    {
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("100"), 1)});
        f.launch();
        // Launched with 100, the swipe controller has no right pane, yet the category pane loads
        // its two columns anyway.
        QCOMPARE(f.delegate->swipeViewController()->rightViewController(), nullptr);
        QTRY_COMPARE(qobject_cast<ReruRightViewController *>(f.delegate->rightController())->columnLists().size(), 2);
    }

    void loadsAndReloadsOnNotification()
    {
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        f.launch();
        auto *pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
        QVERIFY(pane);
        pane->loadViewIfNeeded();
        // Counts every category request the stub has seen, launch ones included, so only the
        // growth is compared.
        auto categoryRequests = [&f] {
            int n = 0;
            for (const auto &r : f.stub.requests())
                n += r.target.contains("m=category");
            return n;
        };
        QTRY_COMPARE(pane->columnLists().size(), 2);
        // Section 0 has its heading and one child; section 1 is a category without children.
        QCOMPARE(pane->categoryTableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(pane->categoryTableView()->numberOfRowsInSection(1), 1);
        // Counted only after the columns arrived, so the launch's own load is not taken for a
        // reload.
        const int before = categoryRequests();
        // Showing the pane twice reloads twice.
        f.delegate->swipeController(f.delegate->swipeViewController(), pane);
        QTRY_COMPARE(categoryRequests(), before + 1);
        f.delegate->swipeController(f.delegate->swipeViewController(), pane);
        QTRY_COMPARE(categoryRequests(), before + 2);
    }

    void choosing_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("centre");
        // Choosing the child at row 1 of section 0 ends its centre with 1, while choosing the
        // childless category at row 0 of section 1 ends it with 0.
        QTest::newRow("a child opens from 1") << 0 << 1 << "category:1024:12:集团新闻:1";
        QTest::newRow("a category without children opens from 0") << 1 << 0 << "category:1024:13:导购:0";
    }

    void choosing()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, centre);
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        f.launch();
        auto *pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
        QVERIFY(pane);
        pane->loadViewIfNeeded();
        QTRY_COMPARE(pane->columnLists().size(), 2);
        // Chosen as a user does: with the pane swiped open.
        RSwipeViewController *c = f.delegate->swipeViewController();
        // The pane is opened, and the test waits until the slide has stopped, because touches are
        // ignored during a slide.
        c->showRightViewController();
        QTRY_VERIFY_WITH_TIMEOUT(c->showRight() && !c->isSliding(), 5000);
        // A choice from the right pane sets PanType::Both, and the new centre enters from the left
        // at -kPaneOffset.
        pane->didSelectRow(section, row);
        QCOMPARE(f.centre(), centre);
        c = f.delegate->swipeViewController();
        QCOMPARE(c->panType(), PanType::Both);
        // The right pane chose it: the new centre slides in from the left.
        QCOMPARE(c->centreX(), -RSwipeViewController::kPaneOffset);
        QTRY_COMPARE_WITH_TIMEOUT(c->centreX(), 0, 2000);
    }

    void failureNotice_data()
    {
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<int>("alerts");
        QTest::newRow("network up: notice") << true << true << 0;
        QTest::newRow("network down: the alert alone") << false << false << 1;
    }

    void failureNotice()
    {
        QFETCH(bool, networkUp);
        QFETCH(bool, notice);
        QFETCH(int, alerts);
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        f.launch();
        auto *pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
        QVERIFY(pane);
        pane->loadViewIfNeeded();
        QTRY_COMPARE(pane->columnLists().size(), 2);
        // A dropped line with nothing stored to fall back on.
        StubServer::Reply drop;
        // The stub drops the connection without answering.
        drop.drop = true;
        f.stub.route(QStringLiteral("/api.php"), QStringLiteral("m=category"), drop);
        // With no stored response left, nothing can stand in for the failed request.
        HttpRequest::removeStoredResponses();
        // Whether the network counts as up decides which single message appears: a notice when it
        // is up, an alert when it is down.
        f.home->setNetworkUp(networkUp);
        // Records the notices shown on the delegate's message view while the request fails.
        NoticeProbe notices(f.delegate->messageView());
        pane->sendCategoryColumnRequest();
        // Waits until exactly one message of either kind has appeared, then checks which kind it
        // was.
        QTRY_COMPARE(AlertView::visibleAlerts().size() + notices.texts().size(), 1);
        QCOMPARE(AlertView::visibleAlerts().size(), alerts);
        QCOMPARE(notices.shown(QStringLiteral("网络数据请求失败！")), notice);
        // The list stays as it was.
        QCOMPARE(pane->columnLists().size(), 2);
    }
};
LUMENAR_TEST(CategoryPaneTest)

#include "tst_shell.moc"
