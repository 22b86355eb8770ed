// Every document of the public JSON corpus, as a whole body and as the
// "value" of an envelope, answers the question list, a thread and its further
// answers, and a question and a reply: nothing crashes, and the screens stay
// usable.
#include "ConsultFixture.h"
#include "support/WaitTimes.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "consult/Vt_Answer_ViewController.h"
#include "widgets/GrowingTextView.h"
#include "widgets/ScrollTableView.h"

#include <QTest>

namespace {
}

// Feeds every corpus document to both consult screens in three shapes: as the raw body, as the
// "value" of a status-1 envelope, and as the "list" inside such a value. Each shape answers five
// requests in turn: the list refresh, the thread refresh, more answers, a question post and an
// answer post. Each request must finish within kWaitMs. Both screens first load good ten-row
// pages, so every bad answer replaces a filled state. At the end good data is routed again, and
// the screens must show it.
class TestConsultBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersEveryRequest()
    {
        ConsultFixture f;
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // Proves the corpus really loaded; with an empty list the loop below would pass without
        // testing anything.
        QVERIFY(corpus.size() > 100);

        // The first pages are good ones, so both screens start from ten loaded rows rather than
        // from an empty state.
        f.route(QStringLiteral("a=question_list"), ConsultFixture::questionPage(1, 10));
        f.route(QStringLiteral("a=qa_info"), ConsultFixture::thread(QStringLiteral("7"), 1, 10));
        auto *list = new VT_ReAdvisory_ViewController(QStringLiteral("在线咨询"));
        auto *thread = new Vt_Answer_ViewController(QStringLiteral("7"));
        NavigationController listNav(list, f.window.get());
        NavigationController threadNav(thread, f.window.get());
        listNav.setGeometry(0, 20, 320, 460);
        threadNav.setGeometry(0, 20, 320, 460);
        f.window->show();
        // Both screens must show their first page before any bad body is routed.
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(thread->count(), 10, kWaitMs);

        // Runs one request of a screen against the body and waits for its end.
        auto answer = [&](ConsultListViewController *screen, const QString &query, const QByteArray &body,
                          const std::function<void()> &send) {
            // Routes the query on the API path to this body, so the request sent next gets it as
            // its answer.
            f.stub.route(QString::fromLatin1(ConsultFixture::kApi), query, ConsultFixture::json(body));
            send();
            // The lambda's result is what waitForRequestSlot reports for the screen's
            // questionRequest within kWaitMs; a false fails the QVERIFY2 that calls it, naming the
            // corpus document.
            return waitForRequestSlot([screen] { return screen->questionRequest(); }, kWaitMs);
        };

        for (const auto &[name, raw] : corpus) {
            // The body is spliced in as raw bytes: a raw "[1]" becomes
            // {"status":1,"msg":"m","value":[1]} and {"status":1,"value":{"list":[1]}}, and a
            // document that is not valid JSON makes the wrapped bodies invalid too.
            for (const QByteArray &body : {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}"),
                                           QByteArray("{\"status\":1,\"value\":{\"list\":" + raw + "}}")}) {
                QVERIFY2(answer(list, QStringLiteral("a=question_list"), body, [&] { list->sendRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(thread, QStringLiteral("a=qa_info"), body, [&] { thread->sendRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(thread, QStringLiteral("a=answered_list"), body, [&] { thread->sendMoreRequest(); }),
                         qPrintable(name));
                list->textField()->setText(QStringLiteral("问"));
                QVERIFY2(answer(list, QStringLiteral("a=question_add"), body, [&] { list->sendTWRequest(); }),
                         qPrintable(name));
                thread->textField()->setText(QStringLiteral("答"));
                QVERIFY2(answer(thread, QStringLiteral("a=answering"), body, [&] { thread->sendAnswerRequest(); }),
                         qPrintable(name));
            }
        }
        // Still working: a good page and a good thread show as usual.
        f.route(QStringLiteral("a=question_list"), ConsultFixture::questionPage(900, 4));
        // Ids from 900 differ from the 1 to 10 loaded at the start, so rows left over from before
        // cannot satisfy the checks below.
        f.route(QStringLiteral("a=qa_info"), ConsultFixture::thread(QStringLiteral("7"), 900, 3));
        list->sendRequest();
        thread->sendRequest();
        // A count of 4 with id "900" first shows that the refresh replaced the list rather than
        // appending to it.
        QTRY_VERIFY_WITH_TIMEOUT(list->count() == 4 && list->modelAt(0)->Id() == QStringLiteral("900"), kWaitMs);
        // The table has one row more than the thread's three answers.
        QTRY_VERIFY_WITH_TIMEOUT(thread->count() == 3 && thread->tableView()->numberOfRows() == 4, kWaitMs);
    }
};

LUMENAR_TEST(TestConsultBadInput)

#include "tst_consultbadinput.moc"
