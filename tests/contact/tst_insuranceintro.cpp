// The insurance numbers and the introduction against a stub content API.
#include "ContactFixture.h"
#include "support/WaitTimes.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "app/ModelManager.h"
#include "contact/InsureTelCell.h"
#include "contact/IntroductionViewController.h"
#include "contact/VTInsureTelViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AppFont.h"
#include "platform/UrlOpener.h"
#include "widgets/ActivityIndicatorView.h"
#include "widgets/ScrollTableView.h"

#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

namespace {
// These are the fragments used to route stub answers and find each request's target.
const QString kInsurance = QStringLiteral("a=get_insurance_phone");
const QString kIntro = QStringLiteral("a=intro");
} // namespace

class TestInsuranceNumbers : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContactFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<ContactFixture>(); }
    void cleanup() { f.reset(); }

    // The spinner runs while loading; rows of 55 points show company and number.
    void listAndSpinner()
    {
        // The answer is routed with 150 as its third argument. The spinner is checked as running
        // right after show, then polled until it stops.
        f->route(kInsurance, ContactFixture::canned(QStringLiteral("insurance_phone.json")), 150);
        auto *list = f->show(new VTInsureTelViewController(QStringLiteral("保险报案")));
        QVERIFY(list->waitAIView()->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!list->waitAIView()->isAnimating(), kWaitMs);
        // The request carries the module, the action and the id as query parameters.
        QVERIFY(f->lastTargetFor(kInsurance).contains(QStringLiteral("m=app_car&a=get_insurance_phone&vantaid=1024")));
        QCOMPARE(list->telMuArray().size(), 4);
        QCOMPARE(list->vtTelTableView()->numberOfRows(), 4);
        // Only the first row's height is checked.
        QCOMPARE(list->vtTelTableView()->rowHeight(0), 55);
        // qWait(0) lets pending events run, so that cells exist before cellForRow is asked.
        QTest::qWait(0);
        auto *cell = qobject_cast<InsureTelCell *>(list->vtTelTableView()->cellForRow(1));
        QVERIFY(cell);
        QCOMPARE(cell->unitLabel()->text(), QStringLiteral("中国平安财产保险"));
        QCOMPARE(cell->telephoneLabel()->text(), QStringLiteral("95511"));
    }

    // Failures are silent: the spinner stops, the list stays empty.
    void failureIsSilent()
    {
        // A 404 with an empty body.
        f->stub.route(QString::fromLatin1(ContactFixture::kApi), kInsurance, JsonReply::make("", 0, 404));
        auto *list = f->show(new VTInsureTelViewController(QStringLiteral("保险报案")));
        QTRY_VERIFY_WITH_TIMEOUT(!list->waitAIView()->isAnimating(), kWaitMs);
        QCOMPARE(list->vtTelTableView()->numberOfRows(), 0);
        // Unlike a failed load in the telephone directory, this screen shows no notice.
        QVERIFY(f->notices.texts().isEmpty());
    }

    // On a phone the sheet offers the number; choosing it calls, cancel does
    // not. Elsewhere the notice.
    void callSheet()
    {
        f->route(kInsurance, ContactFixture::canned(QStringLiteral("insurance_phone.json")));
        auto *list = f->show(new VTInsureTelViewController(QStringLiteral("保险报案")));
        QTRY_COMPARE_WITH_TIMEOUT(list->vtTelTableView()->numberOfRows(), 4, kWaitMs);
        UrlOpener::clearOpened();

        // Row 0's sheet offers that row's number, with cancel as the second and last button.
        Touch::tap(list->vtTelTableView(), list->vtTelTableView()->rectForRow(0).center());
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        ActionSheet *sheet = ActionSheet::visibleSheets().first();
        QCOMPARE(sheet->title(), QStringLiteral("电话联系！"));
        QCOMPARE(sheet->numberOfButtons(), 2);
        QCOMPARE(sheet->buttonTitleAtIndex(0), QStringLiteral("95518"));
        QCOMPARE(sheet->cancelButtonIndex(), 1);
        QCOMPARE(sheet->buttonTitleAtIndex(1), QStringLiteral("取消"));
        // Cancel opens nothing.
        sheet->clickButton(1);
        QVERIFY(UrlOpener::opened().isEmpty());

        // selectRow reaches the same sheet as a tap does.
        list->selectRow(1);
        ActionSheet::visibleSheets().first()->clickButton(0);
        // The call goes out as a tel: URL holding the number unchanged.
        QCOMPARE(UrlOpener::opened(), QList<QUrl>{QUrl(QStringLiteral("tel:95511"))});
        // The number reaches the system as written, not as an address.
        QCOMPARE(UrlOpener::opened().first().toString(), QStringLiteral("tel:95511"));

        QVERIFY(f->notices.texts().isEmpty());

        // A desktop with nothing to place the call with says so, in the
        // same words as a device that is no phone.
        UrlOpener::setRecordOnly(true, false);
        list->selectRow(0);
        ActionSheet::visibleSheets().first()->clickButton(0);
        QCOMPARE(UrlOpener::opened().size(), 2);
        QCOMPARE(f->notices.texts(), QStringList{QStringLiteral("该设备不支持电话功能!")});
        // The notice is hidden and the record cleared, so the check below sees only the next
        // notice.
        f->notice->hiddSelf();
        f->notices.clear();

        // With this device model no sheet opens at all, and the notice shows straight away.
        Defaults::setValue(QStringLiteral("DEVICE_MODEL"), QStringLiteral("Android"));
        list->selectRow(0);
        QVERIFY(ActionSheet::visibleSheets().isEmpty());
        QCOMPARE(f->notices.texts(), QStringList{QStringLiteral("该设备不支持电话功能!")});
    }
};

