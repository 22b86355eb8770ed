// The question list against a stub content API: pages by number, the pull
// gestures, the placeholder, failures, asking (refused inputs, the signed URL
// with and without a user, the answers), the shared request slot, the input
// bar with the keyboard, and opening a thread.
#include "ConsultFixture.h"
#include "support/WaitTimes.h"
#include "support/PageIds.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "consult/ConsultInputBar.h"
#include "consult/VTQuestionCell.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "consult/Vt_Answer_ViewController.h"
#include "service/CommUtils.h"
#include "widgets/GrowingTextView.h"
#include "widgets/Palette.h"
#include "widgets/PullRefreshController.h"
#include "widgets/PullRefreshView.h"
#include "widgets/ScrollTableView.h"
#include "widgets/SoftKeyboardView.h"
#include "widgets/WrappedText.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QtMath>
#include <memory>

namespace {

const QString kList = QStringLiteral("a=question_list");
const QString kAdd = QStringLiteral("a=question_add");

QStringList ids(const VT_ReAdvisory_ViewController *list)
{
    QStringList out;
    for (const QuestionDetail &q : list->modelArray())
        out << q.Id();
    return out;
}

// Pulled past the top (pulled > 0) or past the end (pulled < 0) by that many points.
void pull(ConsultListViewController *screen, int pulled)
{
    Touch::pull(screen->tableView(), pulled);
}

} // namespace

class TestQuestionList : public QObject
{
    Q_OBJECT
    std::unique_ptr<ConsultFixture> f;
    QPointer<RSwipeViewController> swipe;
    QPointer<NavigationController> nav;
    QPointer<VT_ReAdvisory_ViewController> list;
    std::unique_ptr<ViewController> menuPane;

    // The list as the menu puts it on screen: in a stack inside the container.
    void open(const QString &name = QStringLiteral("在线咨询"))
    {
        list = new VT_ReAdvisory_ViewController(name);
        nav = new NavigationController(list);
        swipe = new RSwipeViewController(nav, f->window.get());
        menuPane = std::make_unique<ViewController>();
        swipe->setLeftViewController(menuPane.get());
        swipe->setGeometry(0, 20, 320, 460);
        f->window->show();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QCOMPARE(list->size(), QSize(320, 460));
    }

    void openWithFirstPage(int count = 10)
    {
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(1, count));
        open();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), count, kWaitMs);
    }

    QString sentQuestion() const
    {
        for (const auto &piece : ConsultFixture::queryPieces(f->lastRequestFor(kAdd).target))
            if (piece.first == QLatin1String("question"))
                return piece.second;
        return QString();
    }

    // Whether the request in the screen's slot is a question being sent.
    bool askingNow() const
    {
        return list->questionRequest() && list->questionRequest()->url().toString().contains(kAdd);
    }

    int contentHeight() const { return list->contentView()->height(); }

