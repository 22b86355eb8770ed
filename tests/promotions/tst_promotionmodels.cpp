// The offer records on canned JSON and real picture downloads from a stub:
// both constructors, refused entries, pictures scaled into 290 x 100 and
// 100 x 60, and the row heights worked out with and without a picture.
#include "PromotionFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"

#include "promotions/OldPromotionModel.h"
#include "promotions/PromotionModel.h"
#include "service/HttpRequest.h"
#include "service/CommUtils.h"
#include "widgets/WrappedText.h"

#include <QSignalSpy>
#include <QTest>
#include <QtMath>

namespace {

// The canned entry is parsed into an object and returned as a QJsonValue, the type the record
// constructors take.
QJsonValue cannedEntry()
{
    return QJsonDocument::fromJson(PromotionFixture::canned(QStringLiteral("offer_entry.json"))).object();
}

// This measures text the way the records are expected to: system font 13 at the given width. The
// final 60 matches the 60 cap on text that the current row-height checks rely on.
float textHeight(const QString &text, qreal width)
{
    return float(WrappedText::height(text, CommUtils::systemFont(13), width, 60));
}

// Waits until the record's picture download and decoding ended.
bool pictureSettled(PromotionRecord *record, QSignalSpy &arrived)
{
    // Returns true once the download has ended and either a picture arrived or one is already set.
    // It returns false after kWaitMs.
    return QTest::qWaitFor([&] { return !record->request() && (arrived.count() > 0 || !record->image().isNull()); },
                           kWaitMs);
}

// A text long enough to wrap over several lines at width 300; currentRowHeights checks that it
// stays within the 60 cap.
const QString kLongContent = QStringLiteral("活动期间购买集团认证二手车，享一年或两万公里质保，并赠送首次保养。"
                                            "集团认证二手车均经过一百余项检测，车况透明，手续齐全。");

} // namespace

class TestPromotionModels : public QObject
{
    Q_OBJECT
    std::unique_ptr<PromotionFixture> f;

private Q_SLOTS:
    // Each test function gets a new fixture, so stub routes and request counts never carry over
    // from one test to another.
    void init() { f = std::make_unique<PromotionFixture>(); }
    void cleanup() { f.reset(); }

    void fullAndLightConstructors()
    {
        // The expected time is produced by the same conversion, so the check does not depend on
        // format or time zone.
        const QString time = CommUtils::timeChangetoStr(QDateTime::fromSecsSinceEpoch(1733900000));
        std::unique_ptr<PromotionModel> full = PromotionModel::initWith_Dictionary(cannedEntry());
        std::unique_ptr<OldPromotionModel> old = OldPromotionModel::initWith_Dictionary(cannedEntry());
        // Both constructors must read the shared fields of the same entry in the same way, so both
        // records are checked through the base class.
        for (const PromotionRecord *r :
             {static_cast<PromotionRecord *>(full.get()), static_cast<PromotionRecord *>(old.get())}) {
            QVERIFY(r);
            QCOMPARE(r->Id(), QStringLiteral("801"));
            QCOMPARE(r->url(), QStringLiteral("http://offers.example.cn/winter?from=app"));
            QCOMPARE(r->articleid(), QStringLiteral("2107"));
            QCOMPARE(r->title(), QStringLiteral("冬季保养季 工时8折"));
            QCOMPARE(r->type(), 2);
            QVERIFY(!r->isLink());
            QCOMPARE(r->views(), 1286);
            QCOMPARE(r->content(), QStringLiteral("12月1日至1月31日，全集团门店保养工时一律8折。"));
            QCOMPARE(r->publish_time(), time);
            QVERIFY(!r->request()); // an empty "image_url" downloads nothing
        }
        // The past offer's part starts as its text.
        QCOMPARE(old->imageHeight(), textHeight(old->content(), 300));
        // A current offer without a picture has no picture part.
        QCOMPARE(full->imageHeight(), 0.0f);

        // The light form: the keys an offer is opened with, nothing else.
        QJsonObject withPicture = cannedEntry().toObject();
        withPicture.insert(QStringLiteral("image_url"), f->servePicture(QStringLiteral("light"), QSize(100, 50)));
        std::unique_ptr<PromotionModel> light = PromotionModel::initWithDictionary(withPicture);
        QVERIFY(light);
        QCOMPARE(light->Id(), QStringLiteral("801"));
        QCOMPARE(light->url(), QStringLiteral("http://offers.example.cn/winter?from=app"));
        QCOMPARE(light->articleid(), QStringLiteral("2107"));
        QCOMPARE(light->image_url(), withPicture.value(QStringLiteral("image_url")).toString());
        QCOMPARE(light->type(), 2);
        QCOMPARE(light->views(), 0);
        QVERIFY(!light->content().isNull() && light->content().isEmpty());
        QVERIFY(!light->publish_time().isNull() && light->publish_time().isEmpty());
        QVERIFY(!light->request());
        QTest::qWait(100);
        QCOMPARE(f->stub.requests().size(), 0);
    }

