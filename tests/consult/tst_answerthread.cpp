// A question's thread against a stub content API: the question row and the
// answers, paging further answers (9 vs 10 first answers, an empty later
// page), replies (refused inputs, the signed URL with and without a user, an
// accepted reply reloading page 1 and posting "REFSHANSWERLIST", a refused
// one), a reply discarded when the keyboard goes down, and pulls that always
// end, also on failures and bodies that do not parse.
#include "ConsultFixture.h"
#include "support/WaitTimes.h"
#include "support/PageIds.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "app/NavigationController.h"
#include "consult/AnswerDetailCell.h"
#include "consult/AnswerQuestionCell.h"
#include "consult/AnswerThreadModel.h"
#include "consult/ConsultInputBar.h"
#include "consult/Vt_Answer_ViewController.h"
#include "platform/NotificationCenter.h"
#include "service/HttpRequest.h"
#include "service/CommUtils.h"
#include "widgets/GrowingTextView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/PullRefreshView.h"
#include "widgets/ScrollTableView.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/WrappedText.h"
#include "widgets/WrappedTextView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QtMath>
#include <memory>

namespace {

// Query fragments telling the three operations apart: loading the thread, loading further answers,
// and posting a reply.
const QString kInfo = QStringLiteral("a=qa_info");
const QString kMore = QStringLiteral("a=answered_list");
const QString kAnswering = QStringLiteral("a=answering");

// Answer ids in model order, for comparing with PageIds::range lists.
QStringList answerIds(const Vt_Answer_ViewController *thread)
{
    QStringList out;
    for (const AnswerDetail &a : thread->modelArray())
        out << a.answer_id();
    return out;
}

// A positive amount pulls down and reloads from page 1; a negative one pulls up for the next page,
// as the tests below use it with 80 and -80.
void pullThreadList(ConsultListViewController *screen, int pulled)
{
    Touch::pull(screen->tableView(), pulled);
}

} // namespace

// init gives every test a new fixture and cleanup removes the navigation stack before the fixture,
// so no screen outlives the stub, delegate and notice view it uses.
class TestAnswerThread : public QObject
{
    Q_OBJECT
    std::unique_ptr<ConsultFixture> f;
    // QPointer so cleanup can delete it even if it is already gone.
    QPointer<NavigationController> nav;
    // QPointer so tests can wait for the thread screen to be destroyed after it is popped.
    QPointer<Vt_Answer_ViewController> thread;

    // The thread pushed over a plain screen, as the question list does.
    void open(const QString &id = QStringLiteral("7"))
    {
        // A plain root screen under the thread, so the stack holds two screens while the thread is
        // shown.
        auto *root = new BaseViewController;
        nav = new NavigationController(root, f->window.get());
        // Placed 20 below the top of the 320 by 480 window, leaving 320 by 460, the size checked
        // after the push.
        nav->setGeometry(0, 20, 320, 460);
        f->window->show();
        f->window->activateWindow();
        // Taps and the focus checks need an active window.
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        thread = new Vt_Answer_ViewController(id);
        // Pushed without animation so its final size can be checked at once.
        nav->pushViewController(thread, false);
        QCOMPARE(thread->size(), QSize(320, 460));
    }

    void openWith(int firstAnswers)
    {
        // Routes a thread with answers 1 to firstAnswers and waits for one row per answer plus the
        // question row, so openWith(2) waits for 3 rows.
        f->route(kInfo, ConsultFixture::thread(QStringLiteral("7"), 1, firstAnswers));
        open();
        QTRY_COMPARE_WITH_TIMEOUT(thread->tableView()->numberOfRows(), firstAnswers + 1, kWaitMs);
    }

    // The thread's questionRequest carries both thread loads and replies, so this is true only
    // while the current request is a reply.
    bool replyingNow() const
    {
        return thread->questionRequest() && thread->questionRequest()->url().toString().contains(kAnswering);
    }

    // A failed QVERIFY here returns only from this helper; the calling test then goes on.
    void typeReply(const QString &text)
    {
        thread->answerBtnPressed();
        QVERIFY(thread->isEditing());
        thread->textField()->insertPlainText(text);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<ConsultFixture>(); }
    void cleanup()
    {
        // Deleted while the fixture still exists; QPointer makes this a no-op if the stack is
        // already gone.
        delete nav;
        f.reset();
    }

