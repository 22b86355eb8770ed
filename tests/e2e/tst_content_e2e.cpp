// The client against the demo platform: the menu's articles entry lists ten
// articles with thumbnails, pulling up loads the next ten, and choosing one
// opens the reader on its page.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "content/Company_Article_Cell.h"
#include "content/Company_Article_ViewController.h"
#include "content/Company_Aryicle_Model.h"
#include "content/RWebViewController.h"
#include "platform/Defaults.h"
#include "platform/WebView.h"
#include "widgets/ActivityIndicatorView.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtMath>
#include <QTest>
#include <memory>

namespace {

} // namespace

// Fixture for the article flow; Qt Test runs init before the test function and cleanup after it,
// so the test gets its own home, platform process and app.
class TestContentE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Created in init and released in cleanup; m_dir is declared first, so it outlives these
    // pointers and the database file inside it is still there while the platform runs.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;

    // Walks swipe controller, then its root navigation controller, then that controller's root;
    // yields null when any step is missing or of another type, so QTRY can poll it until the menu
    // tap has swapped in the article list.
    Company_Article_ViewController *centreList() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        auto *nav = c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
        return nav ? qobject_cast<Company_Article_ViewController *>(nav->rootViewController()) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        // The platform keeps its state in a database inside the fixture's temporary directory.
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("state.sqlite"))));
#ifdef LUMENAR_WEBENGINE_MODULE
        // Only builds that define LUMENAR_WEBENGINE_MODULE set the web view's module path.
        WebView::setModulePath(QStringLiteral(LUMENAR_WEBENGINE_MODULE));
#endif
        // Both settings are made before LumenarAppDelegate is constructed below.
        m_platform->pointClientHere();
        Defaults::setValue(QStringLiteral("IMAGE_HOST_LABEL"), QStringLiteral("localhost"));
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        // Polls until launch completes or kWaitMs runs out.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
    }

    void cleanup()
    {
        // Torn down in reverse order of creation: the app goes before the platform it talks to,
        // and the platform before the home.
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void articlesFromTheMenu()
    {
        // The menu's articles entry (the first one of the shipped menu).
        ReruLeft_ViewController *menu = m_app->leftController();
        QVERIFY(menu);
        // The swipe controller must exist and have stopped sliding before the menu row is tapped.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);
        QCOMPARE(menu->categoryTableView()->rowText(0, 0), QStringLiteral("最新资讯"));
        menu->categoryTableView()->tapRow(0, 0);
        // Centre content is replaced after the tap, so centreList() is polled rather than read
        // once.
        QTRY_VERIFY_WITH_TIMEOUT(centreList(), kWaitMs);
        Company_Article_ViewController *list = centreList();
        QCOMPARE(list->titleText(), QStringLiteral("最新资讯"));

        // Ten rows; their thumbnails arrive and widen the rows that have one.
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        // The lambda runs again on each poll; at least 6 of the 10 models must hold a loaded image
        // before cells are checked.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                int pictures = 0;
                for (int i = 0; i < list->count(); ++i)
                    pictures += list->modelAt(i)->image().isNull() ? 0 : 1;
                return pictures >= 6;
            }(),
            kWaitMs);
        // A fixed pause so the table can lay out again after the images arrived, before cell
        // geometry is read.
        QTest::qWait(300);
        int shown = 0;
        // Only visible rows have cells; each needs a non-empty title, and a row whose model has an
        // image must show it at the ceiling of imageWidth (97.3 gives 98).
        for (int row : list->tableView()->visibleRows()) {
            auto *cell = qobject_cast<Company_Article_Cell *>(list->tableView()->cellForRow(row));
            QVERIFY(cell);
            QCOMPARE(cell->titleLabel()->text().isEmpty(), false);
            if (!list->modelAt(row)->image().isNull()) {
                QVERIFY(cell->snapImageView()->isVisibleTo(cell));
                QCOMPARE(cell->snapImageView()->width(), qCeil(list->modelAt(row)->imageWidth()));
                ++shown;
            }
        }
        // At least two pictured rows must be on screen at the top of the list.
        QVERIFY(shown >= 2);

        // Pulling up past the end loads the next ten.
        ScrollTableView *table = list->tableView();
        // isLoading is read right after the gesture with no wait, so loading has to start as the
        // pull ends.
        Touch::pullUpFromEnd(table);
        QVERIFY(list->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 20, kWaitMs);
        // The pull controller has to finish returning and loading has to stop before the table is
        // touched again.
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning() && !list->isLoading(), kWaitMs);
        // Row 10 starts the second page; a different Id from row 0 shows the first page was not
        // appended again.
        QVERIFY(list->modelAt(10)->Id() != list->modelAt(0)->Id());

        // Choosing a row opens the reader with its page.
        table->setContentOffsetY(0);
        // With the offset back at 0, row 1's rect is on screen; its title is kept to compare with
        // the page the reader loads.
        const QString title = list->modelAt(1)->title();
        const QPoint at = table->rectForRow(1).center();
        Touch::send(table, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Touch::send(table, QEvent::MouseButtonRelease, at, Qt::NoButton);
        // The reader is expected on top of the navigation stack right after the release, with no
        // wait.
        auto *nav = qobject_cast<NavigationController *>(m_app->swipeViewController()->rootViewController());
        auto *reader = qobject_cast<RWebViewController *>(nav->topViewController());
        QVERIFY(reader);
        QCOMPARE(reader->titleText(), QStringLiteral("文章信息"));
        // The reader gets the whole loaded list, both pages of ten.
        QCOMPARE(reader->group().size(), 20);
        QVERIFY(reader->rWebView());
        QString pageTitle;
        // runJavaScript answers asynchronously, so the callback may fill pageTitle only on a later
        // poll; QTRY keeps re-running the script until the title matches.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                reader->rWebView()->runJavaScript(QStringLiteral("document.title"),
                                                  [&pageTitle](const QString &t) { pageTitle = t; });
                return pageTitle == title;
            }(),
            kWaitMs);
        // Loading is over once the reader's activity indicator exists and has stopped animating.
        QTRY_VERIFY_WITH_TIMEOUT(reader->waitAIView() && !reader->waitAIView()->isAnimating(), kWaitMs);

        // Its picture (300 x 225) opens over the whole window, fitted to it.
        reader->rWebView()->runJavaScript(QStringLiteral("document.getElementById('picture').click()"));
        // The click inside the page has to open the article view; it and its image view are polled
        // for.
        QTRY_VERIFY_WITH_TIMEOUT(reader->articleView(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(reader->articleView()->imageView()->isVisible(), kWaitMs);
        // Fitting 300 x 225 to the window scales it by 320/300, giving 320 x 240 with the aspect
        // kept.
        QCOMPARE(reader->articleView()->geometry(), reader->window()->rect());
        QCOMPARE(reader->articleView()->imageView()->size(), QSize(320, 240));
    }
};

LUMENAR_TEST(TestContentE2E)
#include "tst_content_e2e.moc"
