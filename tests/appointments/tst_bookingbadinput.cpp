// Every document of the public JSON corpus, as a whole body and as the
// "value" of an envelope, answers the item list, the store list, the
// booking, the store detail asked for after a booking and the history:
// nothing crashes, and good answers still work afterwards.
#include "AppointmentsFixture.h"
#include "support/WaitTimes.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/NavigationController.h"
#include "appointments/AdvisorHistoryViewController.h"
#include "appointments/WantAdvisorViewController.h"
#include "widgets/GrowingTextView.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
}

class TestBookingBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersEveryRequest()
    {
        // Each corpus document is fed twice to five requests, once as the whole body and once
        // wrapped in a status-1 envelope, and every request must finish within the wait;
        // afterwards the good replies are routed again and the screens must load them as they did
        // at the start.
        AppointmentsFixture f;
        f.routeItems();
        f.routeCities();
        f.route(QStringLiteral("get_reserve_history"), AppointmentsFixture::data(QStringLiteral("history_page.json")));
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // Requiring more than a hundred documents keeps an empty or missing corpus from passing
        // silently.
        QVERIFY(corpus.size() > 100);

        auto *form = new WantAdvisorViewController(QStringLiteral("预约保养"));
        auto *history = new AdvisorHistoryViewController;
        NavigationController formNav(form, f.window.get());
        NavigationController historyNav(history, f.window.get());
        formNav.setGeometry(0, 20, 320, 460);
        historyNav.setGeometry(0, 20, 320, 460);
        f.window->show();
        // Three items and five history rows load before the bad answers start, so the same counts
        // at the end show recovery.
        QTRY_COMPARE_WITH_TIMEOUT(form->modelArray().size(), 3, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(history->count(), 5, kWaitMs);
        // Filled fields are there so that submitting sends a save request to answer.
        form->dateField()->setText(QStringLiteral("2030-05-06 10:00"));
        form->nameField()->setText(QStringLiteral("王五"));
        form->mobileField()->setText(QStringLiteral("13800138000"));

        // Routes body for query, triggers the request, then waits on the screen's request slot;
        // the good routes at the end replace these bad ones again.
        auto answer = [&](const QString &query, const QByteArray &body, const std::function<void()> &send,
                          const std::function<HttpRequest *()> &slot) {
            f.route(query, body);
            send();
            return waitForRequestSlot(slot, kWaitMs);
        };
        for (const auto &[name, raw] : corpus) {
            // The second body puts the raw document, unchanged, where a good reply's value goes,
            // e.g. raw [1] becomes {"status":1,"msg":"m","value":[1]}.
            for (const QByteArray &body : {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}")}) {
                QVERIFY2(answer(
                             QStringLiteral("a=get_reserve_type"), body, [&] { form->sendTypeRequest(); },
                             [&] { return form->typeRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=get_shop_city_list"), body, [&] { form->sendCityRequest(); },
                             [&] { return form->cityRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=save"), body, [&] { form->submitBtnPressed(); },
                             [&] { return form->advisorRequest(); }),
                         qPrintable(name));
                // The store detail asked for after an accepted booking.
                f.route(QStringLiteral("a=save"), QByteArray(R"({"status":1,"msg":"","value":{"id":"9"}})"));
                // With the save accepted and shop id 9, the follow-up store-detail request gets
                // the corpus body; the save request is awaited here and the address request next,
                // since the detail is asked only after the save answer.
                QVERIFY2(answer(
                             QStringLiteral("a=get_shop_info"), body, [&] { form->submitBtnPressed(); },
                             [&] { return form->advisorRequest(); }),
                         qPrintable(name));
                QVERIFY2(waitForRequestSlot([&] { return form->addressRequest(); }, kWaitMs), qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("get_reserve_history"), body, [&] { history->sendRequest(); },
                             [&] { return history->questionRequest(); }),
                         qPrintable(name));
                // An accepted booking can leave an action sheet open each round; closing them
                // stops sheets from piling up across rounds.
                for (ActionSheet *sheet : ActionSheet::visibleSheets())
                    sheet->close();
            }
        }
        // Still working.
        f.routeItems();
        f.routeCities();
        f.route(QStringLiteral("get_reserve_history"), AppointmentsFixture::data(QStringLiteral("history_page.json")));
        form->sendTypeRequest();
        form->sendCityRequest();
        history->sendRequest();
        QTRY_COMPARE_WITH_TIMEOUT(form->modelArray().size(), 3, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(form->cityModelArray().size(), 2, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(history->count(), 5, kWaitMs);
        // The first item is shown as selected again after the reload.
        QCOMPARE(form->itemLabel()->text(), QStringLiteral("常规保养"));
        // A good store detail now carries its address through to the booked event.
        f.route(QStringLiteral("a=get_shop_info"),
                QByteArray(R"({"status":1,"msg":"","value":{"id":"101","address":"杭州市西湖区保俶路1号"}})"));
        form->submitBtnPressed();
        // An event recorded with both requests released means the whole save-then-detail chain
        // finished.
        QTRY_VERIFY_WITH_TIMEOUT(form->bookedEvent() && !form->addressRequest() && !form->advisorRequest(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(form->bookedEvent()->address, QStringLiteral("杭州市西湖区保俶路1号"), kWaitMs);
    }
};

LUMENAR_TEST(TestBookingBadInput)

#include "tst_bookingbadinput.moc"