    void threadScreen()
    {
        openWith(2);
        QCOMPARE(thread->titleText(), QStringLiteral("讨论区"));
        QVERIFY(thread->backBtn()->isVisible());
        QVERIFY(!thread->menuBtn()->isVisible());
        // The first request the stub saw is the thread load, with its parameters in exactly this
        // order.
        const QString first = QString::fromUtf8(f->stub.requests().first().target);
        QVERIFY2(first.endsWith(QStringLiteral("/api.php?m=ask&a=qa_info&questionid=7&datatype=json")),
                 qPrintable(first));
        QVERIFY(thread->modela());
        QCOMPARE(thread->modela()->question(), QStringLiteral("线程问题7"));
        QCOMPARE(answerIds(thread), PageIds::range(1, 2));

        auto *question = qobject_cast<AnswerQuestionCell *>(thread->tableView()->cellForRow(0));
        QVERIFY(question);
        QCOMPARE(question->nameLabel()->text(), QStringLiteral("提问者"));
        // The thread's isedit is "1", so the question row shows its edit image; answers carry "0"
        // and hide it.
        QVERIFY(question->editImage()->isVisibleTo(question));
        QCOMPARE(question->questionLabel()->text(), QStringLiteral("线程问题7"));
        QCOMPARE(question->referLabel()->text(), QStringLiteral("来自官方网站"));
        // Compared with CommUtils::intervalSinceNow so the check does not depend on the current
        // date.
        QCOMPARE(question->timeLabel()->text(), CommUtils::intervalSinceNow(QStringLiteral("2020-01-01 09:00:00")));
        QCOMPARE(question->answerButton()->text(), QStringLiteral("写回复"));
        QVERIFY(question->answerButton()->isVisibleTo(question));

        // Row 2 is the second answer, since row 0 is the question.
        auto *answer = qobject_cast<AnswerDetailCell *>(thread->tableView()->cellForRow(2));
        QVERIFY(answer);
        QCOMPARE(answer->nameLabel()->text(), QStringLiteral("答者2"));
        QVERIFY(!answer->editImage()->isVisibleTo(answer));
        QCOMPARE(answer->answerLabel()->text(), QStringLiteral("回答2"));
        QCOMPARE(answer->referLabel()->text(), QStringLiteral("来自官方客服"));
        QCOMPARE(answer->timeLabel()->text(), CommUtils::intervalSinceNow(QStringLiteral("2020-01-02 10:00:00")));

        // Choosing an answer does nothing.
        Touch::tap(thread->tableView(), thread->tableView()->rectForRow(1).center());
        // Still two screens: nothing was pushed.
        QCOMPARE(nav->count(), 2);
        QVERIFY(!thread->isEditing());
    }

    // Exactly ten first answers offer more; nine do not.
    void firstPageSize_data()
    {
        // How many first answers the thread brings and whether a pull-up should then load more.
        QTest::addColumn<int>("answers");
        QTest::addColumn<bool>("more");
        QTest::newRow("nine") << 9 << false;
        QTest::newRow("ten") << 10 << true;
        QTest::newRow("none") << 0 << false;
    }

    void firstPageSize()
    {
        QFETCH(int, answers);
        QFETCH(bool, more);
        // Further answers 100 to 102, sent only if the pull-up asks for them.
        f->route(kMore, ConsultFixture::envelope(1, QString(), ConsultFixture::answers(100, 3)));
        openWith(answers);
        QCOMPARE(thread->isHasMore(), more);
        // With more to load the pull starts at once (loading, pull type 1, page 2) and brings the
        // count to 10 + 3 = 13; without, the page stays 1 and no request goes out.
        pullThreadList(thread, -80);
        QCOMPARE(thread->isLoading(), more);
        QCOMPARE(thread->pullType(), more ? 1 : 0);
        if (more) {
            QCOMPARE(thread->currentPage(), 2);
            QTRY_COMPARE_WITH_TIMEOUT(thread->count(), 13, kWaitMs);
            const QString target = QString::fromUtf8(f->lastRequestFor(kMore).target);
            QVERIFY2(
                target.endsWith(QStringLiteral("m=ask&a=answered_list&questionid=7&page=2&count=10&datatype=json")),
                qPrintable(target));
        } else {
            QCOMPARE(thread->currentPage(), 1);
            QCOMPARE(f->requestsFor(kMore), 0);
        }
    }

