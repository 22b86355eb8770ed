// The help screen's folding tips against a stub content API, and the about
// screen's name font steps, texts and link.
#include "ContactFixture.h"
#include "support/WaitTimes.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "contact/AboutUsViewController.h"
#include "contact/HelpViewController.h"
#include "platform/AppFont.h"
#include "platform/UrlOpener.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/WrappedText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {
// This is the query fragment that identifies the tips request, both for routing stub answers and
// for finding the request's last target.
const QString kTips = QStringLiteral("a=get_reserve_tips");
} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContactFixture> f;

    // The route is set before the screen is built and shown, so the request the screen sends on
    // show meets the given answer.
    HelpViewController *open(const QString &type, const QByteArray &answer)
    {
        f->route(kTips, answer);
        auto *help = new HelpViewController(type);
        f->show(help);
        return help;
    }

    // One flag per section is read from the table view, not from the model. The tests compare both
    // against the expected list.
    static QList<bool> openSections(const HelpViewController *help)
    {
        QList<bool> out;
        for (int s = 0; s < help->tableView()->numberOfSections(); ++s)
            out << help->tableView()->isSectionOpen(s);
        return out;
    }

private Q_SLOTS:
    // Each slot builds a new fixture, and cleanup drops it.
    void init() { f = std::make_unique<ContactFixture>(); }
    void cleanup() { f.reset(); }

    // Opened for an item, that item's tip shows open; one that matches no
    // tip shows all closed.
    void tipsOpenByItem_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<bool>>("open");
        // In these rows type "1" leaves section 0 open and "2" section 1. "77" matches none of the
        // four tips, so all stay closed.
        QTest::newRow("first") << QStringLiteral("1") << QList<bool>{true, false, false, false};
        QTest::newRow("second") << QStringLiteral("2") << QList<bool>{false, true, false, false};
        QTest::newRow("unknown item") << QStringLiteral("77") << QList<bool>{false, false, false, false};
    }
    void tipsOpenByItem()
    {
        QFETCH(QString, type);
        QFETCH(QList<bool>, open);
        HelpViewController *help = this->open(type, ContactFixture::canned(QStringLiteral("reserve_tips.json")));
        QCOMPARE(help->titleText(), QStringLiteral("帮助"));
        QVERIFY(help->backBtn()->isVisibleTo(help));
        // Polls until the four tips of the canned file are in the model.
        QTRY_COMPARE_WITH_TIMEOUT(help->modelArray().size(), 4, kWaitMs);
        // The request carries the module, the action and the id as query parameters.
        QVERIFY(f->lastTargetFor(kTips).contains(QStringLiteral("m=app_reserve&a=get_reserve_tips&vantaid=1024")));
        QCOMPARE(openSections(help), open);
        for (int s = 0; s < open.size(); ++s)
            QCOMPARE(help->modelArray().at(s).open(), open.at(s));
        QCOMPARE(help->tableView()->rowText(1, 0), QStringLiteral("首次保养"));
        // Section 1's marker is turned 90 degrees when it is open and 0 when it is closed.
        QCOMPARE(help->tableView()->markerAngle(1), open.at(1) ? 90.0 : 0.0);
    }

    // A heading flips its tip (several may be open); a body does nothing.
    // Body rows: the text at 16 points 300 wide plus 20, 0 without text.
    void headingsFlip()
    {
        HelpViewController *help =
            open(QStringLiteral("1"), ContactFixture::canned(QStringLiteral("reserve_tips.json")));
        QTRY_COMPARE_WITH_TIMEOUT(help->modelArray().size(), 4, kWaitMs);
        ExpandableTableView *table = help->tableView();
        // Row 0 of a section is its heading; row 1 is its body.
        table->tapRow(1, 0);
        // Opening section 1 leaves section 0 open, which shows that several tips can be open at
        // once.
        QCOMPARE(openSections(help), (QList<bool>{true, true, false, false}));
        QVERIFY(help->modelArray().at(1).open());
        // A tap on a body row changes no section.
        table->tapRow(1, 1);
        QCOMPARE(openSections(help), (QList<bool>{true, true, false, false}));
        // Tapping an open heading closes only that section.
        table->tapRow(0, 0);
        QCOMPARE(openSections(help), (QList<bool>{false, true, false, false}));
        QVERIFY(!help->modelArray().at(0).open());

        const helpModel &second = help->modelArray().at(1);
        // The expected body height is the wrapped height of the text at 16 points in 300 width,
        // rounded up, plus 20. For example, 58.5 wrapped gives 59 + 20 = 79.
        const int expected = qCeil(WrappedText::height(second.desc(), AppFont::systemFont(16), 300)) + 20;
        QCOMPARE(HelpViewController::bodyHeight(second), expected);
        // This keeps the comparison meaningful, because an empty or near-empty text would give
        // about 20 and fail here.
        QVERIFY(expected > 16 * 2);
        // The row widget takes its height after layout, hence the poll.
        QTRY_COMPARE_WITH_TIMEOUT(table->rowWidget(1, 1)->height(), expected, kWaitMs);
        // An open tip without a body has a body row of 0.
        table->tapRow(2, 0);
        QVERIFY(help->modelArray().at(2).open());
        QCOMPARE(HelpViewController::bodyHeight(help->modelArray().at(2)), 0);
        QCOMPARE(table->rowWidget(2, 0)->height(), 45);
    }

    // No network: the notice; another failure or a refusal: an empty list
    // without notice.
    void failures_data()
    {
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("notice");
        QTest::newRow("server error") << true << 500 << false;
        // An HTTP 200 whose body has status 0 counts as a refusal: the list stays empty and no
        // notice shows.
        QTest::newRow("refused") << true << 200 << false;
        // With the network down, the notice shows whatever HTTP status the stub would give.
        QTest::newRow("offline") << false << 500 << true;
    }
    void failures()
    {
        QFETCH(bool, networkUp);
        QFETCH(int, httpStatus);
        QFETCH(bool, notice);
        f->home->setNetworkUp(networkUp);
        // The reply is routed on the stub directly, so its HTTP status can be set. The body
        // carries a value list that must still not reach the model.
        f->stub.route(QString::fromLatin1(ContactFixture::kApi), kTips,
                      JsonReply::make(R"({"status":0,"msg":"no","value":[{"id":"1","category":"a"}]})", 0, httpStatus));
        auto *help = new HelpViewController(QStringLiteral("1"));
        f->show(help);
        // Waits on the screen's own request, so the checks below see the state after the reply has
        // been handled.
        QVERIFY(waitForRequestSlot([help] { return help->selfRequest(); }, kWaitMs));
        QCOMPARE(help->modelArray().size(), 0);
        QCOMPARE(help->tableView()->numberOfSections(), 0);
        QCOMPARE(f->noticeShows(QStringLiteral("网络数据请求失败！")), notice);
    }

    // The back button leaves the screen.
    void backLeaves()
    {
        // A plain first controller puts the help screen second on the navigation stack, so back
        // has somewhere to go.
        auto *first = new ViewController;
        f->show(first);
        f->route(kTips, ContactFixture::canned(QStringLiteral("reserve_tips.json")));
        QPointer<HelpViewController> help = new HelpViewController(QStringLiteral("1"));
        // The screen is pushed without animation.
        f->nav->pushViewController(help, false);
        QCOMPARE(f->nav->count(), 2);
        QTest::mouseClick(help->backBtn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->nav->count(), 1, kWaitMs);
        // Both the stack count and the screen's deletion are polled, because the pop finishes
        // after the click returns.
        QTRY_VERIFY_WITH_TIMEOUT(help.isNull(), kWaitMs);
    }
};

