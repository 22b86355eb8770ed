/*
 * Sets up each account-screen test: a stub server standing in for the account, content and
 * certification services, a delegate holding a user model and a store, a notice view, and a 320 ×
 * 480 window. show() builds a navigation stack inside a swipe container on top of that, and
 * answer(), lastPieces() and count() set the stub's replies and inspect the requests it recorded.
 * The fixture is constructed fresh for each test, and its destructor takes down the screens and
 * alerts before its members are destroyed.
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
#include "app/ModelManager.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "app/ViewController.h"
#include "platform/AlertView.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/WebView.h"
#include "util/MessageView.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>
#include <memory>

// A fresh home whose account, content and certification services are one
// stub, a delegate with a session, a shared store and a notice view, and a
// container with a stack for the screen under test.
class AccountsFixture
{
public:
    // The longest time, in milliseconds, that a test waits on anything before failing.
    static constexpr int kWaitMs = 10000;
    // The request paths routed on the stub; answer(), lastPieces() and count() take one of these.
    static constexpr const char *kLogin = "/mobile/login.do";
    static constexpr const char *kRegister = "/mobile/registerAndLogin.do";
    static constexpr const char *kCode = "/mobile/mobilecapcha.do";
    static constexpr const char *kReset = "/mobile/getPwd.do";
    static constexpr const char *kApi = "/api.php";
    static constexpr const char *kCertification = "/dataModuleApiByDocIden.do";

    AccountsFixture()
        : home(std::make_unique<TestHome>()),
          window(std::make_unique<QWidget>())
    {
        // The stub is declared first, so it is already listening when its port goes into all three
        // service origins.
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(stub.port());
        for (const char *key : {"ACCOUNT_ORIGIN", "CONTENT_ORIGIN", "CERT_ORIGIN"})
            Defaults::setValue(QString::fromLatin1(key), origin);
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
#ifdef LUMENAR_WEBENGINE_MODULE
        WebView::setModulePath(QStringLiteral(LUMENAR_WEBENGINE_MODULE));
#endif
        // The delegate owns the user model and the store; user() and store() only borrow them.
        delegate.setUserModel(std::make_unique<UserModel>());
        delegate.setModelManager(std::make_unique<ModelManager>());
        user()->setLogin_Name(QStringLiteral("用户登录"));
        user()->setCategory_Name(QStringLiteral("企业认证"));
        window->resize(320, 480);
        // The notice strip sits at y = 385, 30 high, inside the 480-high window, and belongs to
        // the window.
        notice = new MessageView(QRect(0, 385, 320, 30), window.get());
        delegate.setMessageView(notice);
        notices.watch(notice);
        AlertView::setHostWindow(window.get());
        // Every "loginSuccess" post is counted in loginPosts; the member observer identifies this
        // registration.
        NotificationCenter::instance().addObserver(&observer, QStringLiteral("loginSuccess"),
                                                   [this](QObject *) { ++loginPosts; });
    }

    ~AccountsFixture()
    {
        // Members are destroyed in the reverse of their declaration order, so the window, declared
        // early, would delete its swipe child only after menuPane and the delegate are already
        // gone. Deleting the swipe here happens while both still exist; the QPointer is null if it
        // was never shown.
        delete swipe;
        // The delegate forgets the notice view before the window, its parent, deletes it.
        delegate.setMessageView(nullptr);
        AlertProbe::closeAll();
        AlertView::setHostWindow(nullptr);
    }

    UserModel *user() const
    {
        return delegate.userModel();
    }
    ModelManager *store() const
    {
        return delegate.modelManager();
    }

    void logIn()
    {
        user()->setUserId(QStringLiteral("7"));
        user()->setUserNick(QStringLiteral("老用户"));
        user()->setKvuser(QStringLiteral("token-7"));
        user()->setHadRegist(true);
        // The fields are saved, not just set, so code that reads the saved user also sees this
        // user as logged in.
        user()->saveData();
    }

    // The screen as the menu puts it on screen: the root of a stack in the container.
    template <typename Screen>
    Screen *show(Screen *screen)
    {
        nav = new NavigationController(screen);
        swipe = new RSwipeViewController(nav, window.get());
        swipe->setLeftViewController(&menuPane);
        // The stack is placed 20 points below the window's top, filling the remaining 460.
        swipe->setGeometry(0, 20, 320, 460);
        window->show();
        window->activateWindow();
        // A window that does not become active only logs a warning; the test carries on.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window not active");
        return screen;
    }

    // The top of the stack, once its slide has ended.
    template <typename Screen>
    Screen *top() const
    {
        // The result is null while a push or pop is still sliding, once the stack is gone, or when
        // the top screen is of another type.
        if (!nav || nav->isTransitioning())
            return nullptr;
        return qobject_cast<Screen *>(nav->topViewController());
    }

    void answer(const char *path, const QByteArray &body, int delayMs = 0)
    {
        // A second route for the same path replaces the answer, in the way the stub's route()
        // handles it; delayMs holds the reply back by that long.
        stub.route(QString::fromLatin1(path), JsonReply::make(body, delayMs));
    }

    static QByteArray envelope(int status, const QString &msg = QString(), const QJsonValue &value = QStringLiteral(""))
    {
        return EnvelopeText::make(status, msg, value);
    }

    // A canned answer from tests/data/accounts.
    static QByteArray canned(const QString &name)
    {
        QFile file(QStringLiteral(LUMENAR_TEST_DATA_DIR "/accounts/") + name);
        // A missing file aborts the whole run, since qFatal does not return.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing canned answer %s", qPrintable(name));
        return file.readAll();
    }

    static QJsonObject account(const QString &nick = QStringLiteral("新朋友"))
    {
        return QJsonObject{{QStringLiteral("userId"), QStringLiteral("501")},
                           {QStringLiteral("userIden"), QStringLiteral("LM501")},
                           {QStringLiteral("userNick"), nick},
                           {QStringLiteral("kvuser"), QStringLiteral("kv-501")}};
    }

    static QByteArray codeAnswer(int nextGetTiming, const QString &phone = QStringLiteral("13912345678"))
    {
        return envelope(1, QStringLiteral("验证码已发送"),
                        QJsonObject{{QStringLiteral("value"),
                                     QJsonObject{{QStringLiteral("leftTimes"), 9},
                                                 {QStringLiteral("nextGetTiming"), nextGetTiming},
                                                 {QStringLiteral("validMinutes"), 5},
                                                 {QStringLiteral("phone"), phone}}}});
    }

    // The decoded query pieces of the last request for the path, in order.
    QList<QPair<QString, QString>> lastPieces(const char *path) const
    {
        const QByteArray target = stub.lastFor(QString::fromLatin1(path)).target;
        // A target with no '?' is read whole as the query.
        const QByteArray query = target.mid(target.indexOf('?') + 1);
        QList<QPair<QString, QString>> out;
        for (const QByteArray &piece : query.split('&')) {
            const qsizetype eq = piece.indexOf('=');
            // Only %XX escapes are decoded; a '+' stays '+'. For example "a=1&b=%E4%B8%AD" gives
            // ("a", "1") and ("b", "中").
            out.append({QString::fromUtf8(QByteArray::fromPercentEncoding(piece.left(eq))),
                        QString::fromUtf8(QByteArray::fromPercentEncoding(piece.mid(eq + 1)))});
        }
        return out;
    }

    int count(const char *path) const
    {
        return stub.countFor(QString::fromLatin1(path));
    }

    static QString md5(const QString &text)
    {
        // The MD5 of the text's UTF-8 bytes, as 32 lower-case hex digits.
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    }

    // Declared first, so it is constructed before everything else and destroyed after everything
    // else.
    StubServer stub;
    std::unique_ptr<TestHome> home;
    std::unique_ptr<QWidget> window;
    LumenarAppDelegate delegate;
    MessageView *notice = nullptr;
    NoticeProbe notices;
    QObject observer;
    int loginPosts = 0;
    ViewController menuPane;
    // Both pointers turn null on their own when their object is deleted.
    QPointer<NavigationController> nav;
    QPointer<RSwipeViewController> swipe;
};
