// Promotions on the demo platform. The platform's own operations: current
// and expired offers five a page, newest first, link and article offers,
// pictures of several sizes (and one that is missing), the pages link offers
// open, and clear refusals of bad input. Then the client: the menu's offers
// entry, the next page, the past offers and back.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/MenuEntry.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "platform/Defaults.h"
#include "platform/UrlOpener.h"
#include "promotions/OfferCell.h"
#include "promotions/OfferViewController.h"
#include "promotions/OldOfferViewController.h"
#include "promotions/PromotionModel.h"
#include "service/NetURL.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

namespace {

struct Answer
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

} // namespace

class TestPromotionRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;

    Answer fetch(const QUrl &url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        QNetworkReply *reply = m_network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(kWaitMs);
        Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                 reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
        reply->deleteLater();
        return a;
    }

    QJsonObject get(const QUrl &url) { return QJsonDocument::fromJson(fetch(url).body).object(); }

    QUrl api(const QString &query) const
    {
        return QUrl::fromEncoded((m_platform->origin() + QStringLiteral("/api.php?") + query).toUtf8());
    }

    QJsonArray page(bool past, int page)
    {
        return get(past ? NetURL::GetOldpromotionWithVantaId(1024, page) : NetURL::GetpromotionWithVantaId(1024, page))
            .value(QLatin1String("value"))
            .toArray();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("promotions.sqlite"))));
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), m_platform->origin());
    }

    void cleanup()
    {
        m_platform.reset();
        m_home.reset();
    }

    // Current offers: 5, then 3, then none; expired ones: 5, then 2, then
    // none. Newest first, no offer in both lists, every key the lists read.
    void pages()
    {
        QList<QJsonArray> current{page(false, 1), page(false, 2), page(false, 3)};
        QList<QJsonArray> past{page(true, 1), page(true, 2), page(true, 3)};
        QCOMPARE(current.at(0).size(), 5);
        QCOMPARE(current.at(1).size(), 3);
        QCOMPARE(current.at(2).size(), 0);
        QCOMPARE(past.at(0).size(), 5);
        QCOMPARE(past.at(1).size(), 2);
        QCOMPARE(past.at(2).size(), 0);

        QSet<QString> seen;
        QSet<QString> types;
        QSet<QString> pictures;
        for (const QList<QJsonArray> &list : {current, past}) {
            qint64 previous = std::numeric_limits<qint64>::max();
            for (const QJsonArray &p : list) {
                for (const QJsonValue &v : p) {
                    const QJsonObject o = v.toObject();
                    for (const char *key :
                         {"id", "url", "articleid", "title", "image_url", "type", "views", "content", "publish_time"})
                        QVERIFY2(o.value(QLatin1String(key)).isString(), key);
                    const QString id = o.value(QLatin1String("id")).toString();
                    QVERIFY2(!seen.contains(id), qPrintable(id));
                    seen.insert(id);
                    const qint64 published = o.value(QLatin1String("publish_time")).toString().toLongLong();
                    QVERIFY(published <= previous);
                    previous = published;
                    const QString type = o.value(QLatin1String("type")).toString();
                    types.insert(type);
                    if (type == QLatin1String("1"))
                        QVERIFY(o.value(QLatin1String("url")).toString().startsWith(m_platform->origin()));
                    else
                        QVERIFY(!o.value(QLatin1String("articleid")).toString().isEmpty());
                    pictures.insert(o.value(QLatin1String("image_url")).toString());
                }
            }
        }
        QCOMPARE(types, (QSet<QString>{QStringLiteral("1"), QStringLiteral("2")}));
        QVERIFY(pictures.contains(QString())); // offers without a picture too
        // Pictures of several sizes, and one that is missing.
        QSet<QString> sizes;
        int missing = 0;
        for (const QString &picture : pictures) {
            if (picture.isEmpty())
                continue;
            const Answer a = fetch(QUrl(picture));
            if (a.status == 404) {
                ++missing;
                continue;
            }
            QCOMPARE(a.status, 200);
            QCOMPARE(a.contentType, QByteArray("image/png"));
            QImage image;
            QVERIFY(image.loadFromData(a.body, "PNG"));
            sizes.insert(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
        }
        QCOMPARE(missing, 1);
        QVERIFY(sizes.size() >= 5);
        // Article offers name articles the reader can show.
        const QString articleId = current.at(0).at(0).toObject().value(QLatin1String("articleid")).toString();
        QCOMPARE(fetch(NetURL::articleReaderURL(QStringLiteral("1024"), articleId)).status, 200);
    }

    // A link offer's page, and the pages of unknown offers.
    void linkPages()
    {
        QString link;
        for (const QJsonValue &v : page(false, 1))
            if (v.toObject().value(QLatin1String("type")).toString() == QLatin1String("1"))
                link = v.toObject().value(QLatin1String("url")).toString();
        QVERIFY(!link.isEmpty());
        const Answer a = fetch(QUrl(link));
        QCOMPARE(a.status, 200);
        QVERIFY(a.contentType.startsWith("text/html"));
        QVERIFY(QString::fromUtf8(a.body).contains(QStringLiteral("<h1")));
        QCOMPARE(fetch(QUrl(m_platform->origin() + QStringLiteral("/promotions/offers/999.html"))).status, 404);
        QCOMPARE(fetch(QUrl(m_platform->origin() + QStringLiteral("/uploads/promotions/nothing.png"))).status, 404);
        QCOMPARE(fetch(QUrl(m_platform->origin() + QStringLiteral("/uploads/promotions/..%2Foffers.png"))).status, 404);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("msg");
        const QString base = QStringLiteral("datatype=json&m=app_promotion&a=get_image&version=2.0&share=new");
        QTest::newRow("unknown enterprise") << base + "&vantaid=77&page=1&count=5"
                                            << "该企业不存在";
        QTest::newRow("no enterprise") << base + "&page=1&count=5"
                                       << "该企业不存在";
        QTest::newRow("page 0") << base + "&vantaid=1024&page=0&count=5"
                                << "页码无效";
        QTest::newRow("page text") << base + "&vantaid=1024&page=abc&count=5"
                                   << "页码无效";
        QTest::newRow("page negative") << base + "&vantaid=1024&page=-2&count=5"
                                       << "页码无效";
        QTest::newRow("count 0") << base + "&vantaid=1024&page=1&count=0"
                                 << "每页条数无效";
        QTest::newRow("count huge") << base + "&vantaid=1024&page=1&count=99999"
                                    << "每页条数无效";
        QTest::newRow("isexpired 2") << base + "&vantaid=1024&page=1&count=5&isexpired=2"
                                     << "isexpired 只能是 0 或 1";
    }
    void badInput()
    {
        QFETCH(QString, query);
        QFETCH(QString, msg);
        const QJsonObject answer = get(api(query));
        QCOMPARE(answer.value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(answer.value(QLatin1String("msg")).toString(), msg);
        QCOMPARE(answer.value(QLatin1String("value")).toString(), QString());
        // Nothing changed: the lists are as before.
        QCOMPARE(page(false, 1).size(), 5);
    }
};

LUMENAR_TEST(TestPromotionRoutes)

class TestPromotionsE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;

    NavigationController *centre() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        return c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    }

    OfferViewController *offers() const
    {
        NavigationController *nav = centre();
        return nav ? qobject_cast<OfferViewController *>(nav->rootViewController()) : nullptr;
    }

    static bool idle(OfferListViewController *list)
    {
        return !list->isPull() && !list->isLoading() && !list->pullController()->isReturning();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("state.sqlite"))));
        m_platform->pointClientHere();
        UrlOpener::setRecordOnly(true);
        UrlOpener::clearOpened();
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
    }

    void cleanup()
    {
        m_app.reset();
        m_platform.reset();
        m_home.reset();
        UrlOpener::clearOpened();
    }

    void offersFromTheMenu()
    {
        ReruLeft_ViewController *menu = m_app->leftController();
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);

        QVERIFY(chooseMenuEntry(menu, QStringLiteral("优惠活动")));
        QTRY_VERIFY_WITH_TIMEOUT(offers(), kWaitMs);
        OfferViewController *list = offers();
        QCOMPARE(list->titleText(), QStringLiteral("优惠活动"));
        QCOMPARE(m_app->swipeViewController()->panType(), PanType::LeftOnly);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 5, kWaitMs);
        QVERIFY(list->isHasMore());
        // The first offer's picture arrives, scaled into 290 x 100.
        QTRY_VERIFY_WITH_TIMEOUT(!list->modelAt(0)->image().isNull(), kWaitMs);
        QCOMPARE(list->modelAt(0)->image().deviceIndependentSize().width(), 290.0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding() && idle(list), kWaitMs);

        // The next page: three more, and no more after them.
        Touch::pullUpFromEnd(list->tableView());
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 8, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(idle(list), kWaitMs);
        QVERIFY(!list->isHasMore());

        // A link offer goes to the system.
        int link = -1;
        for (int r = 0; r < list->count() && link < 0; ++r)
            if (list->modelAt(r)->isLink())
                link = r;
        QVERIFY(link >= 0);
        list->openOffer(link);
        QCOMPARE(UrlOpener::opened().size(), 1);
        QVERIFY(
            UrlOpener::opened().first().toString().startsWith(m_platform->origin() + QStringLiteral("/promotions/")));
        QCOMPARE(centre()->count(), 1);

        // The past offers, and back.
        QTest::mouseClick(list->right_Button(), Qt::LeftButton);
        auto *past = qobject_cast<OldOfferViewController *>(centre()->topViewController());
        QVERIFY(past);
        QTRY_COMPARE_WITH_TIMEOUT(past->count(), 5, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!centre()->isTransitioning() && idle(past), kWaitMs);
        Touch::pullUpFromEnd(past->tableView());
        QTRY_COMPARE_WITH_TIMEOUT(past->count(), 7, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(idle(past), kWaitMs);
        QVERIFY(!past->isHasMore());
        QTest::mouseClick(past->right_Button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(centre()->topViewController(), static_cast<ViewController *>(list), kWaitMs);
        QCOMPARE(m_app->swipeViewController()->panType(), PanType::LeftOnly);
    }
};

LUMENAR_TEST(TestPromotionsE2E)

#include "tst_promotions_e2e.moc"
