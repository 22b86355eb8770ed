// Every document of the public JSON corpus, as a whole body, as "value" and
// as the article list, answers the newest list and a category list: nothing
// crashes or hangs, and both lists show a good page afterwards.
#include "ContentFixture.h"
#include "support/WaitTimes.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "content/Company_Article_ViewController.h"
#include "content/Company_Aryicle_Model.h"
#include "content/VTCategoryListViewController.h"

#include <QTest>

namespace {
// Both lists request this one path, so a single route answers the newest list and the category
// list alike.
const QString kBadInputApi = QStringLiteral("/api.php");
}

class TestContentBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersBothLists()
    {
        ContentFixture f;
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        QVERIFY(corpus.size() > 100);

        // A good ten-entry page is served first, so both lists hold content before any bad answer
        // arrives.
        f.stub.route(kBadInputApi, ContentFixture::json(ContentFixture::page(1, 10)));
        Company_Article_ViewController newest(QStringLiteral("最新资讯"));
        VTCategoryListViewController category;
        category.setId(QStringLiteral("1024"));
        category.setCategoryId(QStringLiteral("55"));
        category.setTitleString(QStringLiteral("集团新闻"));
        // Both lists are sized, shown and loaded through their common base so that their views
        // exist before any answer comes in.
        for (ArticleListViewController *list :
             {static_cast<ArticleListViewController *>(&newest), static_cast<ArticleListViewController *>(&category)}) {
            list->resize(320, 460);
            list->show();
            list->loadViewIfNeeded();
        }
        // The category list requests only when asked for a row. Row 0 starts its first page here.
        category.requestModelat(0);
        QTRY_COMPARE_WITH_TIMEOUT(newest.count(), 10, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(category.count(), 10, kWaitMs);

        for (const auto &[name, raw] : corpus) {
            // Each document is sent three ways: as the raw body, as "value" in an envelope with
            // status 1, and as "articlelist" inside such a value.
            for (const QByteArray &body : {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}"),
                                           QByteArray("{\"status\":1,\"value\":{\"articlelist\":" + raw + "}}")}) {
                f.stub.route(kBadInputApi, ContentFixture::json(body));
                newest.sendRequset();
                // Waits until the list's request slot is free again, so the next route is not
                // answered to a request that is still pending.
                QVERIFY2(waitForRequestSlot([&] { return newest.listRequest(); }, kWaitMs), qPrintable(name));
                category.requestModelat(0);
                QVERIFY2(waitForRequestSlot([&] { return category.listRequest(); }, kWaitMs), qPrintable(name));
                // A bad answer must not leave either list in its pull state.
                QVERIFY(!newest.isPull() && !category.isPull());
            }
        }

        // Three bodies times two lists gives six requests per document. The two first-page
        // requests make the total strictly greater: with 101 documents that is 606 + 2 = 608 >
        // 606.
        QVERIFY(f.stub.countFor(kBadInputApi) > 6 * corpus.size());
        // A final page of four entries starting at id 900 holds ids "900" to "903". Newest row 0
        // and category row 3 must show them, proving both lists still accept good pages.
        f.stub.route(kBadInputApi, ContentFixture::json(ContentFixture::page(900, 4)));
        newest.sendRequset();
        category.requestModelat(0);
        QTRY_VERIFY_WITH_TIMEOUT(newest.count() == 4 && newest.modelAt(0)->Id() == QStringLiteral("900"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(category.count() == 4 && category.modelAt(3)->Id() == QStringLiteral("903"), kWaitMs);
        QVERIFY(newest.emptyView()->isHidden());
    }
};

LUMENAR_TEST(TestContentBadInput)

#include "tst_contentbadinput.moc"
