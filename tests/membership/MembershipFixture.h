/*
 * Sets up the common ground for membership screen tests: a fresh home, a stub server standing in
 * for the content API, a delegate holding a user model and a model manager, and a notice view
 * inside a 320×480 window. The constructor points the content origin at the stub's port and seeds
 * the enterprise id, name and phones, so code under test reads them from Defaults and the store. A
 * test routes canned answers with answerStatus or answerApplication, calls logIn, hands a screen
 * to show, and then reads what the stub received through requestsFor and lastQueryFor.
 */
#pragma once

#include "support/AlertProbe.h"
#include "support/JsonReply.h"
#include "support/NoticeProbe.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "app/ModelManager.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Defaults.h"
#include "platform/UrlOpener.h"
#include "util/MessageView.h"

#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>
#include <memory>

// A fresh home whose content API is a stub, a session, a shared store with
// the enterprise profile, a notice view that can be read back, and a phone
// window holding a container whose centre is a navigation stack.
class MembershipFixture
{
public:
    // Upper bound in milliseconds for the QTRY waits that use it, 10 s.
    static constexpr int kWaitMs = 10000;
    static constexpr const char *kApi = "/api.php";
    static constexpr const char *kVantaName = "鹿鸣汽车集团";
    static constexpr const char *kVipName = "会员中心";

    MembershipFixture()
        : home(std::make_unique<TestHome>()),
          window(std::make_unique<QWidget>())
    {
        // Using the stub's own port sends every content request from the client to the stub rather
        // than to a real origin.
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        Defaults::setValue(QStringLiteral("VANTA_NAME"), QString::fromUtf8(kVantaName));
        delegate.setUserModel(std::make_unique<UserModel>());
        delegate.setModelManager(std::make_unique<ModelManager>());
        user()->setVip_Name(QString::fromUtf8(kVipName));
        // Both customer-service numbers sit in one comma-separated string, as the enterprise
        // profile carries them.
        store()->setCompanyDic(QJsonObject{{QStringLiteral("name"), QString::fromUtf8(kVantaName)},
                                           {QStringLiteral("phone"), QStringLiteral("400-820-1024,0571-88181024")}});
        window->resize(320, 480);
        // The notice strip is a child of the window, 30 px high at y 385, so it sits inside the
        // 480 px window.
        notice = new MessageView(QRect(0, 385, 320, 30), window.get());
        delegate.setMessageView(notice);
        notices.watch(notice);
        AlertView::setHostWindow(window.get());
        // URL opening is put in record-only mode and its record emptied, so each fixture starts
        // with no opened URLs.
        UrlOpener::setRecordOnly(true);
        UrlOpener::clearOpened();
    }

    ~MembershipFixture()
    {
        // Deleted before anything else; being a QPointer, it is null if Qt already deleted the
        // container, and deleting null does nothing.
        delete container;
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->close();
        // Cleared here because the notice dies with the window, which is destroyed before the
        // delegate.
        delegate.setMessageView(nullptr);
        AlertProbe::closeAll();
        AlertView::setHostWindow(nullptr);
        UrlOpener::clearOpened();
    }

    UserModel *user() const { return delegate.userModel(); }
    ModelManager *store() const { return delegate.modelManager(); }

    // Only sets session fields on the model; nothing goes to the network. For "10001" the token
    // becomes "token-10001".
    void logIn(const QString &userId = QStringLiteral("10001"))
    {
        user()->setUserId(userId);
        user()->setKvuser(QStringLiteral("token-") + userId);
        user()->setHadRegist(true);
    }

    // Puts the screen as the root of a stack, centre of a container shown in
    // the window, as the menu does.
    NavigationController *show(ViewController *screen)
    {
        // Each call builds a new stack and container over the same window.
        nav = new NavigationController(screen);
        container = new RSwipeViewController(nav, window.get());
        container->setGeometry(0, 20, 320, 460);
        window->show();
        window->activateWindow();
        // An inactive window only warns; the screen is still loaded.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the test window did not become active");
        nav->loadViewIfNeeded();
        screen->loadViewIfNeeded();
        return nav;
    }

    static QByteArray canned(const QString &name)
    {
        // A missing file stops the whole run through qFatal rather than failing one test.
        QFile f(QStringLiteral(LUMENAR_TEST_DATA_DIR "/membership/") + name);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("missing canned answer %s", qPrintable(name));
        return f.readAll();
    }

    static StubServer::Reply json(const QByteArray &body, int delayMs = 0, int status = 200)
    {
        return JsonReply::make(body, delayMs, status);
    }

    void answerStatus(const QByteArray &body, int httpStatus = 200)
    {
        // The first match is the query text of /api.php requests; answerApplication does the same
        // for a=apply_member.
        stub.route(QString::fromLatin1(kApi), QStringLiteral("a=get_member_info"), json(body, 0, httpStatus));
    }
    void answerApplication(const QByteArray &body, int httpStatus = 200)
    {
        stub.route(QString::fromLatin1(kApi), QStringLiteral("a=apply_member"), json(body, 0, httpStatus));
    }

    // Counts by substring, so a part such as "a=" matches every API request.
    int requestsFor(const QString &part) const
    {
        int n = 0;
        for (const StubServer::Request &r : stub.requests())
            n += QString::fromUtf8(r.target).contains(part) ? 1 : 0;
        return n;
    }

    // The decoded query of the last request containing the text.
    QUrlQuery lastQueryFor(const QString &part) const
    {
        // Walks from the newest request backwards, so the first match is the latest; with no match
        // the query is empty.
        for (qsizetype i = stub.requests().size() - 1; i >= 0; --i) {
            const QString target = QString::fromUtf8(stub.requests().at(i).target);
            if (target.contains(part))
                return QUrlQuery(QUrl(target).query(QUrl::FullyEncoded));
        }
        return {};
    }

    // Declaration order sets construction: home and stub exist before the constructor body reads
    // stub.port(), and the window is destroyed before the delegate.
    std::unique_ptr<TestHome> home;
    StubServer stub;
    LumenarAppDelegate delegate;
    std::unique_ptr<QWidget> window;
    MessageView *notice = nullptr;
    NoticeProbe notices;
    NavigationController *nav = nullptr;
    QPointer<RSwipeViewController> container;
};