LUMENAR_TEST(TestInsuranceNumbers)

class TestIntroduction : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContactFixture> f;
    // The store is kept next to the fixture. cleanup drops the store before the fixture.
    std::unique_ptr<ModelManager> store;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ContactFixture>();
        store = std::make_unique<ModelManager>();
    }
    void cleanup()
    {
        store.reset();
        f.reset();
    }

    // The start-up profile is used as it is: no request.
    void usesStartupProfile()
    {
        // The profile is set before the screen is built, and the screen reads it instead of
        // asking.
        store->setCompanyDic(QJsonObject{{QStringLiteral("name"), QStringLiteral("鹿鸣汽车集团")},
                                         {QStringLiteral("about"), QStringLiteral("集团简介")}});
        auto *intro = f->show(new IntroductionViewController(QStringLiteral("集团介绍")));
        QCOMPARE(intro->inNameLabel()->text(), QStringLiteral("鹿鸣汽车集团"));
        QCOMPARE(intro->inIntroductionLabel()->text(), QStringLiteral("集团简介"));
        QVERIFY(!intro->telRequest());
        QCOMPARE(f->requestsFor(kIntro), 0);
    }

    // Without a profile the screen asks; only a non-empty record fills it.
    void asksWhenMissing_data()
    {
        QTest::addColumn<bool>("emptyProfile");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::newRow("record") << false
                                << ContactFixture::envelope(
                                       1,
                                       QJsonObject{{QStringLiteral("name"), QStringLiteral("甲")},
                                                   {QStringLiteral("about"), QStringLiteral("乙")}})
                                << QStringLiteral("甲");
        // An empty profile object still makes the screen ask.
        QTest::newRow("empty profile asks too")
            << true << ContactFixture::envelope(1, QJsonObject{{QStringLiteral("name"), QStringLiteral("丙")}})
            << QStringLiteral("丙");
        // An empty record, a null value and a value that is not a record all leave both labels
        // empty.
        QTest::newRow("empty record") << false << ContactFixture::envelope(1, QJsonObject()) << QString();
        QTest::newRow("value null") << false << QByteArray(R"({"status":1,"value":null})") << QString();
        QTest::newRow("value text") << false << ContactFixture::envelope(1) << QString();
    }
    void asksWhenMissing()
    {
        QFETCH(bool, emptyProfile);
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        if (emptyProfile)
            store->setCompanyDic(QJsonObject());
        f->route(kIntro, body);
        auto *intro = f->show(new IntroductionViewController(QStringLiteral("集团介绍")));
        // The request already exists right after show.
        QVERIFY(intro->telRequest());
        QVERIFY(waitForRequestSlot([intro] { return intro->telRequest(); }, kWaitMs));
        QVERIFY(f->lastTargetFor(kIntro).contains(QStringLiteral("m=business&a=intro&vantaid=1024")));
        QCOMPARE(intro->inNameLabel()->text(), name);
        // When no name arrives, the introduction stays empty too.
        if (name.isEmpty())
            QCOMPARE(intro->inIntroductionLabel()->text(), QString());
    }

    // Each label is its text measured 280 wide; the introduction starts 15
    // points below the name and the scrolling area holds both.
    void labelSizing()
    {
        // Forty repetitions make the text tall enough to need scrolling.
        const QString about = QStringLiteral("鹿鸣汽车集团成立于2003年，总部位于浙江省杭州市。").repeated(40);
        store->setCompanyDic(
            QJsonObject{{QStringLiteral("name"), QStringLiteral("鹿鸣汽车集团")}, {QStringLiteral("about"), about}});
        auto *intro = f->show(new IntroductionViewController(QStringLiteral("集团介绍")));
        const QRect name = intro->inNameLabel()->geometry();
        const QRect text = intro->inIntroductionLabel()->geometry();
        QCOMPARE(name.width(), 280);
        QCOMPARE(text.width(), 280);
        // QRect::bottom() is top + height - 1, so name.bottom() + 1 is the first row below the
        // name, and 15 more gives the gap.
        QCOMPARE(text.top(), name.bottom() + 1 + 15);
        const QFontMetrics small(AppFont::systemFont(12));
        // This is a lower bound: the text's total advance, divided by 280 with integer division,
        // gives whole lines, times the line spacing. For example, 28000 / 280 = 100 lines at 17 is
        // 1700.
        QVERIFY(text.height() >= small.horizontalAdvance(about) / 280 * small.lineSpacing());
        QVERIFY(intro->scrollContent()->height() > text.bottom());
        // The content must be taller than the viewport, so the area scrolls.
        QVERIFY(intro->scrollContent()->height() > intro->inIntrodectScrollView()->viewport()->height());
        QCOMPARE(intro->inIntroductionLabel()->font().pixelSize(), 12);
        QCOMPARE(intro->inNameLabel()->font().pixelSize(), 18);
    }
};

LUMENAR_TEST(TestIntroduction)

#include "tst_insuranceintro.moc"
