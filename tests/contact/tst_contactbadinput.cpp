// Every document of the public JSON corpus, as a whole body and as the
// "value" of an envelope, answers the directory, the insurance numbers, the
// introduction and the help: nothing crashes or hangs, and a good answer
// afterwards still shows.
#include "ContactFixture.h"
#include "support/WaitTimes.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/ModelManager.h"
#include "contact/HeadView.h"
#include "contact/HelpViewController.h"
#include "contact/IntroductionViewController.h"
#include "contact/TelListModel.h"
#include "contact/Tel_List_ViewController.h"
#include "contact/VTInsureTelViewController.h"
#include "contact/InsureTelListModel.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/ScrollTableView.h"

#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {
}

class TestContactBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersEveryRequest()
    {
        ContactFixture f;
        ModelManager store; // no start-up profile: the introduction asks
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // Guards against an empty or missing corpus, which would let the loop below pass without
        // testing anything.
        QVERIFY(corpus.size() > 100);
        f.user()->setCityName(QStringLiteral("杭州"));

        // The four screens sit side by side in one plain host, not in the swipe container. host is
        // declared after f, so it and the screens it parents are destroyed before the fixture.
        QWidget host(f.window.get());
        host.setGeometry(0, 20, 320, 460);
        auto *directory = new Tel_List_ViewController(QStringLiteral("服务热线"), &host);
        auto *insurance = new VTInsureTelViewController(QStringLiteral("保险报案"), &host);
        auto *intro = new IntroductionViewController(QStringLiteral("集团介绍"), &host);
        auto *help = new HelpViewController(QStringLiteral("1"), &host);
        f.window->show();

        // Routes the body, sends, then hands the screen's request getter to waitForRequestSlot;
        // its result is what QVERIFY2 checks, with the corpus document's name as the message.
        auto answer = [&](const QString &query, const QByteArray &body, const std::function<void()> &send,
                          const std::function<HttpRequest *()> &slot) {
            f.route(query, body);
            send();
            return waitForRequestSlot(slot, kWaitMs);
        };

        // Each document is tried three ways: as the whole body, as the value of a status-1
        // envelope, and as the telephone of one store in a status-1 list. The raw bytes are
        // spliced in as text, so a document that does not parse makes both wrappers unparseable
        // too. With more than 100 documents this makes more than 1200 round trips.
        for (const auto &[name, raw] : corpus) {
            for (const QByteArray &body :
                 {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}"),
                  QByteArray("{\"status\":1,\"value\":[{\"name\":\"S\",\"telephone\":" + raw + "}]}")}) {
                // Routing just before each send gives the screen this pass's body rather than the
                // previous one.
                QVERIFY2(answer(
                             QStringLiteral("a=get_shop_list"), body, [&] { directory->sendRequest(); },
                             [&] { return directory->vtCompanyRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=get_insurance_phone"), body, [&] { insurance->sendRequest(); },
                             [&] { return insurance->vtInsureRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=intro"), body, [&] { intro->sendRequest(); },
                             [&] { return intro->telRequest(); }),
                         qPrintable(name));
                QVERIFY2(answer(
                             QStringLiteral("a=get_reserve_tips"), body, [&] { help->sendRequest(); },
                             [&] { return help->selfRequest(); }),
                         qPrintable(name));
                // Whatever arrived, the lists stay drawable.
                directory->tableView()->reloadData();
                insurance->vtTelTableView()->reloadData();
                // Runs pending events so the reloads and any queued updates happen before the next
                // body arrives.
                QTest::qWait(0);
            }
        }

        // Still working.
        f.route(QStringLiteral("a=get_shop_list"), ContactFixture::canned(QStringLiteral("store_list.json")));
        f.route(QStringLiteral("a=get_insurance_phone"),
                ContactFixture::canned(QStringLiteral("insurance_phone.json")));
        // The introduction has no canned file; its envelope's value holds a name and an about
        // text, and the name is what the label must show.
        f.route(QStringLiteral("a=intro"),
                ContactFixture::envelope(1,
                                         QJsonObject{{QStringLiteral("name"), QStringLiteral("鹿鸣")},
                                                     {QStringLiteral("about"), QStringLiteral("简介")}}));
        f.route(QStringLiteral("a=get_reserve_tips"), ContactFixture::canned(QStringLiteral("reserve_tips.json")));
        // All four are sent before any wait, so the answers arrive in any order.
        directory->sendRequest();
        insurance->sendRequest();
        intro->sendRequest();
        help->sendRequest();
        // store_list.json yields four headers, and the first one starts unfolded.
        QTRY_COMPARE_WITH_TIMEOUT(directory->headViewArray().size(), 4, kWaitMs);
        QVERIFY(!directory->headViewArray().first()->fold());
        QTRY_COMPARE_WITH_TIMEOUT(insurance->vtTelTableView()->numberOfRows(), 4, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(intro->inNameLabel()->text(), QStringLiteral("鹿鸣"), kWaitMs);
        // Four help sections, with the first open because the help was opened for identifier 1.
        QTRY_COMPARE_WITH_TIMEOUT(help->tableView()->numberOfSections(), 4, kWaitMs);
        QVERIFY(help->tableView()->isSectionOpen(0));
    }
};

LUMENAR_TEST(TestContactBadInput)

#include "tst_contactbadinput.moc"