    void noRecordForNothing_data()
    {
        // A missing value, JSON null and an empty string all give a null record from all three
        // constructors.
        QTest::addColumn<QJsonValue>("entry");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("JSON null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty string") << QJsonValue(QStringLiteral(""));
    }
    void noRecordForNothing()
    {
        QFETCH(QJsonValue, entry);
        QVERIFY(!PromotionModel::initWithDictionary(entry));
        QVERIFY(!PromotionModel::initWith_Dictionary(entry));
        QVERIFY(!OldPromotionModel::initWith_Dictionary(entry));
    }

    // Current offers' pictures are scaled down keeping their proportions,
    // never enlarged; a past offer's is the 100 x 60 thumbnail whatever its
    // shape.
    void pictureScaling_data()
    {
        QTest::addColumn<bool>("past");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        // 580 x 200 halves to 290 x 100. 600 x 120 is limited by width: 290/600 gives 290 x 58.
        // 160 x 240 is limited by height: 100/240 gives 66.7, kept as 66. 240 x 80 already fits,
        // so it stays as it is.
        QTest::newRow("current, twice the box") << false << QSize(580, 200) << QSize(290, 100);
        QTest::newRow("current, wide") << false << QSize(600, 120) << QSize(290, 58);
        QTest::newRow("current, tall") << false << QSize(160, 240) << QSize(66, 100); // 66.7 wide, whole pixels
        QTest::newRow("current, small") << false << QSize(240, 80) << QSize(240, 80);
        QTest::newRow("current, exact") << false << QSize(290, 100) << QSize(290, 100);
        QTest::newRow("past, wide") << true << QSize(580, 200) << QSize(100, 60);
        QTest::newRow("past, tall") << true << QSize(160, 240) << QSize(100, 60);
        QTest::newRow("past, square") << true << QSize(300, 300) << QSize(100, 60);
        QTest::newRow("past, small") << true << QSize(80, 40) << QSize(100, 60);
    }
    void pictureScaling()
    {
        QFETCH(bool, past);
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QJsonObject entry = PromotionFixture::offer(
            QStringLiteral("1"), 2, f->servePicture(QStringLiteral("p"), picture), QStringLiteral("短"));
        std::unique_ptr<PromotionRecord> record;
        if (past)
            record = OldPromotionModel::initWith_Dictionary(entry);
        else
            record = PromotionModel::initWith_Dictionary(entry);
        // The download starts inside the constructor. The spy can still be attached after it
        // because the picture arrives only later, through the event loop.
        QVERIFY(record->request());
        QSignalSpy arrived(record.get(), &PromotionRecord::imageChanged);
        QVERIFY(pictureSettled(record.get(), arrived));
        // Exactly one imageChanged is expected per picture.
        QCOMPARE(arrived.count(), 1);
        // deviceIndependentSize keeps the comparison the same at any device pixel ratio.
        QCOMPARE(record->image().deviceIndependentSize().toSize(), shown);
        QCOMPARE(qRound(record->imageWidth()), shown.width());
        // (One short line beside a past offer's thumbnail: the thumbnail's height.)
        QCOMPARE(qRound(record->imageHeight()), shown.height());
    }

