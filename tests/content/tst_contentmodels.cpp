// The content records: category, article-list entry (with its own thumbnail
// download and row layout), plain list entry and whole article.
#include "support/JsonCorpus.h"
#include "support/WaitTimes.h"
#include "support/StubServer.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "content/ArticlelistModel.h"
#include "content/Company_Aryicle_Model.h"
#include "content/VTArticleModel.h"
#include "content/VTSiteCategoryModel.h"
#include "service/HttpRequest.h"
#include "service/CommUtils.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Encodes a solid image of the given size as PNG in memory, so pictures of any shape can be served
// without files.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

StubServer::Reply picture(const QByteArray &body, int status = 200)
{
    StubServer::Reply r;
    r.status = status;
    r.body = body;
    // no-store keeps the picture out of any response cache, so each row's download reaches the
    // stub. That lets countFor(path) be 1 even when two rows share /t/small.png.
    r.header("Content-Type", "image/png").header("Cache-Control", "no-store");
    return r;
}

const QString kShortSummary = QStringLiteral("一行摘要");
const QString kLongSummary = QStringLiteral(
    "鹿鸣汽车集团在杭州、宁波、绍兴、嘉兴等城市设有十余家品牌授权4S店和城市展厅，代理多个主流合资及自主品牌，"
    "年销售新车两万余台，服务车主超过三十万人，所有门店均按照厂家标准建设。");

} // namespace

