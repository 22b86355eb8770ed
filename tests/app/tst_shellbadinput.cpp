// Every document of the public JSON corpus, as the whole body and as its
// "value", answers the three requests of the shell (the enterprise profile,
// the categories and the VIP type): nothing crashes or hangs, and good
// answers afterwards are taken as usual.
#include "ShellFixture.h"
#include "support/WaitTimes.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "app/ReruLeft_ViewController.h"
#include "content/ReruRightViewController.h"

#include <QTest>

namespace {
const QString kApi = QStringLiteral("/api.php");
}

class ShellBadInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersTheShell()
    {
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        f.launch();
        auto *pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
        QVERIFY(pane);
        ReruLeft_ViewController *menu = f.delegate->leftController();
        pane->loadViewIfNeeded();
        // The launch's own answers give two columns and VIP type 2. The good answers at the end
        // give different values (1 and 3), so those checks cannot pass on leftovers from startup.
        QTRY_COMPARE_WITH_TIMEOUT(pane->columnLists().size(), 2, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(menu->vipType(), 2, kWaitMs);

        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // This guards against an empty or truncated corpus, which would turn the loop into a check
        // that always passes.
        QVERIFY(corpus.size() > 100);
        for (const auto &[name, raw] : corpus) {
            // Each document is tried twice: as the whole body, and spliced unescaped as "value"
            // inside a status-1 envelope. A malformed document therefore also makes the envelope
            // malformed.
            for (const QByteArray &body : {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}")}) {
                // The reply starts from an empty JSON reply, and only its body is replaced with
                // the bad input.
                StubServer::Reply reply = ShellFixture::json("");
                reply.body = body;
                // The same bad reply is routed to all three queries of the shell.
                for (const char *query : {"a=intro", "get_reru_vip_type", "m=category"})
                    f.stub.route(kApi, QLatin1String(query), reply);
                f.delegate->sendRequestData();
                // Each request must finish within kWaitMs before the next one is sent, and a
                // timeout message carries the document's name, so a hang or stall points straight
                // at the input that caused it.
                QVERIFY2(waitForRequestSlot([&] { return f.delegate->telRequest(); }, kWaitMs), qPrintable(name));
                pane->sendCategoryColumnRequest();
                QVERIFY2(waitForRequestSlot([&] { return pane->categoryRequest(); }, kWaitMs), qPrintable(name));
                menu->sendVIPTypeRequest();
                QVERIFY2(waitForRequestSlot([&] { return menu->vipTypeRequest(); }, kWaitMs), qPrintable(name));
            }
        }

        // After the corpus, the routes are replaced with well-formed answers to show that the
        // shell still applies normal data.
        f.stub.route(kApi, QStringLiteral("a=intro"),
                     ShellFixture::json(R"({"status":1,"msg":"","value":{"name":"测试集团","phone":"010-1"}})"));
        f.stub.route(kApi, QStringLiteral("get_reru_vip_type"),
                     ShellFixture::json(R"({"status":1,"msg":"","value":{"type":3}})"));
        f.stub.route(kApi, QStringLiteral("m=category"), ShellFixture::json(R"({"status":1,"msg":"","value":[
                        {"id":"11","parent_id":"0","category_name":"新闻","vanta_id":"1024"}]})"));
        f.delegate->sendRequestData();
        pane->sendCategoryColumnRequest();
        menu->sendVIPTypeRequest();
        QTRY_COMPARE_WITH_TIMEOUT(pane->columnLists().size(), 1, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(menu->vipType(), 3, kWaitMs);
        // The company dictionary must be set, and must hold the new phone number, rather than
        // merely exist.
        QTRY_VERIFY_WITH_TIMEOUT(f.store()->companyDic().has_value() &&
                                     f.store()->companyDic()->value(QStringLiteral("phone")).toString() ==
                                         QStringLiteral("010-1"),
                                 kWaitMs);
    }
};
LUMENAR_TEST(ShellBadInputTest)

#include "tst_shellbadinput.moc"
