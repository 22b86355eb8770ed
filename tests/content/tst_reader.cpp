// The article reader: its link decisions, the picture overlay, its left
// button per style, real page loads through the web view module, and that the
// engine is loaded only when the first reader opens.
#include "ContentFixture.h"
#include "support/WaitTimes.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "content/ArticleImageVew.h"
#include "content/RWebViewController.h"
#include "platform/UrlOpener.h"
#include "service/HttpRequest.h"
#include "widgets/ActivityIndicatorView.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

// Builds the article list a reader is constructed from: a single map with a fixed vantaId and the
// given articleId, which the address test reads back as vanta_id=1024 and article_id=1001.
QList<QVariantMap> oneArticle(const QString &articleId = QStringLiteral("42"))
{
    return {{{QStringLiteral("vantaId"), QStringLiteral("1024")}, {QStringLiteral("articleId"), articleId}}};
}

// Encodes a solid w by h picture as PNG bytes in memory, so the stub can serve a picture of known
// size and the fitted geometry can be worked out from w and h.
QByteArray readerPng(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Tells whether the web engine library is mapped into this process by scanning /proc/self/maps for
// its name; when that file cannot be opened it answers false.
bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6WebEngine");
}

} // namespace

// init builds a new ContentFixture for each test function and cleanup drops it, so the stub server
// and the notice record start fresh every time.
class TestReader : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<ContentFixture>(); }
    void cleanup() { f.reset(); }

    // Each row is one navigation. tapped picks LinkClicked over Other, and follows is the expected
    // answer of shouldStartLoadWithRequest. A refused picture link expects a larger address with
    // _s before the extension and the query kept: photo.jpg becomes photo_s.jpg, and car.png?v=2
    // becomes car_s.png?v=2. gif, upper-case JPG, no extension, a host that only contains the
    // label, other hosts and untapped navigations are followed. mailto and tel are refused and
    // handed to the system; smb is refused and handed nowhere.
    void linkDecision_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("tapped");
        QTest::addColumn<bool>("follows");
        QTest::addColumn<QString>("larger"); // the picture fetched instead, for refused picture links
        QTest::addColumn<QString>("opened"); // handed to the system instead
        QTest::newRow("jpg on an image host")
            << "http://img.korvel.com/up/2024/photo.jpg" << true << false << "http://img.korvel.com/up/2024/photo_s.jpg"
            << "";
        QTest::newRow("png on an image host")
            << "http://pic1.korvel.cn/a/car.png?v=2" << true << false << "http://pic1.korvel.cn/a/car_s.png?v=2"
            << "";
        QTest::newRow("the label alone") << "http://korvel/p.jpg" << true << false << "http://korvel/p_s.jpg"
                                         << "";
        QTest::newRow("gif on an image host") << "http://img.korvel.com/anim.gif" << true << true << ""
                                              << "";
        QTest::newRow("upper-case JPG") << "http://img.korvel.com/photo.JPG" << true << true << ""
                                        << "";
        QTest::newRow("no extension") << "http://img.korvel.com/photo" << true << true << ""
                                      << "";
        QTest::newRow("label only inside a longer one") << "http://img.korvelx.com/photo.jpg" << true << true << ""
                                                        << "";
        QTest::newRow("other host") << "http://www.example.com/photo.jpg" << true << true << ""
                                    << "";
        QTest::newRow("https page") << "https://www.example.com/a.html" << true << true << ""
                                    << "";
        QTest::newRow("not a tap") << "http://img.korvel.com/photo.jpg" << false << true << ""
                                   << "";
        QTest::newRow("mail") << "mailto:sales@example.com" << true << false << ""
                              << "mailto:sales@example.com";
        QTest::newRow("file share") << "smb://server/share/car.jpg" << true << false << ""
                                    << "";
        QTest::newRow("call") << "tel:4008001234" << true << false << ""
                              << "tel:4008001234";
    }

    // The reader is never shown, since the decision is synchronous. The overlay must exist exactly
    // when a larger picture is expected, sit on the reader's top-level window, cover its whole
    // rect, and have a pending request for the _s address.
    void linkDecision()
    {
        QFETCH(QString, link);
        QFETCH(bool, tapped);
        QFETCH(bool, follows);
        QFETCH(QString, larger);
        QFETCH(QString, opened);
        RWebViewController reader(oneArticle(), 0, 0);
        const auto type = tapped ? WebView::NavigationType::LinkClicked : WebView::NavigationType::Other;
        QCOMPARE(reader.shouldStartLoadWithRequest(QUrl(link), type), follows);
        // Only tapped rows are checked: the not-a-tap row uses a link that would count as a
        // picture link, yet it is followed because it was not clicked.
        if (tapped)
            QCOMPARE(RWebViewController::isPlatformImageLink(QUrl(link)), !larger.isEmpty());
        QCOMPARE(bool(reader.articleView()), !larger.isEmpty());
        if (!larger.isEmpty()) {
            QCOMPARE(reader.articleView()->parentWidget(), reader.window());
            QCOMPARE(reader.articleView()->geometry(), reader.window()->rect());
            QVERIFY(reader.imageRequest());
            QCOMPARE(reader.imageRequest()->url().toString(), larger);
        }
        // UrlOpener records what was handed to the system; the list must hold exactly the mailto
        // or tel link, and must be empty for every other row, smb included.
        QCOMPARE(UrlOpener::opened(), opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
    }

    // Closing the overlay before its picture is in stops the download.
    void closingTheOverlayStopsItsDownload()
    {
        // Setting the image host label to localhost makes links to the stub server count as
        // picture links.
        Defaults::setValue(QStringLiteral("IMAGE_HOST_LABEL"), QStringLiteral("localhost"));
        f->stub.route(QStringLiteral("/pics/slow_s.png"), ContentFixture::json(readerPng(10, 10), 60000));
        RWebViewController reader(oneArticle(), 0, 0);
        reader.resize(320, 460);
        reader.show();
        const QUrl link(QStringLiteral("http://localhost:%1/pics/slow.png").arg(f->stub.port()));
        QVERIFY(!reader.shouldStartLoadWithRequest(link, WebView::NavigationType::LinkClicked));
        // A QPointer is used because cancelling may also delete the request; either outcome passes
        // the check after the tap.
        QPointer<HttpRequest> request = reader.imageRequest();
        QVERIFY(request);
        // The test waits until the stub has seen the download, so the tap cancels a request in
        // flight and not one that was never sent.
        QTRY_COMPARE_WITH_TIMEOUT(f->stub.countFor(QStringLiteral("/pics/slow_s.png")), 1, kWaitMs);
        Touch::tap(reader.articleView(), QPoint(20, 20));
        QVERIFY(!reader.imageRequest());
        QVERIFY(!request || request->isCancelled());
        // Here the request is already gone, but the overlay itself goes away asynchronously, so
        // this check has to wait.
        QTRY_VERIFY_WITH_TIMEOUT(!reader.articleView(), kWaitMs);
    }

    // The label is a setting; the larger picture is fetched from the same
    // directory and fitted to the screen in the middle.
    void pictureOverlay()
    {
        Defaults::setValue(QStringLiteral("IMAGE_HOST_LABEL"), QStringLiteral("localhost"));
        f->stub.route(QStringLiteral("/pics/car_s.png"), ContentFixture::json(readerPng(100, 50)));
        RWebViewController reader(oneArticle(), 0, 0);
        reader.resize(320, 460);
        reader.show();
        const QUrl link(QStringLiteral("http://localhost:%1/pics/car.png").arg(f->stub.port()));
        QVERIFY(!reader.shouldStartLoadWithRequest(link, WebView::NavigationType::LinkClicked));
        QPointer<ArticleImageVew> overlay = reader.articleView();
        QVERIFY(overlay);
        // The spinner runs until the picture arrives, then stops and hides, as the checks after
        // the wait expect.
        QVERIFY(overlay->waitAIView()->isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(overlay->imageView()->isVisible(), kWaitMs);
        QCOMPARE(f->stub.countFor(QStringLiteral("/pics/car_s.png")), 1);
        QVERIFY(!overlay->waitAIView()->isAnimating());
        QVERIFY(!overlay->waitAIView()->isVisible());
        // 100 x 50 fitted to 320 x 460: 320 x 160, 150 from the top.
        QCOMPARE(overlay->imageView()->geometry(), QRect(0, 150, 320, 160));
        // A tap anywhere on the overlay closes it; QTRY waits for the deletion, after which the
        // reader no longer reports a view.
        Touch::tap(overlay, QPoint(20, 20));
        QTRY_VERIFY_WITH_TIMEOUT(!overlay, kWaitMs);
        QVERIFY(!reader.articleView());
    }

    // In the phone window the viewer is black over all of it (the title bar
    // and the status strip too), the picture fitted to it: wide and tall
    // pictures, small and large. The wheel zooms within 1x and 4x; a drag
    // moves the picture and keeps the viewer; a tap closes it.
    void viewerTakesTheWindow_data()
    {
        // Fitting scales by the smaller of 320/w and 480/h, enlarging small pictures too, and
        // centres the result in the 320 by 480 window. For example, 30 x 60 scales by min(10.67,
        // 8) = 8 to 240 x 480, with its left edge at (320 - 240) / 2 = 40. 1600 x 900 scales by
        // 0.2 to 320 x 180, with its top at (480 - 180) / 2 = 150. 640 x 960 fills the window
        // exactly.
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("small, wide") << QSize(100, 50) << QRect(0, 160, 320, 160);
        QTest::newRow("small, tall") << QSize(30, 60) << QRect(40, 0, 240, 480);
        QTest::newRow("large, wide") << QSize(1600, 900) << QRect(0, 150, 320, 180);
        QTest::newRow("screen-shaped") << QSize(640, 960) << QRect(0, 0, 320, 480);
    }
    void viewerTakesTheWindow()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, fitted);
        Defaults::setValue(QStringLiteral("IMAGE_HOST_LABEL"), QStringLiteral("localhost"));
        f->stub.route(QStringLiteral("/pics/v_s.png"),
                      ContentFixture::json(readerPng(picture.width(), picture.height())));
        // The reader sits 20 points down inside a 320 by 480 window, which leaves a strip above it
        // that only a viewer parented to the window can cover.
        QWidget window;
        window.resize(320, 480);
        auto *reader = new RWebViewController(oneArticle(), 0, 0, &window);
        reader->setGeometry(0, 20, 320, 460);
        window.show();
        QVERIFY(!reader->shouldStartLoadWithRequest(
            QUrl(QStringLiteral("http://localhost:%1/pics/v.png").arg(f->stub.port())),
            WebView::NavigationType::LinkClicked));
        QPointer<ArticleImageVew> viewer = reader->articleView();
        QVERIFY(viewer);
        QCOMPARE(viewer->parentWidget(), &window);
        QCOMPARE(viewer->geometry(), QRect(0, 0, 320, 480));
        QVERIFY(viewer->isVisible());
        // childAt in that top strip must find the viewer, which proves it lies over the area
        // outside the reader.
        QCOMPARE(window.childAt(160, 10), static_cast<QWidget *>(viewer.data()));
        QTRY_VERIFY_WITH_TIMEOUT(viewer->imageView()->isVisible(), kWaitMs);
        QCOMPARE(viewer->imageView()->geometry(), fitted);
        // Black where the picture is not.
        const QImage shot = viewer->grab().toImage();
        // The corner pixel is checked only when the fitted picture leaves it uncovered; the
        // screen-shaped row fills the whole window.
        if (!fitted.contains(QPoint(0, 0)))
            QCOMPARE(QColor(shot.pixel(0, 0)), QColor(Qt::black));

        // Sends a wheel event at the window centre with 120 units per notch, one ordinary wheel
        // step; positive notches zoom in, as the first check shows.
        const auto wheel = [&](int notches) {
            QWheelEvent event(QPointF(160, 240), viewer->mapToGlobal(QPointF(160, 240)), QPoint(),
                              QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewer, &event);
        };
        wheel(1);
        QVERIFY(viewer->zoom() > 1);
        QVERIFY(viewer->imageView()->width() > fitted.width());
        // Forty notches overshoot the range, so zoom must clamp at kMaxZoom, where the picture is
        // exactly four times its fitted size.
        wheel(40);
        QCOMPARE(viewer->zoom(), ArticleImageVew::kMaxZoom);
        QCOMPARE(viewer->imageView()->size(), fitted.size() * 4);
        // Zoomed in at the middle, the picture still covers the middle.
        QVERIFY(viewer->imageView()->geometry().contains(QPoint(160, 240)));
        // Eighty notches back overshoot the other way; zoom clamps at 1.0 and the exact fitted
        // geometry returns.
        wheel(-80);
        QCOMPARE(viewer->zoom(), 1.0);
        QCOMPARE(viewer->imageView()->geometry(), fitted);

        // A drag must not count as a tap: the viewer survives it, and only the tap that follows
        // closes it.
        Touch::drag(viewer, 40, 200);
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        Touch::tap(viewer, QPoint(300, 20));
        QTRY_VERIFY_WITH_TIMEOUT(!viewer, kWaitMs);
        QVERIFY(!reader->articleView());
    }

    // A screen that goes takes its viewer with it.
    void viewerGoesWithTheReader()
    {
        Defaults::setValue(QStringLiteral("IMAGE_HOST_LABEL"), QStringLiteral("localhost"));
        // The route's long second argument keeps the picture from arriving, so the viewer is still
        // open when its reader is deleted.
        f->stub.route(QStringLiteral("/pics/g_s.png"), ContentFixture::json(readerPng(10, 10), 60000));
        QWidget window;
        window.resize(320, 480);
        auto *reader = new RWebViewController(oneArticle(), 0, 0, &window);
        window.show();
        QVERIFY(!reader->shouldStartLoadWithRequest(
            QUrl(QStringLiteral("http://localhost:%1/pics/g.png").arg(f->stub.port())),
            WebView::NavigationType::LinkClicked));
        QPointer<ArticleImageVew> viewer = reader->articleView();
        QVERIFY(viewer);
        // The viewer is a child of the window, as the previous test checks, yet deleting only the
        // reader must destroy it, which turns the QPointer null.
        delete reader;
        QVERIFY(!viewer);
    }

    void pictureOverlayTroubles_data()
    {
        // The 404 rows expect the overlay to close. The 200 row with a text body keeps an empty
        // overlay. The failure notice is expected only in the row where the fixture reports the
        // network down.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<bool>("stays");
        QTest::newRow("missing picture") << 404 << QByteArray("gone") << true << false;
        QTest::newRow("missing picture, no network") << 404 << QByteArray("gone") << false << false;
        QTest::newRow("no picture in the answer") << 200 << QByteArray("text") << true << true;
    }

    void pictureOverlayTroubles()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, networkUp);
        QFETCH(bool, stays);
        Defaults::setValue(QStringLiteral("IMAGE_HOST_LABEL"), QStringLiteral("localhost"));
        // The third argument sets the reply status the stub answers with.
        f->stub.route(QStringLiteral("/pics/x_s.jpg"), ContentFixture::json(body, 0, status));
        RWebViewController reader(oneArticle(), 0, 0);
        reader.resize(320, 460);
        reader.show();
        // The network state is set before the link is tapped, so it is already in place when the
        // download ends.
        f->home->setNetworkUp(networkUp);
        QVERIFY(!reader.shouldStartLoadWithRequest(
            QUrl(QStringLiteral("http://localhost:%1/pics/x.jpg").arg(f->stub.port())),
            WebView::NavigationType::LinkClicked));
        QPointer<ArticleImageVew> overlay = reader.articleView();
        // Waits until either the request finishes or the overlay closes. The short extra wait then
        // lets a close that follows the finished request take effect before stays is compared.
        QTRY_VERIFY_WITH_TIMEOUT(reader.imageRequest()->isFinished() || !overlay, kWaitMs);
        QTest::qWait(50);
        QCOMPARE(bool(overlay), stays);
        QCOMPARE(f->noticeShows(QStringLiteral("网络数据请求失败！")), !networkUp);
        if (stays) {
            // An empty overlay that a tap closes.
            QVERIFY(!overlay->imageView()->isVisible());
            QVERIFY(!overlay->waitAIView()->isAnimating());
            // tap() is called directly here, where the other tests go through Touch::tap.
            overlay->tap();
            QTRY_VERIFY_WITH_TIMEOUT(!overlay, kWaitMs);
        }
    }

    void leftButtonPerStyle_data()
    {
        // Styles 0 to 2 push the reader over a root screen and expect a back button and a title.
        // After back, the container's pan type must equal the panType value cast to PanType. Style
        // 3 makes the reader the navigation's first screen, with a menu button and no title.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("panType"); // after the left button; -1: it opens the menu
        QTest::newRow("article list") << 0 << "文章信息" << 0;
        QTest::newRow("current offers") << 1 << "最新优惠" << 1;
        QTest::newRow("past offers") << 2 << "往期优惠" << 1;
        QTest::newRow("menu entry") << 3 << "" << -1;
    }

    void leftButtonPerStyle()
    {
        QFETCH(int, style);
        QFETCH(QString, title);
        QFETCH(int, panType);
        auto *root = new BaseViewController;
        // For style 3 the navigation starts empty and the reader is pushed before the container
        // exists, so it is the bottom screen; the unused root is deleted because nothing else
        // holds it.
        auto *navigation = new NavigationController(style == 3 ? nullptr : root);
        auto *reader = new RWebViewController(oneArticle(), 0, style);
        if (style == 3) {
            delete root;
            navigation->pushViewController(reader, false);
        }
        RSwipeViewController container(navigation);
        ViewController menu;
        container.setLeftViewController(&menu);
        container.resize(320, 460);
        container.show();
        // The other styles push the reader after showing, on top of the root, so back has a screen
        // to return to.
        if (style != 3)
            navigation->pushViewController(reader, false);
        QCOMPARE(reader->titleText(), title);
        QCOMPARE(container.panType(), PanType::LeftOnly); // the reader lets only the menu be dragged open
        QCOMPARE(reader->backBtn()->isVisibleTo(reader), style != 3);
        QCOMPARE(reader->menuBtn()->isVisibleTo(reader), style == 3);
        // The pan type is reset to None first, so any value seen after the back click was set by
        // that click.
        container.setPanType(PanType::None);
        if (style == 3) {
            reader->menuBtn()->click();
            QTRY_VERIFY_WITH_TIMEOUT(container.showLeft(), kWaitMs);
            // The menu button opens the left side without popping anything; the reader is still
            // the only screen.
            QCOMPARE(navigation->count(), 1);
        } else {
            QPointer<RWebViewController> guard = reader;
            reader->backBtn()->click();
            QCOMPARE(container.panType(), PanType(panType));
            QTRY_COMPARE_WITH_TIMEOUT(navigation->count(), 1, kWaitMs);
            // Popping must also delete the reader, which the QPointer guard observes.
            QTRY_VERIFY_WITH_TIMEOUT(!guard, kWaitMs);
        }
        // The menu is detached first: it is declared after container, so it is destroyed first,
        // and container would otherwise still point at it.
        container.setLeftViewController(nullptr);
    }

    void groupOfOneAndItsAddress()
    {
        // With style 3 and one article, the reader starts at index 0, and its address combines the
        // map's vantaId and articleId on the stub's port.
        RWebViewController reader(oneArticle(QStringLiteral("1001")), 0, 3);
        QCOMPARE(reader.currentIndex(), 0);
        QCOMPARE(reader.currentUrl().toString(QUrl::FullyEncoded),
                 QStringLiteral("http://127.0.0.1:%1/api.php?m=article&a=view2&vanta_id=1024&article_id=1001")
                     .arg(f->stub.port()));
    }

    // The page through the real engine: the spinner runs while it loads, a
    // tap on its picture opens the overlay and the page stays where it is.
    void realPage()
    {
        // The test fails, rather than skips, when the module file is absent, so a build without it
        // cannot pass unnoticed.
        QVERIFY2(QFile::exists(WebView::modulePath()), "the web view module was not built");
        Defaults::setValue(QStringLiteral("IMAGE_HOST_LABEL"), QStringLiteral("localhost"));
        const QString picture = QStringLiteral("http://localhost:%1/pics/p.png").arg(f->stub.port());
        StubServer::Reply page;
        page.body = QStringLiteral("<html><body style='margin:0'><a id='pic' href='%1' style='display:block;"
                                   "width:300px;height:200px;background:#369'>picture</a>"
                                   "<a id='other' href='/elsewhere.html'>more</a></body></html>")
                        .arg(picture)
                        .toUtf8();
        // The 300 ms delay keeps the page loading long enough for the spinner to be seen running.
        page.delayMs = 300;
        page.header("Content-Type", "text/html; charset=utf-8").header("Cache-Control", "no-store");
        // The route matches the path plus the a=view2 query that the reader's article address
        // uses.
        f->stub.route(QStringLiteral("/api.php"), QStringLiteral("a=view2"), page);
        f->stub.route(QStringLiteral("/pics/p_s.png"), ContentFixture::json(readerPng(60, 40)));

        RWebViewController reader(oneArticle(), 0, 0);
        reader.resize(320, 460);
        reader.show();
        QVERIFY(reader.rWebView());
        QTRY_VERIFY_WITH_TIMEOUT(reader.waitAIView() && reader.waitAIView()->isAnimating(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!reader.waitAIView()->isAnimating(), kWaitMs);
        QCOMPARE(f->stub.countFor(QStringLiteral("/api.php")), 1);

        // A refused tap is no failed load: even with the network check
        // saying "down", no failure notice, and the spinner ends. (The
        // picture's own download still runs the check, so its alert may show.)
        f->home->setNetworkUp(false);
        // Clicking through JavaScript makes the engine raise a clicked-link navigation itself, so
        // the decision is exercised the way a real tap would exercise it.
        reader.rWebView()->runJavaScript(QStringLiteral("document.getElementById('pic').click()"));
        QTRY_VERIFY_WITH_TIMEOUT(reader.articleView(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(reader.articleView()->imageView()->isVisible(), kWaitMs);
        // 60 x 40 fitted to 320 x 460: 320 x 213.3 from 123.3 to 336.7, edges
        // on whole points.
        QCOMPARE(reader.articleView()->imageView()->geometry(), QRect(0, 123, 320, 214));
        // The page did not navigate: the refused link leaves the view on the article address.
        QCOMPARE(reader.rWebView()->url(), reader.currentUrl());
        QTRY_VERIFY_WITH_TIMEOUT(!reader.waitAIView()->isAnimating(), kWaitMs);
        QVERIFY(!f->noticeShows(QStringLiteral("网络数据请求失败！")));
    }

    void pageFailureWithoutNetwork()
    {
        // With the stub server stopped, the article load fails. Both the failure notice and the
        // retry alert must appear, and the spinner must not be left running.
        f->stub.stop();
        f->home->setNetworkUp(false);
        RWebViewController reader(oneArticle(), 0, 0);
        reader.resize(320, 460);
        reader.show();
        QVERIFY(reader.rWebView());
        QTRY_VERIFY_WITH_TIMEOUT(f->noticeShows(QStringLiteral("网络数据请求失败！")), kWaitMs);
        QVERIFY(ContentFixture::alertShows(QStringLiteral("你的网络好像有问题，请重试！")));
        // The spinner may never have been created, hence the null check.
        QTRY_VERIFY_WITH_TIMEOUT(!reader.waitAIView() || !reader.waitAIView()->isAnimating(), kWaitMs);
    }

    // Runs this executable again for one probe class alone, so that no
    // earlier test has opened a reader in the process that looks.
    void childProbe_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("function");
        QTest::newRow("no engine before the first reader") << "ReaderLoadingProbe"
                                                           << "engineArrivesWithTheFirstReader";
        QTest::newRow("a notice when the engine is missing") << "ReaderWithoutEngineProbe"
                                                             << "noticeInsteadOfABlankPage";
    }

    void childProbe()
    {
        QFETCH(QString, probe);
        QFETCH(QString, function);
        // Merged channels put the child's error output into the text shown when a check fails.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The probes skip themselves unless this variable is set, so they run only inside such a
        // child.
        env.insert(QStringLiteral("LUMENAR_READER_PROBE"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-class"), probe});
        // The test fails if the child has not finished within 120 s.
        QVERIFY(child.waitForFinished(120000));
        const QByteArray out = child.readAll();
        QVERIFY2(child.exitCode() == 0, out.constData());
        // A skipped probe also exits with 0, so only the PASS line for the expected function
        // proves that it ran and passed.
        QVERIFY2(out.contains(QStringLiteral("PASS   : %1::%2()").arg(probe, function).toUtf8()), out.constData());
    }
};

// Only as a child of TestReader::childProbe: in a process
// where other tests already opened readers it cannot tell anything.
class ReaderLoadingProbe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // An ordinary run of the whole executable lists this class too; without the variable it
        // skips instead of testing a process that may already hold the engine.
        if (qEnvironmentVariableIsEmpty("LUMENAR_READER_PROBE"))
            QSKIP("runs as a child process of TestReader");
    }

    void engineArrivesWithTheFirstReader()
    {
        // With only a fixture and no reader yet, the engine must be neither loaded nor mapped.
        ContentFixture f;
        // The client up to a list of articles: no engine yet.
        QVERIFY(!engineMapped());
        QVERIFY(!WebView::isEngineLoaded());
        {
            // Showing a plain screen, then destroying it at the end of this block, still must not
            // pull the engine in.
            BaseViewController screen;
            screen.show();
            QVERIFY(!engineMapped());
        }
        // Constructing the reader, without showing it, is what loads and maps the engine.
        RWebViewController reader(oneArticle(), 0, 0);
        QVERIFY(WebView::isEngineLoaded());
        QVERIFY(engineMapped());
    }
};

// Only as a child of TestReader::childProbe: the web view module cannot be
// loaded once a reader has loaded it.
class ReaderWithoutEngineProbe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("LUMENAR_READER_PROBE"))
            QSKIP("runs as a child process of TestReader");
    }

    void noticeInsteadOfABlankPage()
    {
        ContentFixture f;
        // The module path is redirected before any reader exists, so the first load attempt finds
        // no file.
        WebView::setModulePath(QStringLiteral("/nonexistent/") + QLatin1String(WebView::kModuleFileName));
        RWebViewController reader(oneArticle(), 0, 0);
        QVERIFY(!reader.rWebView());
        QVERIFY(!WebView::isEngineLoaded());
        // Instead of a blank page, the reader posts kNoPageNotice, has no web view and leaves the
        // engine unloaded.
        QVERIFY(f.noticeShows(RWebViewController::kNoPageNotice));
    }
};

// Registers all three classes with the test runner; childProbe selects a single one by name with
// -class.
LUMENAR_TEST(TestReader)
LUMENAR_TEST(ReaderLoadingProbe)
LUMENAR_TEST(ReaderWithoutEngineProbe)
#include "tst_reader.moc"