    // Current offers: text (at most 60) + picture + 82, or text + 62 without
    // one, whether none was sent, the download failed or brought no picture.
    void currentRowHeights_data()
    {
        QTest::addColumn<QString>("picture"); // "": none, "missing": 404, "broken": not a picture
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("pictureHeight");
        QTest::newRow("picture, short text") << QStringLiteral("ok") << QStringLiteral("短") << 100;
        QTest::newRow("picture, long text") << QStringLiteral("ok") << kLongContent << 100;
        QTest::newRow("no image_url") << QString() << QStringLiteral("到店即享。") << 0;
        QTest::newRow("no image_url, long text") << QString() << kLongContent << 0;
        QTest::newRow("download fails") << QStringLiteral("missing") << QStringLiteral("到店即享。") << 0;
        QTest::newRow("not a picture") << QStringLiteral("broken") << QStringLiteral("到店即享。") << 0;
    }
    void currentRowHeights()
    {
        QFETCH(QString, picture);
        QFETCH(QString, content);
        QFETCH(int, pictureHeight);
        QString url;
        // "ok" serves a 580 x 200 picture, which comes out 100 high. "missing" points at a path
        // with no route. "broken" answers with a png type but a body that cannot be decoded.
        if (picture == QLatin1String("ok"))
            url = f->servePicture(QStringLiteral("ok"), QSize(580, 200));
        else if (picture == QLatin1String("missing"))
            url = f->stub.url(QStringLiteral("/pictures/missing.png")).toString();
        else if (picture == QLatin1String("broken")) {
            StubServer::Reply broken;
            broken.body = "not a picture";
            broken.header("Content-Type", "image/png");
            f->stub.route(QStringLiteral("/pictures/broken.png"), broken);
            url = f->stub.url(QStringLiteral("/pictures/broken.png")).toString();
        }
        std::unique_ptr<PromotionModel> model =
            PromotionModel::initWith_Dictionary(PromotionFixture::offer(QStringLiteral("1"), 2, url, content));
        QSignalSpy arrived(model.get(), &PromotionRecord::imageChanged);
        // The text's height, rounded up, is what the row uses; the row is text + 62 until a
        // picture arrives.
        const int text = qCeil(textHeight(content, 300));
        QVERIFY(text > 0 && text <= 60);
        QCOMPARE(model->rowHeight(), text + 62); // before any picture
        // When a url was given, the test waits for the download to end before looking at the
        // outcome.
        if (!url.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!model->request(), kWaitMs);
        if (pictureHeight > 0) {
            QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 1, kWaitMs);
        } else {
            QTest::qWait(100); // no picture turns up late either
            QCOMPARE(arrived.count(), 0);
        }
        QCOMPARE(qRound(model->imageHeight()), pictureHeight);
        // For example, a text 20 high gives 20 + 100 + 82 = 202 with a picture, and 20 + 62 = 82
        // without one.
        QCOMPARE(model->rowHeight(), pictureHeight > 0 ? text + pictureHeight + 82 : text + 62);
    }

    // Past offers: imageHeight + 62, imageHeight being the text wrapped at
    // 300 until a thumbnail arrives, then 60 (the thumbnail's height, whatever
    // the picture's shape); back to the text on a failure.
    void pastRowHeights_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("part"); // -1: the text wrapped at 300
        QTest::newRow("wide picture, one line")
            << QStringLiteral("ok") << QSize(580, 200) << QStringLiteral("短") << 60;
        QTest::newRow("tall picture") << QStringLiteral("ok") << QSize(160, 240) << QStringLiteral("短") << 60;
        QTest::newRow("long text beside") << QStringLiteral("ok") << QSize(580, 200) << kLongContent << 60;
        QTest::newRow("no image_url") << QString() << QSize() << kLongContent << -1;
        QTest::newRow("download fails") << QStringLiteral("missing") << QSize() << QStringLiteral("到店即享。") << -1;
    }
    void pastRowHeights()
    {
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        QFETCH(QString, content);
        QFETCH(int, part);
        QString url;
        if (picture == QLatin1String("ok"))
            url = f->servePicture(QStringLiteral("ok"), size);
        else if (picture == QLatin1String("missing"))
            url = f->stub.url(QStringLiteral("/pictures/missing.png")).toString();
        std::unique_ptr<OldPromotionModel> model =
            OldPromotionModel::initWith_Dictionary(PromotionFixture::offer(QStringLiteral("1"), 2, url, content));
        // Before any thumbnail arrives, the part beside the text is the text's own height.
        const float text = textHeight(content, 300);
        QCOMPARE(model->imageHeight(), text);
        if (!url.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!model->request(), kWaitMs);
        // When a thumbnail is expected, the test waits for it to be decoded before reading the
        // height.
        if (part > 0)
            QTRY_VERIFY_WITH_TIMEOUT(!model->image().isNull(), kWaitMs);
        const int expected = part > 0 ? part : qCeil(text);
        QCOMPARE(qCeil(model->imageHeight()), expected);
        // A thumbnail row is 60 + 62 = 122, the same height the past list gives its tall-picture
        // row.
        QCOMPARE(model->rowHeight(), expected + 62);
    }

    // A record destroyed while its picture downloads receives nothing.
    void destroyedWhileDownloading()
    {
        StubServer::Reply slow = PromotionFixture::png(QSize(300, 100));
        slow.delayMs = 300;
        f->stub.route(QStringLiteral("/pictures/slow.png"), slow);
        auto model = PromotionModel::initWith_Dictionary(PromotionFixture::offer(
            QStringLiteral("1"), 2, f->stub.url(QStringLiteral("/pictures/slow.png")).toString()));
        QVERIFY(model->request());
        // The test waits until the stub has seen the picture request, so the download is really in
        // flight when the record is destroyed.
        QTRY_COMPARE_WITH_TIMEOUT(f->stub.countFor(QStringLiteral("/pictures/slow.png")), 1, kWaitMs);
        model.reset();
        // No check follows the reset. The wait only lets the delayed answer arrive after the
        // record is gone.
        QTest::qWait(500); // past the answer's time: it reaches nothing
    }
};

LUMENAR_TEST(TestPromotionModels)

#include "tst_promotionmodels.moc"