    // Ten first answers, four more, then an empty page that ends the paging.
    void pagingEndsOnAnEmptyPage()
    {
        // The trailing '&' keeps "page=2&" from matching a page 20 or later.
        f->route(QStringLiteral("page=2&"), ConsultFixture::envelope(1, QString(), ConsultFixture::answers(11, 4)));
        f->route(QStringLiteral("page=3&"), ConsultFixture::envelope(1, QString(), QJsonArray()));
        // Ten first answers leave more to load; page 2 then adds ids 11 to 14, giving 14 answers
        // and 15 rows.
        openWith(10);
        pullThreadList(thread, -80);
        QTRY_COMPARE_WITH_TIMEOUT(thread->count(), 14, kWaitMs);
        QCOMPARE(answerIds(thread), PageIds::range(1, 14));
        QCOMPARE(thread->tableView()->numberOfRows(), 15);
        // Waits for the pull and its return to finish, so the next pull starts from rest.
        QTRY_VERIFY_WITH_TIMEOUT(!thread->isPull() && !thread->pullController()->isReturning(), kWaitMs);
        // A short page of four still leaves paging open; only the empty page below ends it.
        QVERIFY(thread->isHasMore());

        // Page 3 is empty: paging ends and the count stays at 14.
        pullThreadList(thread, -80);
        QCOMPARE(thread->currentPage(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!thread->isPull(), kWaitMs);
        QVERIFY(!thread->isHasMore());
        QCOMPARE(thread->count(), 14);
        QTRY_VERIFY_WITH_TIMEOUT(!thread->pullController()->isReturning(), kWaitMs);
        // Once paging has ended a pull-up starts nothing: pull type 0, not loading, and no new
        // request.
        const int asked = f->requestsFor(kMore);
        pullThreadList(thread, -80);
        QCOMPARE(thread->pullType(), 0);
        QVERIFY(!thread->isLoading());
        QCOMPARE(f->requestsFor(kMore), asked);

        // Pulling down reloads the whole thread from page 1.
        pullThreadList(thread, 80);
        QCOMPARE(thread->currentPage(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(thread->count(), 10, kWaitMs);
        QCOMPARE(f->requestsFor(kInfo), 2);
        QVERIFY(thread->isHasMore());
    }

    // Whatever happens to a pull-started request, the pull ends.
    void pullsAlwaysEnd_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        // Direction 1 is a pull-down reload, -1 a pull-up for more; the bodies cover an HTTP
        // error, text that is not JSON, a bare JSON number and cut-off JSON.
        QTest::newRow("refresh fails") << 1 << 500 << QByteArray("error");
        QTest::newRow("refresh does not parse") << 1 << 200 << QByteArray("<html>");
        QTest::newRow("refresh scalar") << 1 << 200 << QByteArray("17");
        QTest::newRow("more fails") << -1 << 404 << QByteArray("missing");
        QTest::newRow("more does not parse") << -1 << 200 << QByteArray("{\"status\":1,");
    }

    void pullsAlwaysEnd()
    {
        QFETCH(int, direction);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        openWith(10);
        // Routed once the thread is open, for the request the pull is about to send.
        f->stub.route(QString::fromLatin1(ConsultFixture::kApi), direction > 0 ? kInfo : kMore,
                      ConsultFixture::json(body, 0, httpStatus));
        pullThreadList(thread, 80 * direction);
        // The pull sets both flags before any reply arrives.
        QVERIFY(thread->isPull());
        QVERIFY(thread->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!thread->isPull(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!thread->isLoading() && !thread->pullController()->isReturning(), kWaitMs);
        // Both table insets come back to 0 once the pull has ended.
        QCOMPARE(thread->tableView()->insetTop(), 0);
        QCOMPARE(thread->tableView()->insetBottom(), 0);
        // The thread is unchanged.
        QCOMPARE(answerIds(thread), PageIds::range(1, 10));
        QVERIFY(thread->modela());
    }

    // An answer that parses but holds nothing empties the thread, or ends its paging.
    void emptyAnswers_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QByteArray>("body");
        // Bodies that parse but hold no usable value.
        QTest::newRow("thread {}") << 1 << QByteArray("{}");
        QTest::newRow("thread []") << 1 << QByteArray("[]");
        QTest::newRow("more {}") << -1 << QByteArray("{}");
        QTest::newRow("more without value") << -1 << QByteArray("{\"status\":1}");
    }

    void emptyAnswers()
    {
        QFETCH(int, direction);
        QFETCH(QByteArray, body);
        openWith(10);
        QVERIFY(thread->isHasMore());
        f->stub.route(QString::fromLatin1(ConsultFixture::kApi), direction > 0 ? kInfo : kMore,
                      ConsultFixture::json(body));
        pullThreadList(thread, 80 * direction);
        QTRY_VERIFY_WITH_TIMEOUT(!thread->isPull() && !thread->isLoading(), kWaitMs);
        // A reload that brings nothing clears the question and answers down to the empty question
        // row; a page that brings nothing only ends paging.
        if (direction > 0) {
            QVERIFY(!thread->modela());
            QCOMPARE(thread->count(), 0);
            QCOMPARE(thread->tableView()->numberOfRows(), 1);
        } else {
            QCOMPARE(answerIds(thread), PageIds::range(1, 10));
            QVERIFY(!thread->isHasMore());
        }
    }

    // A failure without a network says so.
    void failureWithoutNetwork()
    {
        openWith(10);
        // With the network down a failing page load shows both the notice and the alert, and the
        // pull still ends.
        f->stub.route(QString::fromLatin1(ConsultFixture::kApi), kMore, ConsultFixture::json("x", 0, 503));
        f->home->setNetworkUp(false);
        pullThreadList(thread, -80);
        QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(QStringLiteral("网络数据请求失败！")), kWaitMs);
        QVERIFY(ConsultFixture::alertShows(QStringLiteral("你的网络好像有问题，请重试！")));
        QVERIFY(!thread->isPull());
    }

    // A thread whose first load failed says why under its empty question
    // row: with the network up the failure the request reports, without one
    // the network text. The thread arriving takes the line away.
    void failedThreadShowsTheFailure_data()
    {
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        // With the network up the label shows "错误代码 " plus the HTTP status; with it down the
        // network text, which then also appears as a notice.
        QTest::newRow("server error") << true << 500 << QStringLiteral("错误代码 500");
        QTest::newRow("unavailable") << true << 503 << QStringLiteral("错误代码 503");
        QTest::newRow("no network") << false << 500 << QStringLiteral("网络数据请求失败！");
    }
    void failedThreadShowsTheFailure()
    {
        QFETCH(bool, networkUp);
        QFETCH(int, status);
        QFETCH(QString, failure);
        f->home->setNetworkUp(networkUp);
        f->stub.route(QString::fromLatin1(ConsultFixture::kApi), kInfo, ConsultFixture::json("oops", 0, status));
        open();
        QTRY_VERIFY_WITH_TIMEOUT(thread->failureLabel()->isVisible(), kWaitMs);
        QCOMPARE(thread->failureLabel()->text(), failure);
        QCOMPARE(thread->tableView()->numberOfRows(), 1);
        // The label sits below the question row.
        QVERIFY(thread->failureLabel()->geometry().top() >= thread->tableView()->rectForRow(0).bottom());
        QCOMPARE(f->noticeShows(QStringLiteral("网络数据请求失败！")), !networkUp);

        // Once a reload succeeds, the three answers arrive and the label is hidden.
        f->home->setNetworkUp(true);
        f->route(kInfo, ConsultFixture::thread(QStringLiteral("7"), 1, 3));
        pullThreadList(thread, 80);
        QTRY_COMPARE_WITH_TIMEOUT(thread->tableView()->numberOfRows(), 4, kWaitMs);
        QVERIFY(!thread->failureLabel()->isVisible());
    }

    // A thread that came with nothing in it is no failure: no line.
    void emptyThreadSaysNoFailure()
    {
        // Status 1 with the default empty value: loading finished with nothing, which shows no
        // failure line.
        f->route(kInfo, ConsultFixture::envelope(1, QString()));
        open();
        QTRY_VERIFY_WITH_TIMEOUT(thread->model()->hasAnswered() && !thread->model()->isLoading(), kWaitMs);
        QCOMPARE(thread->tableView()->numberOfRows(), 1);
        QVERIFY(!thread->failureLabel()->isVisible());
    }

    // While the thread is on its way, the empty question row already offers "写回复".
    void questionRowBeforeTheAnswer()
    {
        // Held back 1500 ms so the empty question row can be checked before the thread arrives.
        f->route(kInfo, ConsultFixture::thread(QStringLiteral("7"), 1, 3), 1500);
        open();
        QCOMPARE(thread->tableView()->numberOfRows(), 1);
        auto *question = qobject_cast<AnswerQuestionCell *>(thread->tableView()->cellForRow(0));
        QVERIFY(question);
        QVERIFY(question->answerButton()->isVisible());
        QCOMPARE(question->questionLabel()->text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(thread->tableView()->numberOfRows(), 4, kWaitMs);
    }

    // "value" the empty string: only an empty question row.
    void emptyThread()
    {
        // Status 0 with a message and an empty value: the thread stays empty.
        f->route(kInfo, ConsultFixture::envelope(0, QStringLiteral("该问题不存在")));
        open();
        QTRY_COMPARE_WITH_TIMEOUT(thread->tableView()->numberOfRows(), 1, kWaitMs);
        QVERIFY(!thread->modela());
        QCOMPARE(thread->count(), 0);
        // An empty question row is kRowExtra high, with no measured text added.
        QCOMPARE(thread->tableView()->rowHeight(0), AnswerQuestionCell::kRowExtra);
        auto *question = qobject_cast<AnswerQuestionCell *>(thread->tableView()->cellForRow(0));
        QVERIFY(question);
        QCOMPARE(question->nameLabel()->text(), QString());
        QCOMPARE(question->referLabel()->text(), QString());
        QCOMPARE(question->timeLabel()->text(), QString());
    }

    // "写回复" on the question row brings the keyboard up; elsewhere on the
    // row nothing happens.
    void writeReplyButton()
    {
        openWith(3);
        ScrollTableView *table = thread->tableView();
        const QRect row = table->rectForRow(0);
        // 30 pixels in from the left of row 0, away from the button, starts no editing.
        Touch::tap(table, row.topLeft() + QPoint(30, row.height() / 2));
        QVERIFY(!thread->isEditing());
        // answerButtonRect is given in cell coordinates; moved by the row's top-left it must match
        // where the cell actually placed its button.
        const QRect button = AnswerQuestionCell::answerButtonRect().translated(row.topLeft());
        auto *cell = qobject_cast<AnswerQuestionCell *>(table->cellForRow(0));
        QCOMPARE(cell->answerButton()->geometry().translated(cell->pos()), button);
        Touch::tap(table, button.center());
        QVERIFY(thread->isEditing());
        // Focus arrives after the keyboard comes up, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(thread->textField()->hasFocus(), kWaitMs);
    }

    // A reply sent while the next page loads abandons that page; the next
    // pull-up asks for the same page instead of skipping it.
    void replyAbandonsAPageWithoutSkippingIt()
    {
        // Page 2 is held back 800 ms so it is still on its way when the reply goes out; the reply
        // itself is refused with status 0.
        f->route(QStringLiteral("page=2&"), ConsultFixture::envelope(1, QString(), ConsultFixture::answers(11, 4)),
                 800);
        f->route(kAnswering, ConsultFixture::envelope(0, QStringLiteral("回复失败")));
        openWith(10);
        pullThreadList(thread, -80);
        QVERIFY(thread->isPull());
        QCOMPARE(thread->currentPage(), 2);
        // The page request must have reached the stub before the reply is sent.
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kMore), 1, kWaitMs);
        typeReply(QStringLiteral("hi"));
        QTest::mouseClick(thread->inputBar()->okButton(), Qt::LeftButton);
        // The reply takes over questionRequest: the pull ends and the page goes back to 1, so page
        // 2 is not counted as loaded.
        QVERIFY(replyingNow());
        QVERIFY(!thread->isPull());
        QCOMPARE(thread->currentPage(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(QStringLiteral("回复失败")), kWaitMs);

        // Page 2 now answers at once; the next pull-up asks for page 2 again, gets 11 to 14, and
        // page 3 is never requested.
        f->route(QStringLiteral("page=2&"), ConsultFixture::envelope(1, QString(), ConsultFixture::answers(11, 4)));
        QTRY_VERIFY_WITH_TIMEOUT(!thread->pullController()->isReturning(), kWaitMs);
        pullThreadList(thread, -80);
        QCOMPARE(thread->currentPage(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(thread->count(), 14, kWaitMs);
        QCOMPARE(answerIds(thread), PageIds::range(1, 14));
        QCOMPARE(f->requestsFor(QStringLiteral("page=3&")), 0);
    }

    void refusedReplies_data()
    {
        QTest::addColumn<QString>("typed");
        // Empty text and the literal texts "null" and "(null)" are each refused before any
        // request.
        QTest::newRow("nothing") << QString();
        QTest::newRow("null") << QStringLiteral("null");
        QTest::newRow("(null)") << QStringLiteral("(null)");
    }

    void refusedReplies()
    {
        QFETCH(QString, typed);
        openWith(2);
        typeReply(typed);
        QTest::mouseClick(thread->inputBar()->okButton(), Qt::LeftButton);
        QVERIFY(f->noticeShows(QStringLiteral("请输入要提问的内容")));
        QVERIFY(!replyingNow());
        QVERIFY(!thread->isEditing());
        QCOMPARE(f->requestsFor(kAnswering), 0);
    }

    // The reply goes out signed over the unescaped text, with the user when
    // one is logged in.
    void signedReplyUrl_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("text");
        // Texts with '&', '=', '?', '%' and blanks that must reach the server intact; two blanks
        // are accepted, unlike empty text.
        QTest::newRow("guest") << false << QStringLiteral("谢谢 客服 & 师傅=好人");
        QTest::newRow("user") << true << QStringLiteral("已到店 A&B? 100% 满意");
        QTest::newRow("blanks") << false << QStringLiteral("  ");
    }

    void signedReplyUrl()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, text);
        if (loggedIn)
            f->logIn(QStringLiteral("10002"));
        f->route(kAnswering, ConsultFixture::envelope(0, QStringLiteral("审核中")));
        openWith(2);
        typeReply(text);
        QTest::mouseClick(thread->inputBar()->okButton(), Qt::LeftButton);
        QVERIFY(replyingNow());
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kAnswering), 1, kWaitMs);
        const QByteArray target = f->lastRequestFor(kAnswering).target;
        // Every byte of the target is printable ASCII above space, so the text went out
        // percent-encoded.
        for (char c : target)
            QVERIFY2(uchar(c) > 0x20 && uchar(c) < 0x7F, target.constData());
        // Rebuilds the URL from the decoded pieces in their order, leaving out sign, to get the
        // plain text the signature covers.
        QString unescaped = QStringLiteral("http://127.0.0.1:%1/api.php?").arg(f->stub.port());
        QString sign;
        QStringList keys;
        for (const auto &piece : ConsultFixture::queryPieces(target)) {
            keys << piece.first;
            if (piece.first == QLatin1String("sign")) {
                sign = piece.second;
                continue;
            }
            if (!unescaped.endsWith(QLatin1Char('?')))
                unescaped += QLatin1Char('&');
            unescaped += piece.first + QLatin1Char('=') + piece.second;
        }
        // userid comes right after a only for a logged-in user; sign is always last.
        const QStringList expectedKeys = loggedIn
            ? QStringList{"m", "a", "userid", "sid", "product_code", "content", "questionid", "datatype", "sign"}
            : QStringList{"m", "a", "sid", "product_code", "content", "questionid", "datatype", "sign"};
        QCOMPARE(keys, expectedKeys);
        // The two-argument arg fills %2 with "&userid=10002" or nothing and %3 with the raw text;
        // a '%' inside the text is not treated as a marker.
        const QString expected = QStringLiteral("http://127.0.0.1:%1/api.php?m=ask&a=answering%2&sid=TEST-DEVICE-0001"
                                                "&product_code=4003&content=%3&questionid=7&datatype=json")
                                     .arg(f->stub.port())
                                     .arg(loggedIn ? QStringLiteral("&userid=10002") : QString(), text);
        QCOMPARE(unescaped, expected);
        // The sign is the MD5 hex of the plain URL with a fixed suffix appended.
        QCOMPARE(sign, ConsultFixture::md5(expected + QStringLiteral("@qolpe&tarvin*")));
        // A refused reply: its message, no reload, and the text is gone with the keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(QStringLiteral("审核中")), kWaitMs);
        QCOMPARE(f->requestsFor(kInfo), 1);
        QCOMPARE(thread->textField()->text(), QString());
    }

    // An accepted reply reloads the thread from page 1 (answers paged in
    // later are gone) and posts "REFSHANSWERLIST" once.
    void acceptedReplyReloadsPageOne()
    {
        // Page 2 is loaded first so the reload can be seen to drop it.
        f->route(QStringLiteral("page=2&"), ConsultFixture::envelope(1, QString(), ConsultFixture::answers(11, 4)));
        openWith(10);
        pullThreadList(thread, -80);
        QTRY_COMPARE_WITH_TIMEOUT(thread->count(), 14, kWaitMs);
        QCOMPARE(thread->currentPage(), 2);

        QObject observer;
        int posted = 0;
        NotificationCenter::instance().addObserver(&observer, QStringLiteral("REFSHANSWERLIST"),
                                                   [&posted](QObject *) { ++posted; });
        f->route(kAnswering, ConsultFixture::envelope(1, QStringLiteral("回复成功")));
        // The reload brings answers 50 to 59, so the thread afterwards differs from anything
        // loaded before.
        f->route(kInfo, ConsultFixture::thread(QStringLiteral("7"), 50, 10));
        typeReply(QStringLiteral("谢谢"));
        QTest::mouseClick(thread->inputBar()->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(QStringLiteral("回复成功")), kWaitMs);
        QCOMPARE(posted, 1);
        QCOMPARE(thread->currentPage(), 1);
        // Back to page 1 with the new ten answers and 11 rows; the notification is still counted
        // once after the reload.
        QTRY_COMPARE_WITH_TIMEOUT(answerIds(thread), PageIds::range(50, 10), kWaitMs);
        QCOMPARE(thread->tableView()->numberOfRows(), 11);
        QCOMPARE(f->requestsFor(kInfo), 2);
        QCOMPARE(posted, 1);
    }

    // The keyboard types the reply; its taps leave the editing on.
    void keyboardTypesTheReply()
    {
        openWith(1);
        thread->answerBtnPressed();
        SoftKeyboardView *keyboard = thread->keyboardView();
        QVERIFY(keyboard->isVisible());
        // Taps keys by their labels on the soft keyboard: "换行" gives a newline, and with "⇧" the
        // last key gives "N", for "ok\nN".
        for (const char *label : {"o", "k", "换行", "⇧", "N"}) {
            const int key = keyboard->keyIndex(QString::fromUtf8(label));
            QVERIFY2(key >= 0, label);
            QTest::mouseClick(keyboard, Qt::LeftButton, {}, keyboard->keys().at(key).rect.center().toPoint());
        }
        QCOMPARE(thread->textField()->text(), QStringLiteral("ok\nN"));
        QVERIFY(thread->isEditing());
    }

    // Typing a reply and touching outside the input discards it; so does
    // leaving the input in any other way.
    void unsentReplyIsDiscarded()
    {
        openWith(3);
        typeReply(QStringLiteral("还没想好"));
        // The resting place of the input bar, at the foot of the content view; while editing it
        // sits higher.
        const int foot = thread->contentView()->height() - ConsultInputBar::kHeight;
        QVERIFY(thread->inputBar()->y() < foot);
        // Tapping an answer row ends editing, empties the text and moves the bar back to the foot
        // within 500 ms, without sending anything.
        Touch::tap(thread->tableView(), thread->tableView()->rectForRow(2).center());
        QVERIFY(!thread->isEditing());
        QCOMPARE(thread->textField()->text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(thread->inputBar()->y(), foot, 500);
        QCOMPARE(f->requestsFor(kAnswering), 0);

        typeReply(QStringLiteral("第二次"));
        // Dismissing the keyboard directly clears the text the same way.
        thread->dismissKeyboard();
        QCOMPARE(thread->textField()->text(), QString());
    }

    // The back button only takes the keyboard down while editing; then it
    // goes back.
    void backButton()
    {
        openWith(1);
        typeReply(QStringLiteral("x"));
        // While editing the back button only ends editing and the screen stays; the next tap pops
        // it and it is destroyed.
        QTest::mouseClick(thread->backBtn(), Qt::LeftButton);
        QVERIFY(!thread->isEditing());
        QCOMPARE(nav->count(), 2);
        QTest::mouseClick(thread->backBtn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(nav->count(), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!thread, kWaitMs);
    }

    // Row heights come from the measured texts: + 64 for the question, + 70
    // for an answer.
    void rowHeightsFromMeasuredText()
    {
        const QString longQuestion = QStringLiteral(
            "新车首保、定期保养的里程和时间要求是什么？涡轮增压车型是否需要更短的换油周期？保养可以自带机油吗？");
        const QString longAnswer = QStringLiteral(
            "以保养手册为准。多数车型是一万公里或一年，涡轮增压车型建议七千五百公里更换机油，自带机油只收工时费。");
        // The second answer has only an id, so its row has no measured text.
        QJsonObject value{{QStringLiteral("question_id"), QStringLiteral("7")},
                          {QStringLiteral("question"), longQuestion},
                          {QStringLiteral("answerlist"),
                           QJsonArray{ConsultFixture::answer(1, longAnswer),
                                      QJsonObject{{QStringLiteral("answer_id"), QStringLiteral("2")}}}}};
        f->route(kInfo, ConsultFixture::envelope(1, QString(), value));
        open();
        QTRY_COMPARE_WITH_TIMEOUT(thread->tableView()->numberOfRows(), 3, kWaitMs);
        const QFont font = CommUtils::systemFont(14);
        // Measured with the same font and width of 280 the cells use; the question must wrap over
        // more than two lines for the check to mean anything.
        const int q = qCeil(WrappedText::height(longQuestion, font, 280));
        const int a = qCeil(WrappedText::height(longAnswer, font, 280));
        QVERIFY(q > QFontMetrics(font).height() * 2);
        // Rows are the measured text height plus 64 for the question and 70 for an answer; the
        // answer without text is 70.
        QCOMPARE(thread->tableView()->rowHeight(0), q + 64);
        QCOMPARE(thread->tableView()->rowHeight(1), a + 70);
        QCOMPARE(thread->tableView()->rowHeight(2), 70);
        auto *question = qobject_cast<AnswerQuestionCell *>(thread->tableView()->cellForRow(0));
        // The question has no referer and time, so those labels stay empty.
        QCOMPARE(question->questionLabel()->geometry(), QRect(20, 34, 280, q));
        QVERIFY(question->referLabel()->text().isEmpty());
        QVERIFY(question->timeLabel()->text().isEmpty());
        auto *answer = qobject_cast<AnswerDetailCell *>(thread->tableView()->cellForRow(1));
        QCOMPARE(answer->answerLabel()->geometry(), QRect(20, 36, 280, a));
        QVERIFY(answer->referLabel()->geometry().top() >= answer->answerLabel()->geometry().bottom());
        QVERIFY(answer->referLabel()->geometry().bottom() < answer->height());
    }

    // Closing the thread while its first page loads: the load is cancelled
    // and nothing of it reaches the screen (a failure reaching it would show
    // the offline notice).
    void destroyedWhileLoading_data()
    {
        QTest::addColumn<int>("status");
        // The thread load is held back 400 ms and answers with 200 or 500.
        QTest::newRow("page on its way") << 200;
        QTest::newRow("failure on its way") << 500;
    }
    void destroyedWhileLoading()
    {
        QFETCH(int, status);
        f->stub.route(QString::fromLatin1(ConsultFixture::kApi), kInfo,
                      ConsultFixture::json(ConsultFixture::thread(QStringLiteral("7"), 1, 3), 400, status));
        open();
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kInfo), 1, kWaitMs);
        QPointer<HttpRequest> request = thread->questionRequest();
        QVERIFY(request);
        // Network down, so a failure that reached the screen would show the offline notice.
        f->home->setNetworkUp(false);
        nav->popViewControllerAnimated(false);
        QTRY_VERIFY_WITH_TIMEOUT(!thread, kWaitMs);
        // 600 ms is past the 400 ms delay, so any reply would have arrived by now.
        QTest::qWait(600);
        // The request is either gone with the screen or cancelled.
        QVERIFY(!request || request->isCancelled());
        QCOMPARE(f->notices.texts(), QStringList());
    }

    // Closing the thread while a reply is on its way: no callback arrives.
    void destroyedWhileReplying()
    {
        // The accepted reply is held back 400 ms, and the wait after the pop is 700 ms, so it
        // would have arrived; neither the notification nor a notice may follow.
        f->route(kAnswering, ConsultFixture::envelope(1, QStringLiteral("回复成功")), 400);
        openWith(1);
        QObject observer;
        int posted = 0;
        NotificationCenter::instance().addObserver(&observer, QStringLiteral("REFSHANSWERLIST"),
                                                   [&posted](QObject *) { ++posted; });
        typeReply(QStringLiteral("再见"));
        QTest::mouseClick(thread->inputBar()->okButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kAnswering), 1, kWaitMs);
        nav->popViewControllerAnimated(false);
        QTRY_VERIFY_WITH_TIMEOUT(!thread, kWaitMs);
        QTest::qWait(700);
        QCOMPARE(posted, 0);
        QCOMPARE(f->notices.texts(), QStringList());
    }
};

LUMENAR_TEST(TestAnswerThread)

#include "tst_answerthread.moc"
