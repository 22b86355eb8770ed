// The status and card screen for every status, the card with empty fields,
// the customer-service numbers and the "iPhone" rule, applying again; the
// plain card and the invitation.
#include "MembershipFixture.h"
#include "support/WaitTimes.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "membership/VIPApplyViewController.h"
#include "membership/VIPCardView.h"
#include "membership/VIPCardViewController.h"
#include "membership/VIPInfoViewController.h"
#include "membership/VTVIPViewController.h"
#include "platform/AppFont.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {
}

// Each test builds its own MembershipFixture and sets the user's fields before opening the screen,
// so the screen reads them when it is built and shown.
class TestVIPInfoViewController : public QObject
{
    Q_OBJECT

    static VIPInfoViewController *open(MembershipFixture &f)
    {
        // Called only after the user fields are set, because the content is laid out from them.
        auto *screen = new VIPInfoViewController;
        f.show(screen);
        return screen;
    }

    // Marks the user as a member (status "1") and fills the three card fields from the arguments.
    static void member(UserModel *u, const QString &name, const QString &end, const QString &number)
    {
        u->setVIPstatus(QStringLiteral("1"));
        u->setVIPCardName(name);
        u->setVIPendtime(end);
        u->setVIPCardNO(number);
    }

private Q_SLOTS:
    // Layouts are checked with the client's font and style sheet.
    void initTestCase() { LumenarAppDelegate::applyAppearance(); }
    // Clears the application-wide style sheet set in initTestCase, so later test classes do not
    // inherit the client's appearance.
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    void contentFollowsTheStatus_data()
    {
        // shown is the state the screen displays, or -1 when it shows no status content. message
        // is the expected label text, with empty meaning no label. call and again say whether the
        // call and re-apply buttons exist.
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("call");
        QTest::addColumn<bool>("again");
        QTest::newRow("rejected") << "0" << 0 << "很抱歉，您未通过我们的会员审核，感谢您的支持" << true << true;
        QTest::newRow("member") << "1" << 1 << "" << false << false;
        QTest::newRow("submitted") << "2" << 2 << "您的申请已提交成功，我们的工作人员会及时与您联系。" << true << false;
        QTest::newRow("under review") << "3" << 3 << "您的申请正在审核中,请您耐心等待，谢谢。" << true << false;
        // "4" (no application) and any unknown number such as "9" show none of the status parts.
        QTest::newRow("no application") << "4" << -1 << "" << false << false;
        QTest::newRow("other number") << "9" << -1 << "" << false << false;
        // Read as the services' numbers are: no leading digits is 0.
        QTest::newRow("not a number") << "x" << 0 << "很抱歉，您未通过我们的会员审核，感谢您的支持" << true << true;
        // Surrounding blanks do not matter: " 2 " reads as 2 and shows the submitted state.
        QTest::newRow("leading digits") << " 2 " << 2 << "您的申请已提交成功，我们的工作人员会及时与您联系。" << true
                                        << false;
    }

    void contentFollowsTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(int, shown);
        QFETCH(QString, message);
        QFETCH(bool, call);
        QFETCH(bool, again);
        MembershipFixture f;
        f.logIn();
        f.user()->setVIPstatus(status);
        VIPInfoViewController *screen = open(f);
        // Each part exists only in its own state. The card appears only for 1 (member) and the
        // reason area only for 0 (rejected).
        QCOMPARE(screen->shownStatus(), shown);
        QCOMPARE(screen->messageLabel() ? screen->messageLabel()->text() : QString(), message);
        QCOMPARE(bool(screen->telButton()), call);
        QCOMPARE(bool(screen->againButton()), again);
        QCOMPARE(bool(screen->cardView()), shown == 1);
        QCOMPARE(bool(screen->reasonArea()), shown == 0);
        // Every state, the card included, carries the module's title.
        QCOMPARE(screen->titleText(), QStringLiteral("会员中心"));
        if (call)
            QCOMPARE(screen->telButton()->text(), QStringLiteral("拨打客服咨询"));
        if (again)
            QCOMPARE(screen->againButton()->text(), QStringLiteral("再次申请"));
        // Nothing it shows leaves the content or covers another part.
        QList<QWidget *> parts;
        // Collects only the visible direct children of the content view. It then checks each one
        // lies inside the content rect, and that no pair (i before j) overlaps.
        for (QWidget *w : screen->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                parts << w;
        for (int i = 0; i < parts.size(); ++i) {
            QVERIFY(screen->contentView()->rect().contains(parts.at(i)->geometry()));
            for (int j = i + 1; j < parts.size(); ++j)
                QVERIFY(!parts.at(i)->geometry().intersects(parts.at(j)->geometry()));
        }
    }

