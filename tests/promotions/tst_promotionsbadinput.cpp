// Every document of the public JSON corpus answers both offer lists (as the
// whole body and as "value") and every record's picture download: nothing
// crashes or hangs, no row appears from a bad body, and both lists show a good
// page afterwards.
#include "PromotionFixture.h"
#include "support/WaitTimes.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "promotions/OfferViewController.h"
#include "promotions/OldOfferViewController.h"
#include "promotions/PromotionRecord.h"
#include "widgets/ScrollTableView.h"

#include <QTest>

namespace {
const QString kBadInputApi = PromotionFixture::kApi;
}

class TestPromotionsBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusAnswersBothLists()
    {
        PromotionFixture f;
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        QVERIFY(corpus.size() > 100);

        OfferViewController current(QStringLiteral("优惠活动"));
        OldOfferViewController past;
        for (OfferListViewController *list :
             {static_cast<OfferListViewController *>(&current), static_cast<OfferListViewController *>(&past)}) {
            f.stub.route(kBadInputApi, PromotionFixture::json(PromotionFixture::page({})));
            list->resize(320, 460);
            list->show();
            list->loadViewIfNeeded();
            QVERIFY(waitForRequestSlot([list] { return list->promotionRequest(); }, kWaitMs));
        }

        for (const auto &[name, raw] : corpus) {
            for (const QByteArray &body : {raw, QByteArray("{\"status\":1,\"msg\":\"m\",\"value\":" + raw + "}")}) {
                f.stub.route(kBadInputApi, PromotionFixture::json(body));
                for (OfferListViewController *list : {static_cast<OfferListViewController *>(&current),
                                                      static_cast<OfferListViewController *>(&past)}) {
                    list->sendRequest();
                    QVERIFY2(waitForRequestSlot([list] { return list->promotionRequest(); }, kWaitMs),
                             qPrintable(name));
                    QVERIFY(!list->isPull());
                    // Only an array of entries makes rows, and never an
                    // empty record.
                    for (int row = 0; row < list->count(); ++row)
                        QVERIFY(list->recordAt(row));
                }
            }
        }
        QVERIFY(f.stub.countFor(kBadInputApi) >= 4 * corpus.size());

        // A good page afterwards.
        f.stub.route(kBadInputApi, PromotionFixture::json(PromotionFixture::canned(QStringLiteral("page_five.json"))));
        current.sendRequest();
        past.sendRequest();
        QTRY_VERIFY_WITH_TIMEOUT(current.count() == 5 && current.recordAt(0)->Id() == QStringLiteral("21"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(past.count() == 5 && past.recordAt(4)->Id() == QStringLiteral("25"), kWaitMs);
        QVERIFY(current.emptyView()->isHidden());
        QVERIFY(current.isHasMore());
    }

    // The corpus as picture bodies: each record keeps a text-only layout.
    void corpusAsPictures()
    {
        PromotionFixture f;
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        QJsonArray offers;
        for (int i = 0; i < corpus.size(); ++i) {
            const QString path = QStringLiteral("/corpus/%1.png").arg(i);
            StubServer::Reply reply;
            reply.body = corpus.at(i).bytes;
            reply.header("Content-Type", "image/png");
            f.stub.route(path, reply);
            offers.append(PromotionFixture::offer(QString::number(i), 2, f.stub.url(path).toString()));
        }
        const QString good = f.servePicture(QStringLiteral("good"), QSize(580, 200));
        offers.append(PromotionFixture::offer(QStringLiteral("good"), 2, good));
        f.stub.route(kBadInputApi, PromotionFixture::json(PromotionFixture::page(offers)));

        OfferViewController current(QStringLiteral("优惠活动"));
        OldOfferViewController past;
        for (OfferListViewController *list :
             {static_cast<OfferListViewController *>(&current), static_cast<OfferListViewController *>(&past)}) {
            list->resize(320, 460);
            list->show();
            list->loadViewIfNeeded();
        }
        for (OfferListViewController *list :
             {static_cast<OfferListViewController *>(&current), static_cast<OfferListViewController *>(&past)}) {
            QTRY_COMPARE_WITH_TIMEOUT(list->count(), int(corpus.size()) + 1, kWaitMs);
            // The good picture arrives after the bad ones were asked for; a
            // row far off screen holds no picture, so its row is brought on.
            list->tableView()->setContentOffsetY(list->tableView()->maxOffsetY());
            QTRY_VERIFY_WITH_TIMEOUT(!list->recordAt(int(corpus.size()))->image().isNull(), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(
                [list] {
                    for (int row = 0; row < list->count(); ++row)
                        if (list->recordAt(row)->request())
                            return false;
                    return true;
                }(),
                kWaitMs);
        }
        QTest::qWait(200); // decodings still on the pool land
        for (int row = 0; row < int(corpus.size()); ++row) {
            QVERIFY2(current.recordAt(row)->image().isNull(), qPrintable(corpus.at(row).name));
            QCOMPARE(current.recordAt(row)->imageHeight(), 0.0f);
            QVERIFY(past.recordAt(row)->image().isNull());
        }
    }
};

LUMENAR_TEST(TestPromotionsBadInput)

#include "tst_promotionsbadinput.moc"
