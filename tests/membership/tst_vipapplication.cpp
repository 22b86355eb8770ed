// The application screen: what follows from the status answer for every
// status and login state, the form's checks, the application's answer, the
// keyboard, and the public JSON corpus fed to both of its answers.
#include "MembershipFixture.h"
#include "support/WaitTimes.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "membership/VIPInfoViewController.h"
#include "membership/VTVIPViewController.h"
#include "widgets/SoftKeyboardView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Marks the rows in which no status screen should be pushed. Its value lies outside the shown
// statuses 0 to 3 that the other rows expect.
constexpr int kNoPush = -2;
} // namespace

// Qt Test case. QtTest runs each private slot as a test, and each "_data" slot fills the rows that
// the test of the same name reads with QFETCH. Each test builds its own MembershipFixture.
class TestVTVIPViewController : public QObject
{
    Q_OBJECT

    // The application opened from the invitation, its status answered.
    static VTVIPViewController *openForm(MembershipFixture &f)
    {
        // false opens the screen the ordinary way, so it sends its status query once shown.
        // Compare the true in fromAgainSkipsTheQuery, which skips the query.
        auto *form = new VTVIPViewController(false);
        f.show(form);
        // Waits up to kWaitMs for the status request slot to run. Returning nullptr lets callers
        // fail cleanly with QVERIFY(screen) instead of checking a screen that has not loaded.
        if (!waitForRequestSlot([form] { return form->vtVIPStatusRequest(); }, kWaitMs))
            return nullptr;
        return form;
    }

    static QString savedStatus()
    {
        // Reads the status through a newly built UserModel rather than the fixture's user(), so
        // the test sees what was stored, not the in-memory value.
        UserModel reread;
        return reread.VIPstatus();
    }

private Q_SLOTS:
    // Each row gives the login state, the status stored before opening, the answer body and HTTP
    // code, and whether the form should show. It also gives which status screen is pushed and the
    // status stored afterwards. Example: "rejected" starts with "4", gets status_rejected.json,
    // hides the form, pushes screen 0 and stores "0".
    void initViewFollowsTheStatus_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("form");
        QTest::addColumn<int>("info"); // the status screen pushed, or kNoPush
        QTest::addColumn<QString>("saved");