    void rejectionReason_data()
    {
        // The reason is shown after the 原因： prefix. An empty reason gives a single space, not the
        // prefix. The long row repeats one character 400 times.
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        QTest::newRow("reason") << "所留手机号无法接通"
                                << "原因：所留手机号无法接通";
        QTest::newRow("none") << ""
                              << " ";
        QTest::newRow("long") << QString(400, QChar(0x5B57)) << QStringLiteral("原因：") + QString(400, QChar(0x5B57));
    }

    void rejectionReason()
    {
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        MembershipFixture f;
        f.logIn();
        f.user()->setVIPstatus(QStringLiteral("0"));
        f.user()->setVIPreason(reason);
        VIPInfoViewController *screen = open(f);
        QCOMPARE(screen->reasonLabel()->text(), shown);
        // A long reason scrolls inside its area; the buttons stay below it.
        QVERIFY(screen->reasonArea()->geometry().bottom() < screen->telButton()->geometry().top());
        QCOMPARE(screen->reasonLabel()->width() <= screen->reasonArea()->viewport()->width(), true);
        // Past 100 characters the text must overflow, so the vertical scroll bar has a range above
        // 0.
        if (reason.size() > 100)
            QVERIFY(screen->reasonArea()->verticalScrollBar()->maximum() > 0);
    }

    // The card's lines, with the fields empty or not.
    void card_data()
    {
        // lines holds the card's name, enterprise, validity and number texts in that order.
        QTest::addColumn<QString>("cardName");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("lines"); // name, enterprise, validity, number
        // The card name is shown with a fixed prefix, the date after 有效期： and the number after
        // "No.". The enterprise line is the same in every row.
        QTest::newRow("full") << "金卡"
                              << "2027-02-28"
                              << "102400010001"
                              << QStringList{"移动通金卡", "鹿鸣汽车集团", "有效期：2027-02-28", "No.102400010001"};
        QTest::newRow("no number") << "金卡"
                                   << "2027-02-28"
                                   << "" << QStringList{"移动通金卡", "鹿鸣汽车集团", "有效期：2027-02-28", ""};
        // With all fields empty, only the enterprise line has text. No prefix is shown for an
        // empty field.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << QStringList{"", "鹿鸣汽车集团", "", ""};
    }

    void card()
    {
        QFETCH(QString, cardName);
        QFETCH(QString, end);
        QFETCH(QString, number);
        QFETCH(QStringList, lines);
        MembershipFixture f;
        f.logIn();
        member(f.user(), cardName, end, number);
        VIPInfoViewController *screen = open(f);
        VIPCardView *card = screen->cardView();
        QVERIFY(card);
        QCOMPARE((QStringList{card->cardName(), card->vantaName(), card->validText(), card->numberText()}), lines);
        // Turned a quarter: taller than wide, inside the content.
        QVERIFY(card->isTurned());
        QVERIFY(card->height() > card->width());
        QVERIFY(screen->contentView()->rect().contains(card->geometry()));
        // An empty card name takes no width at all.
        if (lines.first().isEmpty())
            QCOMPARE(card->cardNameRect().width(), 0.0);
        // A non-null grab shows the card paints without failing.
        QVERIFY(!card->grab().isNull());
    }

    // The card's name is as wide as its text, at most 230 points.
    void cardNameWidth_data()
    {
        QTest::addColumn<QString>("cardName");
        QTest::addColumn<bool>("capped");
        QTest::newRow("short") << "金卡" << false;
        QTest::newRow("long") << "尊享白金至尊黑卡终身荣誉会员专属卡" << true;
    }

    void cardNameWidth()
    {
        QFETCH(QString, cardName);
        QFETCH(bool, capped);
        MembershipFixture f;
        f.logIn();
        member(f.user(), cardName, QString(), QString());
        VIPCardView *card = open(f)->cardView();
        // Measures the natural width with the same bold system font the card uses for its name.
        // The name's rect must be that width, capped at kCardNameMaxWidth. For example, a short
        // name keeps its natural width, while the long row exceeds the cap and is shown as a
        // different text.
        QFont font = AppFont::systemFont(VIPCardView::kCardNamePx);
        font.setBold(true);
        const qreal natural = QFontMetricsF(font).horizontalAdvance(card->cardName());
        QCOMPARE(natural > VIPCardView::kCardNameMaxWidth, capped);
        QCOMPARE(card->cardNameRect().width(), qMin<qreal>(natural, VIPCardView::kCardNameMaxWidth));
        QCOMPARE(card->shownCardName() == card->cardName(), !capped);
    }