private Q_SLOTS:
    void init() { f = std::make_unique<ConsultFixture>(); }
    void cleanup()
    {
        delete swipe;
        menuPane.reset();
        f.reset();
    }

    // Page 1 replaces and opens paging, later pages append, an empty page ends
    // the paging and a refresh restores it.
    void pagesByNumber()
    {
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(1, 10));
        f->route(QStringLiteral("page=2&"), ConsultFixture::questionPage(11, 10));
        f->route(QStringLiteral("page=3&"), ConsultFixture::questionPage(0, 0));
        open();
        // No paging before the first page is in.
        QVERIFY(!list->isHasMore());
        QCOMPARE(list->currentPage(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        const QString first = QString::fromUtf8(f->stub.requests().first().target);
        QVERIFY2(
            first.endsWith(QStringLiteral("/api.php?m=ask&a=question_list&vantaid=1024&page=1&count=10&datatype=json")),
            qPrintable(first));
        QCOMPARE(ids(list), PageIds::range(1, 10));
        QVERIFY(list->isHasMore());
        QVERIFY(!list->emptyView()->isVisible());

        pull(list, -61);
        QVERIFY(list->isLoading());
        QVERIFY(list->isPull());
        QCOMPARE(list->currentPage(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 20, kWaitMs);
        QCOMPARE(ids(list), PageIds::range(1, 20));
        QVERIFY(!list->isPull());
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);

        pull(list, -61);
        QCOMPARE(list->currentPage(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QCOMPARE(list->count(), 20);
        QVERIFY(!list->isHasMore());
        QVERIFY(!list->isLoading());

        // Pulling up again offers nothing and asks for nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        const int asked = f->requestsFor(kList);
        pull(list, -100);
        QCOMPARE(list->pullType(), 0);
        QVERIFY(!list->isLoading());
        QVERIFY(!list->pullController()->headerView()->isVisible());
        QCOMPARE(list->currentPage(), 3);

        // A refresh asks for page 1 again and offers paging again.
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(101, 10));
        pull(list, 61);
        QCOMPARE(list->currentPage(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(ids(list), PageIds::range(101, 10), kWaitMs);
        QCOMPARE(f->requestsFor(kList), asked + 1);
        QVERIFY(list->isHasMore());
        QTRY_COMPARE_WITH_TIMEOUT(list->pullController()->headerView()->statusLabel()->text(),
                                  QStringLiteral("向下拖拽刷新"), kWaitMs);
    }

    // A first page that fits the screen offers no pulling up.
    void shortFirstPageOffersNoMore()
    {
        openWithFirstPage(2);
        pull(list, -100);
        QCOMPARE(list->pullType(), 0);
        QVERIFY(!list->isHasMore());
        QVERIFY(!list->isLoading());
    }

    void titleFromNameOrSession_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("menu name") << QStringLiteral("在线咨询") << QStringLiteral("在线咨询");
        QTest::newRow("session title") << QString() << QStringLiteral("咨询问答");
    }

    void titleFromNameOrSession()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        f->user()->setAnswer_Name(QStringLiteral("咨询问答"));
        open(name);
        QCOMPARE(list->titleText(), title);
        QVERIFY(list->menuBtn()->isVisible());
        QVERIFY(!list->backBtn()->isVisible());
    }

    // An empty first page shows the placeholder lines; none shows while the
    // first page is still on its way.
    void emptyListShowsThePlaceholder()
    {
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(0, 0), 300);
        open();
        QVERIFY(!list->emptyView()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(list->emptyView()->isVisible(), kWaitMs);
        QStringList texts;
        for (QLabel *label : list->emptyView()->findChildren<QLabel *>())
            if (label->isVisibleTo(list->emptyView()))
                texts << label->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("那位敢于第一个提问的大侠，"), QStringLiteral("你人呢？")}));
        QCOMPARE(list->tableView()->numberOfRows(), 0);

        // A refresh that brings questions hides it.
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(1, 3));
        pull(list, 80);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, kWaitMs);
        QVERIFY(!list->emptyView()->isVisible());
    }

    // A failed page leaves the list, ends the pull, and tells of it only
    // without a network.
    void failedPage_data()
    {
        QTest::addColumn<bool>("networkUp");
        QTest::newRow("network up") << true;
        QTest::newRow("network down") << false;
    }

    void failedPage()
    {
        QFETCH(bool, networkUp);
        openWithFirstPage();
        f->stub.route(QString::fromLatin1(ConsultFixture::kApi), QStringLiteral("page=2&"),
                      ConsultFixture::json("oops", 0, 500));
        f->home->setNetworkUp(networkUp);
        pull(list, -61);
        QVERIFY(list->isPull());
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QVERIFY(!list->isLoading());
        QCOMPARE(ids(list), PageIds::range(1, 10));
        QCOMPARE(list->currentPage(), 1);
        QCOMPARE(f->noticeShows(QStringLiteral("网络数据请求失败！")), !networkUp);
        QCOMPARE(ConsultFixture::alertShows(QStringLiteral("你的网络好像有问题，请重试！")), !networkUp);
    }

    // A body that does not parse leaves the list as it was and ends the pull.
    void unparsableBodyEndsThePull()
    {
        openWithFirstPage();
        f->route(QStringLiteral("page=1&"), "<html>maintenance</html>");
        pull(list, 80);
        QVERIFY(list->isPull());
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QVERIFY(!list->isLoading());
        QCOMPARE(ids(list), PageIds::range(1, 10));
        QVERIFY(!list->emptyView()->isVisible());
    }

    // Inputs that count as empty, and the untouched placeholder, are refused
    // with the message; nothing is sent and the keyboard goes down.
    void refusedQuestions_data()
    {
        QTest::addColumn<bool>("focus");
        QTest::addColumn<QString>("typed");
        QTest::newRow("placeholder untouched") << false << QString();
        QTest::newRow("placeholder typed back") << true << QStringLiteral("请输入要咨询的问题...");
        QTest::newRow("nothing typed") << true << QString();
        QTest::newRow("null") << true << QStringLiteral("null");
        QTest::newRow("(null)") << true << QStringLiteral("(null)");
    }

    void refusedQuestions()
    {
        QFETCH(bool, focus);
        QFETCH(QString, typed);
        openWithFirstPage();
        if (focus) {
            list->showKeyboard();
            QVERIFY(list->isEditing());
            list->textField()->insertPlainText(typed);
        } else {
            QCOMPARE(list->textField()->text(), QStringLiteral("请输入要咨询的问题..."));
        }
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        QVERIFY(f->noticeShows(QStringLiteral("请输入要提问的内容")));
        QVERIFY(!askingNow());
        QVERIFY(!list->isEditing());
        QCOMPARE(f->requestsFor(kAdd), 0);
    }

    // Blanks are a question like any other.
    void blanksAreSent()
    {
        f->route(QStringLiteral("a=question_add"), ConsultFixture::envelope(0, QStringLiteral("提问内容不能为空")));
        openWithFirstPage();
        list->showKeyboard();
        QTest::keyClicks(list->textField(), QStringLiteral("   "));
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        QVERIFY(askingNow());
        QVERIFY(!list->isEditing());
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kAdd), 1, kWaitMs);
        QCOMPARE(sentQuestion(), QStringLiteral("   "));
        QVERIFY(f->lastRequestFor(kAdd).target.contains("question=%20%20%20&"));
    }

    // The question goes out signed over the unescaped text, with the user
    // when one is logged in; "&" and "=" typed stay inside the value.
    void signedQuestionUrl_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("text");
        QTest::newRow("guest, plain") << false << QStringLiteral("保养多少钱");
        QTest::newRow("guest, spaces and &") << false << QStringLiteral("保养 套餐 & 价格=多少? #1 100%");
        QTest::newRow("user, plain") << true << QStringLiteral("保养多少钱");
        QTest::newRow("user, spaces and &") << true << QStringLiteral("请问 A&B 两款车 + 保险 怎么选？");
    }

    void signedQuestionUrl()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, text);
        if (loggedIn)
            f->logIn(QStringLiteral("10001"));
        f->route(QStringLiteral("a=question_add"), ConsultFixture::envelope(0, QStringLiteral("待审核")));
        openWithFirstPage();
        list->showKeyboard();
        list->textField()->insertPlainText(text);
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kAdd), 1, kWaitMs);

        const QByteArray target = f->lastRequestFor(kAdd).target;
        QVERIFY2(target.startsWith("/api.php?m=ask&a=question_add&question="), target.constData());
        // Nothing but escapes on the wire.
        for (char c : target)
            QVERIFY2(uchar(c) > 0x20 && uchar(c) < 0x7F, target.constData());
        const auto pieces = ConsultFixture::queryPieces(target);
        QStringList keys;
        QString unescaped = QStringLiteral("http://127.0.0.1:%1/api.php?").arg(f->stub.port());
        QString sign;
        for (const auto &piece : pieces) {
            keys << piece.first;
            if (piece.first == QLatin1String("sign")) {
                sign = piece.second;
                continue;
            }
            if (!unescaped.endsWith(QLatin1Char('?')))
                unescaped += QLatin1Char('&');
            unescaped += piece.first + QLatin1Char('=') + piece.second;
        }
        const QStringList expectedKeys = loggedIn
            ? QStringList{"m", "a", "question", "tags", "vantaid", "userid", "sid", "product_code", "datatype", "sign"}
            : QStringList{"m", "a", "question", "tags", "vantaid", "sid", "product_code", "datatype", "sign"};
        QCOMPARE(keys, expectedKeys);
        const QString expected = QStringLiteral("http://127.0.0.1:%1/api.php?m=ask&a=question_add&question=%2&tags=%3"
                                                "&vantaid=1024%4&sid=TEST-DEVICE-0001&product_code=4003&datatype=json")
                                     .arg(f->stub.port())
                                     .arg(text, QString::fromUtf8(ConsultFixture::kVantaName),
                                          loggedIn ? QStringLiteral("&userid=10001") : QString());
        QCOMPARE(unescaped, expected);
        QCOMPARE(sign, ConsultFixture::md5(expected + QStringLiteral("@qolpe&tarvin*")));
    }

    // Accepted: page 1 again and the message. Refused: the message only.
    // Either way the input keeps its text.
    void questionAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("accepted with msg") << 1 << QStringLiteral("提问成功，请耐心等待回复") << true;
        QTest::newRow("accepted without msg") << 1 << QString() << true;
        QTest::newRow("refused with msg") << 0 << QStringLiteral("提问内容包含敏感词") << false;
    }

    void questionAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, msg);
        QFETCH(bool, reloads);
        f->route(QStringLiteral("page=2&"), ConsultFixture::questionPage(11, 10));
        openWithFirstPage();
        pull(list, -61);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 20, kWaitMs);
        QCOMPARE(list->currentPage(), 2);

        f->route(QStringLiteral("a=question_add"), ConsultFixture::envelope(status, msg));
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(200, 10));
        list->showKeyboard();
        QTest::keyClicks(list->textField(), QStringLiteral("how much"));
        const int pages = f->requestsFor(kList);
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        QVERIFY(askingNow());
        if (reloads) {
            QTRY_COMPARE_WITH_TIMEOUT(ids(list), PageIds::range(200, 10), kWaitMs);
            QCOMPARE(list->currentPage(), 1);
            QCOMPARE(f->requestsFor(kList), pages + 1);
            QVERIFY(f->lastRequestFor(kList).target.contains("&page=1&"));
            // The message comes with the answer, before the new page.
            QCOMPARE(f->notices.texts(), msg.isEmpty() ? QStringList() : QStringList{msg});
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(msg), kWaitMs);
            // The answer has been read and nothing else was asked for.
            QVERIFY(askingNow());
            QCOMPARE(list->currentPage(), 2);
            QCOMPARE(list->count(), 20);
            QCOMPARE(f->requestsFor(kList), pages);
        }
        QCOMPARE(list->textField()->text(), QStringLiteral("how much"));
    }

    // A question takes the one request slot: the page being loaded by a pull
    // is abandoned and the pull ends at once.
    void questionAbandonsALoadingPage()
    {
        openWithFirstPage();
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(500, 10), 800);
        f->route(QStringLiteral("a=question_add"), ConsultFixture::envelope(0, QStringLiteral("收到")));
        pull(list, 80);
        QVERIFY(list->isPull());
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kList), 2, kWaitMs);
        list->showKeyboard();
        QTest::keyClicks(list->textField(), QStringLiteral("q"));
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        QVERIFY(!list->isPull());
        QVERIFY(!list->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(QStringLiteral("收到")), kWaitMs);
        // Past the abandoned page's answer: the list is still the first one.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const StubServer::Request &r : f->stub.requests())
                    if (r.target.contains("page=1&"))
                        return true;
                return false;
            }(),
            kWaitMs);
        QTest::qWait(1000);
        QCOMPARE(ids(list), PageIds::range(1, 10));
    }

    // A question sent while the next page loads abandons that page; the next
    // pull-up asks for the same page instead of skipping it.
    void abandonedPageIsAskedForAgain()
    {
        openWithFirstPage();
        f->route(QStringLiteral("page=2&"), ConsultFixture::questionPage(11, 10), 800);
        f->route(QStringLiteral("a=question_add"), ConsultFixture::envelope(0, QStringLiteral("收到")));
        pull(list, -61);
        QVERIFY(list->isPull());
        QCOMPARE(list->currentPage(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(QStringLiteral("page=2&")), 1, kWaitMs);
        list->showKeyboard();
        QTest::keyClicks(list->textField(), QStringLiteral("q"));
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        QVERIFY(!list->isPull());
        QCOMPARE(list->currentPage(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(QStringLiteral("收到")), kWaitMs);

        f->route(QStringLiteral("page=2&"), ConsultFixture::questionPage(11, 10));
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning(), kWaitMs);
        pull(list, -61);
        QCOMPARE(list->currentPage(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 20, kWaitMs);
        QCOMPARE(ids(list), PageIds::range(1, 20));
        QCOMPARE(f->requestsFor(QStringLiteral("page=3&")), 0);
    }

    // A refused question sent before page 1 arrived abandoned it: the list
    // asks for it again rather than staying blank.
    void refusedQuestionBeforeTheFirstPage()
    {
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(0, 0), 600);
        f->route(QStringLiteral("a=question_add"), ConsultFixture::envelope(0, QStringLiteral("提问内容包含敏感词")));
        open();
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kList), 1, kWaitMs);
        list->showKeyboard();
        QTest::keyClicks(list->textField(), QStringLiteral("q"));
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        QVERIFY(askingNow());
        QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(QStringLiteral("提问内容包含敏感词")), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(list->emptyView()->isVisible(), kWaitMs);
        QCOMPARE(f->requestsFor(kList), 2);
        QVERIFY(!list->emptyView()->findChildren<QLabel *>().isEmpty());
    }

    // With no questions because the first load failed, the placeholder tells
    // of the failure, not that nobody has asked yet: with the network up the
    // failure the request reports, without one the network text. A refresh
    // that brings an empty page brings the invitation back.
    void failedFirstLoadShowsTheFailure_data()
    {
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::newRow("server error") << true << 500 << QStringLiteral("错误代码 500");
        QTest::newRow("not found") << true << 404 << QStringLiteral("错误代码 404");
        QTest::newRow("no content") << true << 204 << QStringLiteral("错误代码 204");
        QTest::newRow("no network") << false << 500 << QStringLiteral("网络数据请求失败！");
    }

    void failedFirstLoadShowsTheFailure()
    {
        QFETCH(bool, networkUp);
        QFETCH(int, status);
        QFETCH(QString, failure);
        f->home->setNetworkUp(networkUp);
        f->stub.route(QString::fromLatin1(ConsultFixture::kApi), QStringLiteral("page=1&"),
                      ConsultFixture::json(status == 204 ? "" : "oops", 0, status));
        open();
        auto shownTexts = [this] {
            QStringList texts;
            for (QLabel *label : list->emptyView()->findChildren<QLabel *>())
                if (label->isVisibleTo(list->emptyView()))
                    texts << label->text();
            return texts;
        };
        QTRY_VERIFY_WITH_TIMEOUT(list->emptyView()->isVisible(), kWaitMs);
        QCOMPARE(shownTexts(), QStringList{failure});
        // The notice stays the network's alone.
        QCOMPARE(f->noticeShows(QStringLiteral("网络数据请求失败！")), !networkUp);

        f->home->setNetworkUp(true);
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(0, 0));
        pull(list, 80);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isPull(), kWaitMs);
        QVERIFY(list->emptyView()->isVisible());
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("那位敢于第一个提问的大侠，"), QStringLiteral("你人呢？")}));
    }

    // The placeholder is cleared on the first showing of the keyboard only;
    // the text is dark while the keyboard is up and grey otherwise.
    void placeholderAndTextColour()
    {
        openWithFirstPage();
        QVERIFY(list->isFisetEdit());
        QCOMPARE(list->textField()->text(), QStringLiteral("请输入要咨询的问题..."));
        QCOMPARE(list->textField()->textColor(), Palette::kSecondaryText);

        QTest::mouseClick(list->textField()->viewport(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(list->isEditing(), kWaitMs);
        QVERIFY(list->textField()->hasFocus());
        QCOMPARE(list->textField()->text(), QString());
        QVERIFY(!list->isFisetEdit());
        QCOMPARE(list->textField()->textColor(), Palette::kPrimaryText);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(list->textField()->text(), QStringLiteral("abc"));

        list->dismissKeyboard();
        QCOMPARE(list->textField()->textColor(), Palette::kSecondaryText);
        QCOMPARE(list->textField()->text(), QStringLiteral("abc"));
        list->showKeyboard();
        QCOMPARE(list->textField()->text(), QStringLiteral("abc"));
        QCOMPARE(list->textField()->textColor(), Palette::kPrimaryText);
    }

    // The keyboard types into the input, shift and the signs included; its
    // taps leave the editing on.
    void keyboardTypesIntoTheInput()
    {
        openWithFirstPage();
        list->showKeyboard();
        SoftKeyboardView *keyboard = list->keyboardView();
        QCOMPARE(keyboard->target(), list->textField());
        for (const char *label : {"⇧", "O", "k", "123", "2", "ABC", "⌫", "空格", "a"}) {
            const int key = keyboard->keyIndex(QString::fromUtf8(label));
            QVERIFY2(key >= 0, label);
            QTest::mouseClick(keyboard, Qt::LeftButton, {}, keyboard->keys().at(key).rect.center().toPoint());
        }
        QCOMPARE(list->textField()->text(), QStringLiteral("Ok a"));
        QVERIFY(list->isEditing());
    }

    // The bar sits at the foot, moves above the keyboard when it is up, grows
    // with its text there, and comes back down with the keyboard; the
    // container's pan type is 1 afterwards.
    void inputBarFollowsTheKeyboard()
    {
        openWithFirstPage();
        ConsultInputBar *bar = list->inputBar();
        const int foot = contentHeight() - ConsultInputBar::kHeight;
        QCOMPARE(bar->geometry(), QRect(0, foot, 320, ConsultInputBar::kHeight));
        QCOMPARE(list->tableView()->geometry().bottom() + 1, foot);
        QVERIFY(!list->keyboardView()->isVisible());
        swipe->setPanType(PanType::None);

        list->showKeyboard();
        QCOMPARE(list->keybordHeight(), float(SoftKeyboardView::kHeight));
        QVERIFY(list->keyboardView()->isVisible());
        QCOMPARE(list->keyboardView()->geometry(),
                 QRect(0, contentHeight() - SoftKeyboardView::kHeight, 320, SoftKeyboardView::kHeight));
        QCOMPARE(bar->geometry().bottom() + 1, list->keyboardView()->y());
        QCOMPARE(bar->height(), ConsultInputBar::kHeight);

        // Growing: one to five lines, the bar grows upwards above the keyboard.
        int lastHeight = bar->height();
        for (int line = 2; line <= 6; ++line) {
            QTest::keyClick(list->textField(), Qt::Key_Return);
            QTest::keyClicks(list->textField(), QStringLiteral("x"));
            const int shown = qMin(line, 5);
            QCOMPARE(list->textField()->visibleLineCount(), shown);
            QCOMPARE(bar->height(), list->textField()->fittingHeight() + 2 * ConsultInputBar::kMargin);
            QCOMPARE(list->textField()->height(), list->textField()->fittingHeight());
            QCOMPARE(list->textFieldHeight(), float(list->textField()->height()));
            QCOMPARE(bar->geometry().bottom() + 1, list->keyboardView()->y());
            QCOMPARE(bar->height() > lastHeight, line <= 5);
            QVERIFY(bar->geometry().contains(list->textField()->geometry().translated(bar->pos())));
            QVERIFY(bar->rect().contains(list->inputBar()->okButton()->geometry()));
            lastHeight = bar->height();
        }
        QVERIFY(bar->y() > 0);

        list->dismissKeyboard();
        QCOMPARE(list->keybordHeight(), 0.0f);
        QVERIFY(!list->keyboardView()->isVisible());
        QCOMPARE(bar->geometry().bottom() + 1, contentHeight());
        QCOMPARE(swipe->panType(), PanType::LeftOnly);
        // The list ends where the (grown) bar begins.
        QCOMPARE(list->tableView()->geometry().bottom() + 1, bar->y());
    }

    // A touch outside the input while the keyboard is up only takes the
    // keyboard down (the bar returns within 0.01 s); choosing a row or the
    // menu button do the same.
    void touchesWhileEditing()
    {
        openWithFirstPage();
        const QPoint row = list->tableView()->rectForRow(1).center();

        list->showKeyboard();
        Touch::tap(list->tableView(), row);
        QVERIFY(!list->isEditing());
        QTRY_COMPARE_WITH_TIMEOUT(list->inputBar()->geometry().bottom() + 1, contentHeight(), 500);
        QCOMPARE(nav->count(), 1);

        list->showKeyboard();
        QTest::mouseClick(list->menuBtn(), Qt::LeftButton);
        QVERIFY(!list->isEditing());
        QCOMPARE(swipe->currentPosition(), int(RSwipeViewController::PositionCentre));
        QVERIFY(!swipe->isSettling());

        // The bar's own background counts as outside the input too.
        list->showKeyboard();
        Touch::tap(list->inputBar(), QPoint(2, 2));
        QVERIFY(!list->isEditing());

        // Dragging the list takes the keyboard down as well.
        list->showKeyboard();
        list->tableView()->setContentOffsetY(0);
        Touch::send(list->tableView(), QEvent::MouseButtonPress, QPointF(160, 100), Qt::LeftButton);
        QVERIFY(!list->isEditing());
        Touch::send(list->tableView(), QEvent::MouseButtonRelease, QPointF(160, 100), Qt::NoButton);

        // Without the keyboard, the menu button opens the menu pane.
        QTest::mouseClick(list->menuBtn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(swipe->currentPosition(), int(RSwipeViewController::PositionLeftOpen), kWaitMs);
    }

    // Choosing a question pushes its thread.
    void choosingARowOpensTheThread()
    {
        openWithFirstPage();
        f->route(QStringLiteral("a=qa_info"), ConsultFixture::thread(QStringLiteral("3"), 1, 2));
        Touch::tap(list->tableView(), list->tableView()->rectForRow(2).center());
        QCOMPARE(nav->count(), 2);
        auto *thread = qobject_cast<Vt_Answer_ViewController *>(nav->topViewController());
        QVERIFY(thread);
        QCOMPARE(thread->questionId(), QStringLiteral("3"));
        QVERIFY(nav->isNavigationBarHidden());
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(QStringLiteral("a=qa_info&questionid=3&datatype=json")), 1, kWaitMs);
        // The list has stopped hearing the keyboard while the thread is on top.
        QTRY_VERIFY_WITH_TIMEOUT(!nav->isTransitioning(), kWaitMs);
        QVERIFY(!list->isObservingKeyboard());
        QVERIFY(thread->isObservingKeyboard());
        thread->backBtnPressed();
        QTRY_COMPARE_WITH_TIMEOUT(nav->count(), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(list->isObservingKeyboard(), kWaitMs);
    }

    // Rows are as high as their measured question + 68 and show the record.
    void rowsFromTheRecords()
    {
        QJsonArray page;
        const QString longText = QStringLiteral(
            "刹车的时候有吱吱的声音，是刹车片磨完了吗？还是灰尘或者新片磨合的原因？需要到店检查刹车片厚度吗？谢谢");
        page.append(ConsultFixture::question(1, longText));
        QJsonObject editor = ConsultFixture::question(2, QStringLiteral("一行"));
        editor.insert(QStringLiteral("isedit"), QStringLiteral("1"));
        editor.insert(
            QStringLiteral("question_time"),
            QDateTime::currentDateTime().addSecs(-5 * 3600 - 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        page.append(editor);
        QJsonObject bare{{QStringLiteral("id"), QStringLiteral("3")}};
        page.append(bare);
        f->route(QStringLiteral("page=1&"),
                 ConsultFixture::envelope(1, QString(), QJsonObject{{QStringLiteral("list"), page}}));
        open();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, kWaitMs);

        const QFont font = CommUtils::systemFont(14);
        const int longHeight = qCeil(WrappedText::height(longText, font, 300));
        QVERIFY(longHeight >= 3 * QFontMetrics(font).height() - 3);
        QCOMPARE(list->tableView()->rowHeight(0), longHeight + 68);
        QCOMPARE(list->tableView()->rowHeight(1), qCeil(WrappedText::height(QStringLiteral("一行"), font, 300)) + 68);
        QCOMPARE(list->tableView()->rowHeight(2), 68);

        auto *cell = qobject_cast<VTQuestionCell *>(list->tableView()->cellForRow(0));
        QVERIFY(cell);
        QCOMPARE(cell->height(), longHeight + 68);
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("车友1"));
        QVERIFY(!cell->editImage()->isVisibleTo(cell));
        QCOMPARE(cell->summaryText(), longText);
        QCOMPARE(cell->summaryLabel()->geometry(), QRect(10, 34, 300, longHeight));
        QCOMPARE(cell->referLabel()->text(), QStringLiteral("来自iPhone客户端"));
        QCOMPARE(cell->answerLabel()->text(), QStringLiteral("回复(2)"));
        QCOMPARE(cell->timeLabel()->text(), CommUtils::intervalSinceNow(QStringLiteral("2020-01-01 10:00:00")));
        QVERIFY(cell->referLabel()->geometry().top() >= cell->summaryLabel()->geometry().bottom());

        auto *editorCell = qobject_cast<VTQuestionCell *>(list->tableView()->cellForRow(1));
        QVERIFY(editorCell->editImage()->isVisibleTo(editorCell));
        QCOMPARE(editorCell->timeLabel()->text(), QStringLiteral("5小时前"));
        const int nameWidth = qCeil(CommUtils::autoSizeString(QStringLiteral("车友2"), font));
        QCOMPARE(editorCell->editImage()->x(), VTQuestionCell::kInset + nameWidth + VTQuestionCell::kBadgeGap);
        QVERIFY(!editorCell->editImage()->geometry().intersects(editorCell->timeLabel()->geometry()));

        // Absent texts show as empty, not as "(null)".
        auto *bareCell = qobject_cast<VTQuestionCell *>(list->tableView()->cellForRow(2));
        QCOMPARE(bareCell->nameLabel()->text(), QString());
        QCOMPARE(bareCell->referLabel()->text(), QStringLiteral("来自"));
        QCOMPARE(bareCell->answerLabel()->text(), QStringLiteral("回复()"));
    }

    // Leaving the screen while a request runs: no callback reaches it.
    void destroyedWhileLoading()
    {
        f->route(QStringLiteral("page=1&"), ConsultFixture::questionPage(1, 10), 400);
        open();
        QTRY_COMPARE_WITH_TIMEOUT(f->requestsFor(kList), 1, kWaitMs);
        QPointer<HttpRequest> request = list->questionRequest();
        QVERIFY(request);
        delete swipe;
        QVERIFY(!list);
        QTest::qWait(600);
        QVERIFY(!request || request->isCancelled());
    }
};

LUMENAR_TEST(TestQuestionList)

#include "tst_questionlist.moc"