        // Converts the Latin-1 file name so MembershipFixture::canned can load the canned answer.
        auto canned = [](const char *file) { return MembershipFixture::canned(QString::fromLatin1(file)); };
        // Without a login the form shows whatever the answer says.
        QTest::newRow("logged out, member")
            << false << "4" << canned("status_member.json") << 200 << true << kNoPush << "1";
        // A 500 while logged out still replaces the stored "2" with "4", the same reset as the
        // logged-in "server error" row.
        QTest::newRow("logged out, failure") << false << "2" << QByteArray("{}") << 500 << true << kNoPush << "4";
        // Logged in with no application on record, the form shows and "4" is stored.
        QTest::newRow("no application") << true << "2" << canned("status_none.json") << 200 << true << kNoPush << "4";
        QTest::newRow("rejected") << true << "4" << canned("status_rejected.json") << 200 << false << 0 << "0";
        QTest::newRow("member") << true << "4" << canned("status_member.json") << 200 << false << 1 << "1";
        QTest::newRow("submitted") << true << "4" << canned("status_submitted.json") << 200 << false << 2 << "2";
        QTest::newRow("under review") << true << "4" << canned("status_review.json") << 200 << false << 3 << "3";
        // An unrecognised status is still stored as "7", but it neither pushes a screen nor shows
        // the form.
        QTest::newRow("unknown status") << true << "4" << canned("status_unknown.json") << 200 << false << kNoPush
                                        << "7";
        // An answer without entries keeps (and saves) the stored state.
        QTest::newRow("empty value keeps 3")
            << true << "3" << canned("status_empty_value.json") << 200 << false << 3 << "3";
        // An HTML body with HTTP 200 behaves like the empty-value row: the stored "2" is kept,
        // saved again, and screen 2 is pushed.
        QTest::newRow("unreadable keeps 2") << true << "2" << QByteArray("<html>") << 200 << false << 2 << "2";
        // A failed status request resets the fields: status "4", the form.
        QTest::newRow("server error") << true << "1" << QByteArray("{}") << 500 << true << kNoPush << "4";
    }

    // Opens the screen once per row. It checks the single status query, the form or the pushed
    // status screen, the title, and the status persisted afterwards.
    void initViewFollowsTheStatus()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, stored);
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        QFETCH(bool, form);
        QFETCH(int, info);
        QFETCH(QString, saved);
        MembershipFixture f;
        if (loggedIn)
            f.logIn();
        // The card number is seeded with a non-empty value so a failed request can be seen to
        // clear it.
        f.user()->setVIPstatus(stored);
        f.user()->setVIPCardNO(QStringLiteral("kept"));
        f.answerStatus(body, httpStatus);
        VTVIPViewController *screen = openForm(f);
        QVERIFY(screen);
        // Exactly one status query per opening. Its userid is the logged-in id 10001, or empty
        // when logged out.
        QCOMPARE(f.requestsFor(QStringLiteral("a=get_member_info")), 1);
        QCOMPARE(f.lastQueryFor(QStringLiteral("a=get_member_info")).queryItemValue(QStringLiteral("userid")),
                 loggedIn ? QStringLiteral("10001") : QString());
        QCOMPARE(screen->isFormShown(), form);
        // The title follows the form: the application title with the form, the member-centre title
        // without it.
        QCOMPARE(screen->titleText(), form ? QStringLiteral("会员申请") : QStringLiteral("会员中心"));
        QCOMPARE(savedStatus(), saved);
        if (info == kNoPush) {
            QCOMPARE(f.nav->count(), 1);
        } else {
            QCOMPARE(f.nav->count(), 2);
            auto *status = qobject_cast<VIPInfoViewController *>(f.nav->topViewController());
            QVERIFY(status);
            // Pushed without a slide.
            QVERIFY(!f.nav->isTransitioning());
            QCOMPARE(status->shownStatus(), info);
        }
        // Only the failure rows check the card number, which must be emptied. The 200 rows leave
        // it unchecked.
        if (httpStatus != 200)
            QCOMPARE(f.user()->VIPCardNO(), QString());
    }

    // With no network a failed status request also shows the notice.
    void statusFailureOffline()
    {
        MembershipFixture f;
        f.logIn();
        // With the network marked down, the failed status request must also raise the
        // network-failure notice.
        f.home->setNetworkUp(false);
        f.user()->setVIPstatus(QStringLiteral("1"));
        f.answerStatus("{}", 503);
        VTVIPViewController *screen = openForm(f);
        QVERIFY(screen);
        QVERIFY(f.notices.shown(QStringLiteral("网络数据请求失败！")));
        // The failure resets the status to "4" and the type to "1", whatever was stored before.
        QCOMPARE(f.user()->VIPstatus(), QStringLiteral("4"));
        QCOMPARE(f.user()->VIPtype(), QStringLiteral("1"));
        QVERIFY(screen->isFormShown());
    }

    // Applying again: the form at once, no status query.
    void fromAgainSkipsTheQuery()
    {
        MembershipFixture f;
        f.logIn();
        f.user()->setVIPstatus(QStringLiteral("4"));
        // true opens the screen as a repeat application, which fromAgainRealp reports.
        auto *screen = new VTVIPViewController(true);
        f.show(screen);
        QVERIFY(screen->fromAgainRealp());
        QVERIFY(screen->isFormShown());
        QCOMPARE(screen->titleText(), QStringLiteral("会员申请"));
        // Gives any queued request time to go out, so a zero count means none was sent, not that
        // none was sent yet.
        QTest::qWait(20);
        QCOMPARE(f.requestsFor(QStringLiteral("get_member_info")), 0);
        QCOMPARE(f.nav->count(), 1);
    }

    // The message column holds the expected notice, or is empty when the form passes its checks
    // and the application is sent.
    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("message"); // empty: sent
        QTest::newRow("no name") << ""
                                 << "13800138000"
                                 << ""
                                 << "请输入姓名！";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "请输入姓名！";
        QTest::newRow("name, no phone") << "王小鹿"
                                        << ""
                                        << "想了解保养优惠"
                                        << "请输入手机号！";
        // The literal text "null" as a name is refused like an empty name.
        QTest::newRow("the text null") << "null"
                                       << "13800138000"
                                       << ""
                                       << "请输入姓名！";
        QTest::newRow("no remark") << "王小鹿"
                                   << "13800138000"
                                   << ""
                                   << "";
        // Spaces, &, =, ?, # and % in every field. These must be encoded in the query to come back
        // unchanged when decoded in full.
        QTest::newRow("signs in every field") << "王 小&鹿=1"
                                              << "+86 138?00"
                                              << "周末 联系#100%"
                                              << "";
    }

    // Fills the form and presses submit. A refused form must show its notice and send nothing. An
    // accepted one must send one application carrying the fields as typed.
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, remark);
        QFETCH(QString, message);
        MembershipFixture f;
        f.logIn();
        f.answerStatus(MembershipFixture::canned(QStringLiteral("status_none.json")));
        // A refused answer keeps a sent application from going on to ask for the status again, as
        // in applicationAnswer's "refused" row.
        f.answerApplication(MembershipFixture::canned(QStringLiteral("apply_refused.json")));
        VTVIPViewController *screen = openForm(f);
        QVERIFY(screen && screen->isFormShown());
        screen->vtNameTextField()->setText(name);
        screen->vtTelTextField()->setText(phone);
        screen->vtRemarksTextField()->setText(remark);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        if (!message.isEmpty()) {
            QVERIFY(f.notices.shown(message));
            // Waits before counting, so a zero count cannot come from a request still pending.
            QTest::qWait(20);
            QCOMPARE(f.requestsFor(QStringLiteral("a=apply_member")), 0);
            return;
        }
        QVERIFY(waitForRequestSlot([screen] { return screen->vtSubmitRequest(); }, kWaitMs));
        QCOMPARE(f.requestsFor(QStringLiteral("a=apply_member")), 1);
        const QUrlQuery query = f.lastQueryFor(QStringLiteral("a=apply_member"));
        // vantaid and userid come from the fixture's logged-in user.
        QCOMPARE(query.queryItemValue(QStringLiteral("vantaid")), QStringLiteral("1024"));
        QCOMPARE(query.queryItemValue(QStringLiteral("userid")), QStringLiteral("10001"));
        QCOMPARE(query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), name);
        QCOMPARE(query.queryItemValue(QStringLiteral("telephone"), QUrl::FullyDecoded), phone);
        QCOMPARE(query.queryItemValue(QStringLiteral("remark"), QUrl::FullyDecoded), remark);
        // The remark is sent even when empty, as in the "no remark" row.
        QVERIFY(query.hasQueryItem(QStringLiteral("remark")));
        // Only the sign's length of 32 characters is checked, not its value.
        QCOMPARE(query.queryItemValue(QStringLiteral("sign")).size(), 32);
    }

    // The answer's message always shows; status 1 asks for the status again.
    void applicationAnswer_data()
    {
        // notice is the single expected notice text, or empty for none. statusAgain says whether
        // the answer triggers a second status query.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("statusAgain");
        auto canned = [](const char *file) { return MembershipFixture::canned(QString::fromLatin1(file)); };
        QTest::newRow("accepted") << canned("apply_ok.json") << 200 << true
                                  << "申请已提交，我们的工作人员会及时与您联系" << true;
        // A status given as text is treated like the numeric 1: its message shows and the status
        // is asked again.
        QTest::newRow("status as text") << canned("apply_status_text.json") << 200 << true << "已收到" << true;
        QTest::newRow("refused") << canned("apply_refused.json") << 200 << true << "手机号码格式不正确" << false;
        // A failed application while online shows no notice at all. The offline row shows the
        // network-failure text instead.
        QTest::newRow("failed, online") << QByteArray("{}") << 500 << true << "" << false;
        QTest::newRow("failed, offline") << QByteArray("{}") << 500 << false << "网络数据请求失败！" << false;
    }

    void applicationAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        QFETCH(bool, networkUp);
        QFETCH(QString, notice);
        QFETCH(bool, statusAgain);
        MembershipFixture f;
        f.logIn();
        f.answerStatus(MembershipFixture::canned(QStringLiteral("status_none.json")));
        VTVIPViewController *screen = openForm(f);
        QVERIFY(screen && screen->isFormShown());
        // The network state is set only after opening, so the first status load is unaffected.
        f.home->setNetworkUp(networkUp);
        f.answerApplication(body, httpStatus);
        // Once applied, the platform has the application as submitted.
        f.answerStatus(MembershipFixture::canned(QStringLiteral("status_submitted.json")));
        screen->vtNameTextField()->setText(QStringLiteral("王小鹿"));
        screen->vtTelTextField()->setText(QStringLiteral("13800138000"));
        // Clears the notices so only those caused by the application answer are counted.
        f.notices.clear();
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QVERIFY(waitForRequestSlot([screen] { return screen->vtSubmitRequest(); }, kWaitMs));
        QVERIFY(waitForRequestSlot([screen] { return screen->vtVIPStatusRequest(); }, kWaitMs));
        QCOMPARE(f.notices.texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
        // One query comes from opening. An accepted application adds a second.
        QCOMPARE(f.requestsFor(QStringLiteral("a=get_member_info")), statusAgain ? 2 : 1);
        if (statusAgain) {
            QCOMPARE(f.nav->count(), 2);
            auto *status = qobject_cast<VIPInfoViewController *>(f.nav->topViewController());
            QVERIFY(status);
            // The re-query's "submitted" answer pushes status screen 2 with its submitted message.
            QCOMPARE(status->shownStatus(), 2);
            QCOMPARE(status->messageLabel()->text(),
                     QStringLiteral("您的申请已提交成功，我们的工作人员会及时与您联系。"));
        } else {
            QCOMPARE(f.nav->count(), 1);
        }
    }

    // A field being edited lifts the screen 50 points over the keyboard and
    // makes the pan type 3; moving between fields keeps it; a tap on the
    // background ends it all.
    void keyboard()
    {
        MembershipFixture f;
        f.logIn();
        f.answerStatus(MembershipFixture::canned(QStringLiteral("status_none.json")));
        VTVIPViewController *screen = openForm(f);
        QVERIFY(screen && screen->isFormShown());
        // Before any field is edited, the container's pan type is LeftOnly.
        QCOMPARE(f.container->panType(), PanType::LeftOnly);
        const QPoint titleAt = screen->titleBar()->pos();

        // Tapping the name field raises the letter keyboard and disables panning. The screen rises
        // by 50, and the title bar moves with it.
        QTest::mouseClick(screen->vtNameTextField(), Qt::LeftButton);
        QVERIFY(screen->isKeyboardUp());
        QVERIFY(screen->keyboardView()->isVisible());
        QCOMPARE(screen->keyboardView()->mode(), SoftKeyboardView::Mode::Letters);
        QCOMPARE(f.container->panType(), PanType::None);
        // QTRY waits because the lift settles over time rather than at once.
        QTRY_COMPARE(screen->liftOffset(), 50);
        QCOMPARE(screen->titleBar()->pos(), titleAt - QPoint(0, 50));
        // The keyboard stays at the foot of the screen.
        QCOMPARE(screen->keyboardView()->geometry().bottom(), screen->rect().bottom());
        // The lifted fields stay clear of the keyboard.
        const QRect remarks(screen->vtRemarksTextField()->mapTo(screen, QPoint(0, 0)),
                            screen->vtRemarksTextField()->size());
        // Maps the remarks field into screen coordinates to check that its bottom stays above the
        // keyboard's top edge.
        QVERIFY(remarks.bottom() < screen->keyboardView()->geometry().top());

        QTest::mouseClick(screen->vtTelTextField(), Qt::LeftButton);
        // Moving to the phone field switches to the number pad. After a short wait the keyboard,
        // pan type and lift are all unchanged.
        QCOMPARE(screen->keyboardView()->mode(), SoftKeyboardView::Mode::NumberPad);
        QTest::qWait(20);
        QVERIFY(screen->keyboardView()->isVisible());
        QCOMPARE(f.container->panType(), PanType::None);
        QCOMPARE(screen->liftOffset(), 50);
        // The number pad types into the phone field.
        screen->keyboardView()->pressKey(screen->keyboardView()->keyIndex(QStringLiteral("1")));
        QCOMPARE(screen->vtTelTextField()->text(), QStringLiteral("1"));

        // A tap at (10, 5) on the form view hits the background, not a field, which ends editing.
        QTest::mouseClick(screen->formView(), Qt::LeftButton, {}, QPoint(10, 5));
        // Hiding and lowering are awaited with QTRY. The title bar returns to its first position
        // and panning to LeftOnly.
        QTRY_VERIFY(!screen->keyboardView()->isVisible());
        QVERIFY(!screen->isKeyboardUp());
        QCOMPARE(f.container->panType(), PanType::LeftOnly);
        QTRY_COMPARE(screen->liftOffset(), 0);
        QCOMPARE(screen->titleBar()->pos(), titleAt);
    }

    // Every corpus document, as a whole body and as the envelope's value,
    // answers the status and the application: nothing crashes, and a good
    // answer afterwards still works.
    void corpusAnswersBothRequests()
    {
        // Feeds every corpus document to both answers and checks that each request slot still
        // completes. A final good answer must then work as usual.
        MembershipFixture f;
        f.logIn();
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // Requiring more than 100 documents keeps an empty corpus from passing the loop vacuously.
        QVERIFY(corpus.size() > 100);
        f.user()->setVIPstatus(QStringLiteral("4"));
        // Opened as a repeat application so no query goes out on show. Every status request in the
        // loop is sent explicitly.
        auto *screen = new VTVIPViewController(true);
        f.show(screen);
        screen->vtNameTextField()->setText(QStringLiteral("王小鹿"));
        screen->vtTelTextField()->setText(QStringLiteral("13800138000"));
        for (const auto &[name, raw] : corpus) {
            // Each document is tried twice: as the whole body, and as the "value" of an envelope
            // whose status 1 makes it look accepted.
            for (const QByteArray &body : {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}")}) {
                f.answerStatus(body);
                f.answerApplication(body);
                screen->sendStatusRequest();
                QVERIFY2(waitForRequestSlot([screen] { return screen->vtVIPStatusRequest(); }, kWaitMs),
                         qPrintable(name));
                // The application is sent after the status wait. The status is awaited again
                // afterwards because an accepted answer asks for it anew.
                screen->sendSignRequest();
                QVERIFY2(waitForRequestSlot([screen] { return screen->vtSubmitRequest(); }, kWaitMs), qPrintable(name));
                QVERIFY2(waitForRequestSlot([screen] { return screen->vtVIPStatusRequest(); }, kWaitMs),
                         qPrintable(name));
                // Whatever was pushed goes; the form stays usable.
                f.nav->popToRootViewControllerAnimated(false);
            }
        }
        // After the corpus, a normal member answer must still store the canned card number and
        // push status screen 1.
        f.answerStatus(MembershipFixture::canned(QStringLiteral("status_member.json")));
        screen->sendStatusRequest();
        QVERIFY(waitForRequestSlot([screen] { return screen->vtVIPStatusRequest(); }, kWaitMs));
        QCOMPARE(f.user()->VIPCardNO(), QStringLiteral("102400010001"));
        auto *status = qobject_cast<VIPInfoViewController *>(f.nav->topViewController());
        QVERIFY(status);
        QCOMPARE(status->shownStatus(), 1);
    }
};

LUMENAR_TEST(TestVTVIPViewController)

#include "tst_vipapplication.moc"