    // "拨打客服咨询": one entry per number of the profile's "phone" (split at
    // ","), "取消" last; without numbers the notice.
    void customerServiceChoice_data()
    {
        // An empty entries list means no sheet is expected, only the 该企业暂无联系方式 notice.
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<QStringList>("entries"); // empty: the notice
        QTest::newRow("two numbers") << true << QJsonObject{{"phone", "400-820-1024,0571-88181024"}}
                                     << QStringList{"400-820-1024", "0571-88181024", "取消"};
        QTest::newRow("one number") << true << QJsonObject{{"phone", "400-820-1024"}}
                                    << QStringList{"400-820-1024", "取消"};
        QTest::newRow("empty phone") << true << QJsonObject{{"phone", ""}, {"name", "x"}} << QStringList();
        // A phone value that is not text, an empty or missing phone, an empty profile and no
        // profile at all each end in the notice.
        QTest::newRow("phone not text") << true << QJsonObject{{"phone", 4008201024.0}} << QStringList();
        QTest::newRow("no phone") << true << QJsonObject{{"name", "x"}} << QStringList();
        QTest::newRow("empty profile") << true << QJsonObject{} << QStringList();
        QTest::newRow("no profile") << false << QJsonObject{} << QStringList();
    }

    void customerServiceChoice()
    {
        QFETCH(bool, hasProfile);
        QFETCH(QJsonObject, profile);
        QFETCH(QStringList, entries);
        MembershipFixture f;
        f.logIn();
        f.user()->setVIPstatus(QStringLiteral("2"));
        // std::nullopt stands for a company with no profile stored at all, which is different from
        // an empty object.
        f.store()->setCompanyDic(hasProfile ? std::optional<QJsonObject>(profile) : std::nullopt);
        VIPInfoViewController *screen = open(f);
        // Status "2" has a call button. Clicking it either opens one sheet or shows the notice.
        QTest::mouseClick(screen->telButton(), Qt::LeftButton);
        const QList<ActionSheet *> sheets = ActionSheet::visibleSheets();
        if (entries.isEmpty()) {
            QVERIFY(sheets.isEmpty());
            QVERIFY(f.notices.shown(QStringLiteral("该企业暂无联系方式")));
            return;
        }
        QCOMPARE(sheets.size(), 1);
        ActionSheet *sheet = sheets.first();
        QCOMPARE(sheet->title(), QStringLiteral("拨打客服咨询"));
        QCOMPARE(sheet->buttonTitles(), entries);
        // The cancel button is always the last entry, one index past the numbers.
        QCOMPARE(sheet->cancelButtonIndex(), entries.size() - 1);
        // "取消" calls nobody.
        QTest::mouseClick(sheet->button(sheet->cancelButtonIndex()), Qt::LeftButton);
        QTRY_VERIFY(ActionSheet::visibleSheets().isEmpty());
        QVERIFY(UrlOpener::opened().isEmpty());
        QVERIFY(f.notices.texts().isEmpty());
    }

    // Only a device whose model name is "iPhone" places the call; a desktop
    // with nothing to place it with says so like any other device.
    void theIPhoneRule_data()
    {
        // model is written to DEVICE_MODEL before the screen exists. desktopAccepts is what the
        // recording opener answers. handedOn says whether the tel URL reaches the opener, and
        // notice whether the unsupported-device message appears.
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("desktopAccepts");
        QTest::addColumn<bool>("handedOn");
        QTest::addColumn<bool>("notice");
        QTest::newRow("iPhone") << "iPhone" << true << true << false;
        // Even on an iPhone, a refused URL ends in the same notice as on other devices.
        QTest::newRow("iPhone, no telephone handler") << "iPhone" << false << true << true;
        QTest::newRow("iPad") << "iPad" << true << false << true;
        QTest::newRow("iPod touch") << "iPod touch" << true << false << true;
        QTest::newRow("simulator") << "iPhone Simulator" << true << false << true;
        // The match is exact. Lower case, the simulator, iPad and iPod touch never hand the URL
        // on.
        QTest::newRow("lower case") << "iphone" << true << false << true;
    }

    void theIPhoneRule()
    {
        QFETCH(QString, model);
        QFETCH(bool, desktopAccepts);
        QFETCH(bool, handedOn);
        QFETCH(bool, notice);
        MembershipFixture f;
        Defaults::setValue(QStringLiteral("DEVICE_MODEL"), model);
        // Record-only mode records URLs instead of opening them and answers with desktopAccepts.
        UrlOpener::setRecordOnly(true, desktopAccepts);
        f.logIn();
        f.user()->setVIPstatus(QStringLiteral("0"));
        VIPInfoViewController *screen = open(f);
        QTest::mouseClick(screen->telButton(), Qt::LeftButton);
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        // Button 1 is the second number in the sheet, which should become the URL
        // tel:0571-88181024.
        QTest::mouseClick(ActionSheet::visibleSheets().first()->button(1), Qt::LeftButton);
        QCOMPARE(UrlOpener::opened(),
                 handedOn ? QList<QUrl>{QUrl(QStringLiteral("tel:0571-88181024"))} : QList<QUrl>{});
        QCOMPARE(f.notices.texts(), notice ? QStringList{"该设备不支持电话功能!"} : QStringList{});
    }