LUMENAR_TEST(TestHelp)

class TestAbout : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContactFixture> f;

    // The first cjk characters of a long name, then narrow letters.
    static QString name(int cjk, int narrow)
    {
        // The narrow 'i' letters let the width at 18 points be tuned between the two limits, 198
        // and 180.
        return QStringLiteral("鹿鸣汽车集团有限公司浙江分公司杭州西湖区文三路旗舰店").left(cjk) +
            QString(narrow, QLatin1Char('i'));
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ContactFixture>(); }
    void cleanup() { f.reset(); }

    // 18 points while the name fits 198 points; 16 while it then fits 180;
    // else 14.
    void nameFontSteps_data()
    {
        QTest::addColumn<int>("cjk");
        QTest::addColumn<int>("narrow");
        QTest::addColumn<int>("minWidth"); // the name's width at 18 points lies in [min, max]
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("short") << 6 << 0 << 100 << 110 << 18;
        // Exactly 198 at 18 points keeps 18, so the limit includes its own value.
        QTest::newRow("198 at 18") << 11 << 0 << 198 << 198 << 18;
        // 199 to 204 at 18 points is past 198, so the size drops to 16.
        QTest::newRow("200 at 18") << 10 << 4 << 199 << 204 << 16;
        QTest::newRow("240 at 18") << 13 << 2 << 238 << 245 << 14;
        QTest::newRow("longer than the line") << 25 << 0 << 400 << 450 << 14;
    }
    void nameFontSteps()
    {
        QFETCH(int, cjk);
        QFETCH(int, narrow);
        QFETCH(int, minWidth);
        QFETCH(int, maxWidth);
        QFETCH(int, pixelSize);
        const QString enterprise = name(cjk, narrow);
        const int width = QFontMetrics(AppFont::systemFont(18)).horizontalAdvance(enterprise);
        // If the system font measures differently, a row could test the wrong step. The check
        // stops it here and prints the measured width.
        QVERIFY2(width >= minWidth && width <= maxWidth, qPrintable(QString::number(width)));
        QCOMPARE(AboutUsViewController::nameFontSize(enterprise), pixelSize);

        // The name is stored before the screen is built, and the screen reports it as appName.
        Defaults::setValue(QStringLiteral("VANTA_NAME"), enterprise);
        auto *about = f->show(new AboutUsViewController(QStringLiteral("关于我们")));
        QCOMPARE(about->nameLabel()->font().pixelSize(), pixelSize);
        QCOMPARE(about->abAppInfoDic().value(QLatin1String("appName")).toString(), enterprise);
        // Whole when it fits, never wider than its place.
        QVERIFY(about->nameLabel()->fontMetrics().horizontalAdvance(about->nameLabel()->text()) <= 220);
        if (width <= 220)
            QCOMPARE(about->nameLabel()->text(), enterprise);
        QVERIFY(about->descriptionView()->toPlainText().startsWith(enterprise));
    }

    // The information dictionary, the read-only description in 12 points and
    // the link opened through the system.
    void textsAndLink()
    {
        auto *about = f->show(new AboutUsViewController(QStringLiteral("关于我们")));
        const QJsonObject info = about->abAppInfoDic();
        QCOMPARE(info.value(QLatin1String("appLogo")).toString(), QStringLiteral("titleImage.jpg"));
        QCOMPARE(info.value(QLatin1String("appVersion")).toString(), QStringLiteral("iPhone v3.3 for"));
        QCOMPARE(info.value(QLatin1String("appName")).toString(), QStringLiteral("鹿鸣汽车集团"));
        // These four entries only need to be non-empty.
        for (const char *key : {"appIntroduction", "appWeb", "appWebURL", "appMarked"})
            QVERIFY2(!info.value(QLatin1String(key)).toString().isEmpty(), key);
        QCOMPARE(about->titleText(), QStringLiteral("关于我们"));
        QVERIFY(about->descriptionView()->isReadOnly());
        QCOMPARE(about->descriptionView()->font().pixelSize(), 12);
        // The description contains exactly one blank-line break.
        QCOMPARE(about->descriptionView()->toPlainText().count(QStringLiteral("\n\n")), 1);
        QVERIFY(about->descriptionView()->toPlainText().startsWith(QStringLiteral("鹿鸣汽车集团")));

        // The opener's record is cleared, so afterwards it holds only what this click opened.
        UrlOpener::clearOpened();
        QTest::mouseClick(about->webButton(), Qt::LeftButton);
        QCOMPARE(UrlOpener::opened(), QList<QUrl>{QUrl(info.value(QLatin1String("appWebURL")).toString())});
        // The link must be opened as https.
        QCOMPARE(UrlOpener::opened().first().scheme(), QStringLiteral("https"));
    }
};

LUMENAR_TEST(TestAbout)

#include "tst_helpabout.moc"
