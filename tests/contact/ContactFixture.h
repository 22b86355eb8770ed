/*
 * Builds, for each contact test, a stub HTTP server, a fresh test home, an app delegate with a
 * user model and a notice strip, and a 320×480 window that hosts alerts and the screen under test.
 * The constructor points the content origin at the stub's port before any screen exists. route()
 * then gives the stub a JSON reply per query, and requestsFor() and lastTargetFor() read back what
 * was asked. show() wraps a screen in a navigation stack inside a swipe container with two empty
 * side panes. The destructor deletes that container and detaches the notice strip and the alert
 * host.
 */
#pragma once

#include "support/AlertProbe.h"
#include "support/EnvelopeText.h"
#include "support/JsonReply.h"
#include "support/NoticeProbe.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "platform/AlertView.h"
#include "platform/Defaults.h"
#include "util/MessageView.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>

// A fresh home whose content API is a stub, a delegate with a session and a
// notice view (so notices can be read back), and a container to put a
// contact screen in as the menu does, with plain side panes.
class ContactFixture
{
public:
    // Ten seconds; the tests use it as the timeout of their QTRY_ waits and request waits.
    static constexpr int kWaitMs = 10000;
    // Path given to the stub for each route added by route(); only the query, such as
    // a=get_shop_list, tells the answers apart.
    static constexpr const char *kApi = "/api.php";

    ContactFixture()
        : home(std::make_unique<TestHome>()),
          window(std::make_unique<QWidget>())
    {
        // The port is known only once the stub member has been built, which happens before this
        // body runs.
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        Defaults::setValue(QStringLiteral("VANTA_NAME"), QStringLiteral("鹿鸣汽车集团"));
        // user() reads this model back through the delegate, so it must exist before a test calls
        // user().
        delegate.setUserModel(std::make_unique<UserModel>());
        window->resize(320, 480);
        // A child of window, 30 high at y 385 of the 480-high window, so Qt deletes it along with
        // window.
        notice = new MessageView(QRect(0, 385, 320, 30), window.get());
        delegate.setMessageView(notice);
        notices.watch(notice);
        AlertView::setHostWindow(window.get());
    }

    ~ContactFixture()
    {
        delete swipe;
        // window and its child strip are destroyed after this body, so the delegate is detached
        // first and holds no pointer to a deleted view.
        delegate.setMessageView(nullptr);
        AlertProbe::closeAll();
        AlertView::setHostWindow(nullptr);
    }

    UserModel *user() const { return delegate.userModel(); }

    // The screen inside a stack inside the container, on screen.
    template <typename Screen>
    Screen *show(Screen *screen, PanType panType = PanType::LeftOnly)
    {
        // The container is a child of window; nav and swipe keep only the latest container, so
        // show() is meant to be called once per fixture.
        nav = new NavigationController(screen);
        swipe = new RSwipeViewController(nav, window.get());
        swipe->setLeftViewController(&leftPane);
        swipe->setRightViewController(&rightPane);
        swipe->setPanType(panType);
        // Starts 20 below the window's top and takes the remaining 460.
        swipe->setGeometry(0, 20, 320, 460);
        window->show();
        return screen;
    }

    static QByteArray canned(const QString &name)
    {
        QFile file(QStringLiteral(LUMENAR_TEST_DATA_DIR "/contact/") + name);
        // A missing or unreadable file gives an empty array instead of failing the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Only an object document gives content: a top-level array, or text that does not parse, gives
    // an empty object.
    static QJsonValue cannedJson(const QString &name) { return QJsonDocument::fromJson(canned(name)).object(); }

    static QByteArray envelope(int status, const QJsonValue &value = QStringLiteral(""))
    {
        // The message is always empty; for example, envelope(1) is a status-1 answer whose value
        // is the empty string.
        return EnvelopeText::make(status, QString(), value);
    }

    void route(const QString &query, const QByteArray &body, int delayMs = 0)
    {
        stub.route(QString::fromLatin1(kApi), query, JsonReply::make(body, delayMs));
    }

    // Requests whose target contains the text.
    int requestsFor(const QString &part) const
    {
        // Matches by substring, so a part counts every target that contains it anywhere in its
        // query.
        int n = 0;
        for (const StubServer::Request &r : stub.requests())
            n += QString::fromUtf8(r.target).contains(part) ? 1 : 0;
        return n;
    }

    QString lastTargetFor(const QString &part) const
    {
        // Scans from the newest request backwards, so the most recent match wins; an empty string
        // comes back when none matches.
        for (qsizetype i = stub.requests().size() - 1; i >= 0; --i) {
            const QString target = QString::fromUtf8(stub.requests().at(i).target);
            if (target.contains(part))
                return target;
        }
        return {};
    }

    bool noticeShows(const QString &text) const { return notices.shown(text); }

    std::unique_ptr<TestHome> home;
    StubServer stub;
    LumenarAppDelegate delegate;
    std::unique_ptr<QWidget> window;
    MessageView *notice = nullptr;
    NoticeProbe notices;
    ViewController leftPane;
    ViewController rightPane;
    QPointer<NavigationController> nav;
    QPointer<RSwipeViewController> swipe;
};