    // "再次申请": status "4" in memory only, the form at once, no query.
    void applyAgain()
    {
        MembershipFixture f;
        f.logIn();
        f.user()->setVIPstatus(QStringLiteral("0"));
        f.user()->setVIPreason(QStringLiteral("资料不全"));
        // The rejected state is saved, so a fresh UserModel can show what is stored after the
        // click.
        f.user()->saveData();
        VIPInfoViewController *screen = open(f);
        QTest::mouseClick(screen->againButton(), Qt::LeftButton);
        // After the click, the in-memory status is "4" while the stored one is still "0".
        // Re-applying changes memory only.
        QCOMPARE(f.user()->VIPstatus(), QStringLiteral("4"));
        QCOMPARE(UserModel().VIPstatus(), QStringLiteral("0"));
        // The form is pushed over the status screen and opens already showing, flagged as coming
        // from re-apply.
        QCOMPARE(f.nav->count(), 2);
        auto *form = qobject_cast<VTVIPViewController *>(f.nav->topViewController());
        QVERIFY(form);
        QVERIFY(form->fromAgainRealp());
        QVERIFY(form->isFormShown());
        // The test waits for the push to finish plus 20 ms before confirming that no status query
        // was sent.
        QTRY_VERIFY(!f.nav->isTransitioning());
        QTest::qWait(20);
        QCOMPARE(f.requestsFor(QStringLiteral("get_member_info")), 0);
    }
};

LUMENAR_TEST(TestVIPInfoViewController)

// The plain card of a card-only programme, and the invitation.
class TestVIPCardAndInvitation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainCard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        // A non-empty name passed to the constructor becomes the title. An empty name falls back
        // to the module's title, 会员中心.
        QTest::newRow("menu entry's name") << "会员卡"
                                           << "会员卡";
        QTest::newRow("after a login: the module's title") << ""
                                                           << "会员中心";
    }

    void plainCard()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        MembershipFixture f;
        // The card's fields are fixed here: the same name and enterprise in both rows, and empty
        // validity and number.
        auto *screen = new VIPCardViewController(name);
        f.show(screen);
        QCOMPARE(screen->titleText(), title);
        VIPCardView *card = screen->cardView();
        QCOMPARE(card->cardName(), QStringLiteral("移动通卡"));
        QCOMPARE(card->vantaName(), QStringLiteral("鹿鸣汽车集团"));
        QCOMPARE(card->validText(), QString());
        QCOMPARE(card->numberText(), QString());
        QVERIFY(card->isTurned());
        QVERIFY(screen->contentView()->rect().contains(card->geometry()));
    }

    // The invitation pushes the application, which asks for the status.
    void invitation()
    {
        MembershipFixture f;
        f.logIn();
        // The status reply is set up before the screen is shown, so the form pushed later gets the
        // no-application answer.
        f.answerStatus(MembershipFixture::canned(QStringLiteral("status_none.json")));
        auto *screen = new VIPApplyViewController;
        f.show(screen);
        QCOMPARE(screen->titleText(), QStringLiteral("会员中心"));
        QCOMPARE(screen->invitationLabel()->text(),
                 QStringLiteral("您是普通会员，还没有会员卡！赶紧申请成为会员吧！经常会有优惠和活动！"));
        QCOMPARE(screen->applyButton()->text(), QStringLiteral("立即申请成为会员吧！"));
        // The apply button must end above the bottom of the content.
        QVERIFY(screen->applyButton()->geometry().bottom() < screen->contentView()->height());
        QTest::mouseClick(screen->applyButton(), Qt::LeftButton);
        QCOMPARE(f.nav->count(), 2);
        auto *form = qobject_cast<VTVIPViewController *>(f.nav->topViewController());
        QVERIFY(form);
        // Unlike re-applying, the invitation's form is not flagged as coming from re-apply.
        QVERIFY(!form->fromAgainRealp());
        // The form itself asks for the status. After its request completes, exactly one query has
        // been sent and the form is shown.
        QVERIFY(waitForRequestSlot([form] { return form->vtVIPStatusRequest(); }, kWaitMs));
        QCOMPARE(f.requestsFor(QStringLiteral("a=get_member_info")), 1);
        QVERIFY(form->isFormShown());
    }
};

LUMENAR_TEST(TestVIPCardAndInvitation)

#include "tst_vipscreens.moc"