class TestContentModels : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<StubServer> m_stub;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        // A new home and stub for each test. cleanup destroys them in the reverse order.
        m_stub = std::make_unique<StubServer>();
    }
    void cleanup()
    {
        m_stub.reset();
        m_home.reset();
    }

    void thumbnailLayout_data()
    {
        QTest::addColumn<QString>("path"); // "" = no image_url
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QSizeF>("shown");    // thumbnail size in points, empty for none
        QTest::addColumn<qreal>("textWidth"); // the width the summary is measured at
        QTest::addColumn<bool>("redraws");

        // Every picture, whatever its shape or size, makes a 100 x 60 thumbnail.
        QTest::newRow("square 200x200") << "/t/sq.png" << png(200, 200) << 200 << kShortSummary << QSizeF(100, 60)
                                        << 190.0 << true;
        QTest::newRow("small 40x20, no summary")
            << "/t/small.png" << png(40, 20) << 200 << QString() << QSizeF(100, 60) << 190.0 << true;
        QTest::newRow("small 40x20 beside a long summary")
            << "/t/small.png" << png(40, 20) << 200 << kLongSummary << QSizeF(100, 60) << 190.0 << true;
        QTest::newRow("wide 300x100") << "/t/wide.png" << png(300, 100) << 200 << kShortSummary << QSizeF(100, 60)
                                      << 190.0 << true;
        QTest::newRow("tall 50x200") << "/t/tall.png" << png(50, 200) << 200 << kShortSummary << QSizeF(100, 60)
                                     << 190.0 << true;
        QTest::newRow("no image") << "" << QByteArray() << 200 << kLongSummary << QSizeF() << 300.0 << false;
        // A body that answers 200 but does not decode still redraws the row once. It leaves no
        // image, and its summary is measured at 290, not the 300 used when no picture came.
        QTest::newRow("a body that is no image")
            << "/t/broken.png" << QByteArray("not a picture") << 200 << kShortSummary << QSizeF() << 290.0 << true;
        QTest::newRow("a failed download")
            << "/t/missing.png" << QByteArray("gone") << 404 << kLongSummary << QSizeF() << 300.0 << false;
    }

    void thumbnailLayout()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, summary);
        QFETCH(QSizeF, shown);
        QFETCH(qreal, textWidth);
        QFETCH(bool, redraws);

        QJsonObject d{{QStringLiteral("id"), QStringLiteral("7")}, {QStringLiteral("title"), QStringLiteral("标题")}};
        // The summary key is inserted only for a non-null summary, so the row built with QString()
        // has no "summary" key at all rather than an empty one.
        if (!summary.isNull())
            d.insert(QStringLiteral("summary"), summary);
        if (!path.isEmpty()) {
            m_stub->route(path, picture(body, status));
            d.insert(QStringLiteral("image_url"), m_stub->url(path).toString());
        } else {
            // The no-image row still sends image_url, as an empty string. The test then checks
            // that no request is made for it.
            d.insert(QStringLiteral("image_url"), QStringLiteral(""));
        }
        std::unique_ptr<Company_Aryicle_Model> m = Company_Aryicle_Model::initWithDictionary(d);
        QVERIFY(m);
        QSignalSpy changed(m.get(), &Company_Aryicle_Model::imageChanged);
        // Before any picture: the summary at the full width.
        QCOMPARE(m->imageWidth(), 0.0f);
        QCOMPARE(m->imageHeight(), Company_Aryicle_Model::summaryHeight(summary, 300));

        if (path.isEmpty()) {
            QVERIFY(!m->request());
            QCOMPARE(m_stub->requests().size(), 0);
        } else {
            // QPointer makes the deletion of the request object visible. The wait needs both the
            // entry to forget it and the object itself to be gone.
            QPointer<HttpRequest> request = m->request();
            QVERIFY(request);
            // The ended download is released with its body.
            QTRY_VERIFY_WITH_TIMEOUT(!m->request() && !request, kWaitMs);
            QCOMPARE(m_stub->countFor(path), 1);
        }

        // t is the summary height at the row's width, used for both branches below.
        const float t = Company_Aryicle_Model::summaryHeight(summary, textWidth);
        if (shown.isEmpty()) {
            QVERIFY(m->image().isNull());
            QCOMPARE(m->imageWidth(), 0.0f);
            QCOMPARE(m->imageHeight(), t);
        } else {
            // The picture is decoded on the pool after its download ended.
            QTRY_VERIFY_WITH_TIMEOUT(!m->image().isNull(), kWaitMs);
            QCOMPARE(m->image().deviceIndependentSize().toSize(), shown.toSize());
            QCOMPARE(m->imageWidth(), float(shown.width()));
            const float h = float(shown.height());
            // The row height is 60 once either the summary or the thumbnail reaches 60, and
            // otherwise the larger of the two. Every thumbnail here is 60 high, so h >= 60 holds
            // and the expected value is 60 whatever t is.
            QCOMPARE(m->imageHeight(), (t >= 60 || h >= 60) ? 60.0f : qMax(t, h));
        }
        // With no summary the height must match the thumbnail's own height, here 60.
        if (summary.isNull() && !shown.isEmpty())
            QCOMPARE(m->imageHeight(), float(shown.height()));
        // Its row is drawn again only after a picture.
        QCOMPARE(changed.count(), redraws ? 1 : 0);
    }

    // A destroyed entry's download is cancelled and calls nothing back.
    void entryWithoutRowAndDestroyedEntry()
    {
        StubServer::Reply slow = picture(png(200, 200));
        // The 300 ms delay keeps both downloads pending while one entry is destroyed.
        slow.delayMs = 300;
        m_stub->route(QStringLiteral("/p.png"), slow);
        const QJsonObject d{{QStringLiteral("image_url"), m_stub->url(QStringLiteral("/p.png")).toString()}};
        // Both entries come from the same dictionary, so both download the same URL.
        auto kept = Company_Aryicle_Model::initWithDictionary(d);
        auto dropped = Company_Aryicle_Model::initWithDictionary(d);
        QPointer<HttpRequest> droppedRequest = dropped->request();
        dropped.reset();
        // The dropped entry's request is either already deleted or marked cancelled.
        QVERIFY(!droppedRequest || droppedRequest->isCancelled());
        QTRY_VERIFY_WITH_TIMEOUT(!kept->request(), kWaitMs);
        // The picture is decoded on the pool after its download ended.
        QTRY_VERIFY_WITH_TIMEOUT(!kept->image().isNull(), kWaitMs);
        // The kept entry still finishes. With no summary its height is the thumbnail's 60.
        QCOMPARE(kept->imageHeight(), 60.0f);
    }

    void constructorsRefuse_data()
    {
        QTest::addColumn<QJsonValue>("input");
        QTest::addColumn<bool>("entry");    // Company_Aryicle_Model and ArticlelistModel
        QTest::addColumn<bool>("category"); // VTSiteCategoryModel
        // Undefined and null are refused by all three constructors. The empty string is refused by
        // both entry types but accepted by the category.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << false;
        QTest::newRow("empty string") << QJsonValue(QStringLiteral("")) << false << true;
        QTest::newRow("empty object") << QJsonValue(QJsonObject()) << true << true;
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}}) << true << true;
    }

    void constructorsRefuse()
    {
        QFETCH(QJsonValue, input);
        QFETCH(bool, entry);
        QFETCH(bool, category);
        // Company_Aryicle_Model hands back a pointer tested by bool, while the other two are
        // tested with has_value().
        QCOMPARE(bool(Company_Aryicle_Model::initWithDictionary(input)), entry);
        QCOMPARE(ArticlelistModel::initWithDictionary(input).has_value(), entry);
        QCOMPARE(VTSiteCategoryModel::initWithVantaDictionary(input).has_value(), category);
    }

    void entryFields()
    {
        // The values are mostly strings. create_user_id, sent as the number 5, must come back as
        // the string "5". views "37" becomes the int 37, and digest "2x" must yield 2.
        const QJsonObject d =
            QJsonDocument::fromJson(
                "{"
                " \"id\": \"2001\", \"vanta_id\": \"1024\", \"category_id\": \"111\", \"title\": \"标题\", \"summary\": \"摘要\","
                " \"views\": \"37\", \"digest\": \"2x\", \"last_update_date\": \"1733900000\", \"comment\": \"c\", \"create_user\": \"u\","
                " \"create_date\": \"2024-12-11\", \"create_user_id\": 5, \"edition_count\": \"1\", \"excellent\": \"0\","
                " \"image_url\": \"\", \"last_update_user\": \"lu\", \"last_update_user_id\": \"9\", \"original\": \"1\","
                " \"reference\": \"r\", \"status\": \"1\", \"support_count\": \"3\"}")
                .object();
        auto m = Company_Aryicle_Model::initWithDictionary(d);
        QVERIFY(m);
        QCOMPARE(m->Id(), QStringLiteral("2001"));
        QCOMPARE(m->vanta_id(), QStringLiteral("1024"));
        QCOMPARE(m->category_id(), QStringLiteral("111"));
        QCOMPARE(m->views(), 37);
        QCOMPARE(m->digest(), 2);
        QCOMPARE(m->create_user_id(), QStringLiteral("5"));
        QCOMPARE(m->support_count(), QStringLiteral("3"));
        // The epoch seconds, sent as a string, must give the same text as
        // CommUtils::timeChangetoStr applied to that instant in UTC.
        QCOMPARE(m->last_update_date(), CommUtils::timeChangetoStr(QDateTime::fromSecsSinceEpoch(1733900000, Qt::UTC)));
        QVERIFY(m->comment() == QStringLiteral("c") && m->excellent() == QStringLiteral("0"));
    }

    void lastUpdateDate_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<qint64>("ms");
        // A missing value or text that is not a number falls back to the epoch. "86400.5" keeps
        // its fraction to the millisecond, giving 86400500 ms, and the number 3600 gives 3600000
        // ms.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("not a number") << QJsonValue(QStringLiteral("soon")) << qint64(0);
        QTest::newRow("fractional") << QJsonValue(QStringLiteral("86400.5")) << qint64(86400500);
        QTest::newRow("number") << QJsonValue(3600) << qint64(3600000);
    }

    void lastUpdateDate()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(qint64, ms);
        QJsonObject d{{QStringLiteral("title"), QStringLiteral("t")}};
        if (!sent.isUndefined())
            d.insert(QStringLiteral("last_update_date"), sent);
        auto m = Company_Aryicle_Model::initWithDictionary(d);
        const QString expected = CommUtils::timeChangetoStr(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        QCOMPARE(m->last_update_date(), expected);
        // For the fallback the test also checks the local date of the epoch, so an empty date
        // means the epoch and not the current time.
        if (ms == 0)
            QVERIFY(m->last_update_date().startsWith(
                QDateTime::fromSecsSinceEpoch(0, Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    // A plain list entry keeps digest as the string "1". It leaves edition_count, support_count
    // and summary null even though the first two are sent.
    void plainListEntryLeavesCountsEmpty()
    {
        const QJsonObject d =
            QJsonDocument::fromJson(
                "{\"id\": \"5\", \"title\": \"t\", \"digest\": \"1\","
                " \"edition_count\": \"4\", \"support_count\": \"8\", \"image_url\": \"http://x/a.jpg\"}")
                .object();
        const auto m = ArticlelistModel::initWithDictionary(d);
        QVERIFY(m);
        QCOMPARE(m->Id(), QStringLiteral("5"));
        QCOMPARE(m->digest(), QStringLiteral("1"));
        QCOMPARE(m->image_url(), QStringLiteral("http://x/a.jpg"));
        QVERIFY(m->edition_count().isNull());
        QVERIFY(m->support_count().isNull());
        QVERIFY(m->summary().isNull());
    }

    void wholeArticle_data()
    {
        QTest::addColumn<QString>("response");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("status");
        // Null text, non-JSON, status 0 and a missing status are all refused. A status of 1 is
        // accepted as a number or as the string "1".
        QTest::newRow("null text") << QString() << false << QString();
        QTest::newRow("not JSON") << QStringLiteral("<html>") << false << QString();
        QTest::newRow("status 0") << QStringLiteral("{\"status\":0,\"msg\":\"无\",\"value\":\"\"}") << false
                                  << QString();
        QTest::newRow("status missing") << QStringLiteral("{\"value\":{\"id\":\"1\"}}") << false << QString();
        // The value's own status replaces the record's. Without it the status stays null even
        // though the envelope said "1".
        QTest::newRow("inner status replaces")
            << QStringLiteral(
                   "{\"status\":1,\"value\":{\"id\":\"9\",\"title\":\"题\",\"content\":\"<p>x</p>\",\"status\":\"2\",\"tag\":\"新\"}}")
            << true << QStringLiteral("2");
        QTest::newRow("no inner status")
            << QStringLiteral(
                   "{\"status\":\"1\",\"value\":{\"id\":\"9\",\"title\":\"题\",\"content\":\"<p>x</p>\",\"tag\":\"新\"}}")
            << true << QString();
    }

    void wholeArticle()
    {
        QFETCH(QString, response);
        QFETCH(bool, made);
        QFETCH(QString, status);
        const auto m = VTArticleModel::initWithResponse(response);
        QCOMPARE(m.has_value(), made);
        if (!made)
            return;
        QCOMPARE(m->article_id(), QStringLiteral("9"));
        QCOMPARE(m->title(), QStringLiteral("题"));
        QCOMPARE(m->content(), QStringLiteral("<p>x</p>"));
        QCOMPARE(m->tag(), QStringLiteral("新"));
        QCOMPARE(m->status(), status);
    }

    void categoryRecord()
    {
        const QJsonObject d =
            QJsonDocument::fromJson(
                "{\"id\": \"111\", \"parent_id\": \"101\", \"vanta_id\": \"1024\","
                " \"category_name\": \"集团新闻\", \"description\": \"d\", \"display_order\": \"2\", \"doc_count\": 11, \"note\": \"\"}")
                .object();
        const auto c = VTSiteCategoryModel::initWithVantaDictionary(d);
        QVERIFY(c);
        // The JSON "id" lands in categoryid(). doc_count, sent as the number 11, becomes "11". The
        // empty note stays an empty string, and opened() starts false.
        QCOMPARE(c->categoryid(), QStringLiteral("111"));
        QCOMPARE(c->parent_id(), QStringLiteral("101"));
        QCOMPARE(c->category_name(), QStringLiteral("集团新闻"));
        QCOMPARE(c->display_order(), QStringLiteral("2"));
        QCOMPARE(c->doc_count(), QStringLiteral("11"));
        QCOMPARE(c->note(), QStringLiteral(""));
        QVERIFY(!c->opened());
    }

    // Every document of the public JSON corpus, whole and element by element.
    void badInputCorpus()
    {
        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // Requiring more than 100 documents makes sure the corpus actually loaded.
        QVERIFY(corpus.size() > 100);
        for (const auto &[name, body] : corpus) {
            const QJsonValue root = CommUtils::parseJson(body);
            QList<QJsonValue> values{root};
            // An array document is tried whole and also element by element. Every result is thrown
            // away, so the test passes when nothing crashes or hangs.
            if (root.isArray())
                for (const QJsonValue &v : root.toArray())
                    values << v;
            for (const QJsonValue &v : std::as_const(values)) {
                auto entry = Company_Aryicle_Model::initWithDictionary(v);
                if (entry)
                    (void)entry->last_update_date();
                (void)ArticlelistModel::initWithDictionary(v);
                (void)VTSiteCategoryModel::initWithVantaDictionary(v);
            }
            (void)VTArticleModel::initWithResponse(QString::fromUtf8(body));
        }
    }
};

LUMENAR_TEST(TestContentModels)
#include "tst_contentmodels.moc"
