/*
 * Builds a launchable client around a local StubServer. It provides a fresh TestHome,
 * owner-writable copies of the packaged config and factor files, and a menu each test writes
 * itself. Its module screens are MarkerScreens whose object names record the code, name and
 * argument the dispatch passed. The constructor points all four service origins at the stub's
 * loopback port, registers canned JSON replies for three /api.php requests, then installs the
 * screen factories. The delegate stays null until launch() builds it, and centre() reads the
 * marker back from the container's centre navigation controller.
 */
#pragma once

#include "support/JsonReply.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "service/UserModel.h"
#include "app/BaseViewController.h"
#include "app/LumenarAppDelegate.h"
#include "app/ModelManager.h"
#include "app/ModuleScreens.h"
#include "app/NavigationController.h"
#include "app/RightViewController.h"
#include "app/RSwipeViewController.h"
#include "content/ReruRightViewController.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// A screen that only says which module it stands for.
class MarkerScreen : public BaseViewController
{
public:
    // The marker is kept as the object name, which centre() returns.
    explicit MarkerScreen(const QString &marker) { setObjectName(marker); }
};

// A fresh home, a stub content API, a menu of our own and module screens
// that record what the dispatch built. The delegate launches on demand.
class ShellFixture
{
public:
    ShellFixture()
        : home(std::make_unique<TestHome>())
    {
        // menulist.json is left out here; tests supply it through writeMenu.
        for (const char *name : {"config.plist", "calculator.dat"}) {
            const QString to = resources.path() + QLatin1Char('/') + QLatin1String(name);
            QFile::copy(QStringLiteral(":/resources/") + QLatin1String(name), to);
            QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        AppPaths::setResourcesDir(resources.path());
        // All four origins share this value, so every request the client sends to any of them
        // reaches the stub; the port comes from the running stub.
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(stub.port());
        for (const char *key : {"CONTENT_ORIGIN", "ACCOUNT_ORIGIN", "CERT_ORIGIN", "WEATHER_ORIGIN"})
            Defaults::setValue(QLatin1String(key), origin);
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("fixed:39.9,116.4"));
        // Each canned reply is registered for /api.php together with a string that selects it. A
        // test can register its own reply for the same key, as the corrupt-file test does with
        // storableCategories.
        stub.route(QStringLiteral("/api.php"), QStringLiteral("a=intro"),
                   json(R"({"status":1,"msg":"","value":{"name":"测试集团","phone":"010-1"}})"));
        stub.route(QStringLiteral("/api.php"), QStringLiteral("get_reru_vip_type"),
                   json(R"({"status":1,"msg":"","value":{"type":2}})"));
        // Three categories, of which 12 has parent 11, so two sit at the top level: 11 and 13.
        stub.route(QStringLiteral("/api.php"), QStringLiteral("m=category"), json(R"({"status":1,"msg":"","value":[
                        {"id":"11","parent_id":"0","category_name":"新闻","vanta_id":"1024"},
                        {"id":"12","parent_id":"11","category_name":"集团新闻","vanta_id":"1024"},
                        {"id":"13","parent_id":"0","category_name":"导购","vanta_id":"1024"}]})"));
        installFactories();
    }

    ~ShellFixture()
    {
        // Reset explicitly first, so the delegate is destroyed while the routes and factories are
        // still installed. The remaining members then go in reverse order: stub, folder, home.
        delegate.reset();
        ModuleScreens::reset();
        AppPaths::setResourcesDir(QStringLiteral(":/resources"));
    }

    static StubServer::Reply json(const char *body) { return JsonReply::make(QByteArray(body)); }

    // Two top-level categories, in an answer the cache may keep and
    // revalidate (ETag "c1"), unlike the fixture's usual answers.
    static StubServer::Reply storableCategories()
    {
        StubServer::Reply category = json(R"({"status":1,"msg":"","value":[
            {"id":"11","parent_id":"0","category_name":"新闻","vanta_id":"1024"},
            {"id":"13","parent_id":"0","category_name":"导购","vanta_id":"1024"}]})");
        // Only rewrites a Cache-Control header that json() already put there; if there is none,
        // none is added.
        for (auto &h : category.headers)
            if (h.first == "Cache-Control")
                h.second = "no-cache";
        // The quotation marks are part of the ETag value itself.
        category.etag = "\"c1\"";
        return category;
    }

    void writeMenu(const QJsonArray &entries)
    {
        // The file holds {"value":{"value":[entries]}}, the nesting the menu reader expects.
        const QJsonObject root{{QStringLiteral("value"), QJsonObject{{QStringLiteral("value"), entries}}}};
        QFile f(resources.path() + QStringLiteral("/menulist.json"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(root).toJson());
    }

    static QJsonObject entry(const QString &code, int type, const QString &name = QString(),
                             const QJsonArray &children = {})
    {
        // With the defaults, entry("200", 1) gives code "200", type 1, article_id "a200" and
        // category_id "c200", with a name made of a fixed prefix plus the code.
        QJsonObject e{{QStringLiteral("code"), code},
                      {QStringLiteral("name"), name.isEmpty() ? QStringLiteral("名") + code : name},
                      {QStringLiteral("type"), type},
                      {QStringLiteral("article_id"), QStringLiteral("a") + code},
                      {QStringLiteral("category_id"), QStringLiteral("c") + code}};
        // isHaveChild and children are written only when children are given, so a leaf entry has
        // neither key.
        if (!children.isEmpty()) {
            e.insert(QStringLiteral("isHaveChild"), 1);
            e.insert(QStringLiteral("children"), children);
        }
        return e;
    }

    // Launches and waits for the work that follows the first frame.
    void launch()
    {
        // The new delegate is constructed before the assignment destroys any previous one.
        delegate = std::make_unique<LumenarAppDelegate>();
        delegate->didFinishLaunching();
        // Keeps the event loop running for up to 10000 ms; on timeout it fails the test and
        // returns from launch().
        QTRY_VERIFY_WITH_TIMEOUT(delegate->isLaunchComplete(), 10000);
    }

    // The marker of the container's current centre, "" when there is none.
    QString centre() const
    {
        // Every step is checked. No delegate, no swipe controller, a root that is not a
        // NavigationController, or an empty navigation root all give an empty string.
        RSwipeViewController *c = delegate ? delegate->swipeViewController() : nullptr;
        auto *nav = c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
        return nav && nav->rootViewController() ? nav->rootViewController()->objectName() : QString();
    }

    MarkerScreen *centreScreen() const
    {
        // Unlike centre(), this needs a launched delegate. It returns null when the centre screen
        // is not a MarkerScreen, such as the real category pane.
        RSwipeViewController *c = delegate->swipeViewController();
        auto *nav = c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
        return nav ? dynamic_cast<MarkerScreen *>(nav->rootViewController()) : nullptr;
    }

    // Both need launch() to have run, because they dereference the delegate without a check.
    UserModel *user() const { return delegate->userModel(); }
    ModelManager *store() const { return delegate->modelManager(); }
    // The stand-in city pane, which the store and telephone rows hand their typeRigt.
    RightViewController *cityPane() const { return qobject_cast<RightViewController *>(delegate->cityRightVc()); }

    std::unique_ptr<TestHome> home;
    QTemporaryDir resources;
    StubServer stub;
    std::unique_ptr<LumenarAppDelegate> delegate;

private:
    // Stand-ins for every module, with the rows of the start-up and menu
    // tables: code, pan type, menu pane, start-up pane, typeRigt, argument.
    static void installFactories()
    {
        using P = ModuleScreens::Pane;
        // One row per module code. launchPane is optional, so a row can carry no start-up pane at
        // all, which differs from Pane::None.
        struct Row
        {
            int code;
            int panType;
            P pane;
            std::optional<P> launchPane;
            int typeRigt;
            QString argument;
        };
        const Row rows[] = {
            {100, 1, P::None, P::None, -1, {}},
            {200, 0, P::Categories, P::Categories, -1, {}},
            {401, 1, P::None, P::Categories, -1, {}},
            {402, 1, P::None, P::Categories, -1, {}},
            {403, 0, P::Cities, P::Cities, 0, {}},
            {501, 1, P::None, P::Categories, -1, {}},
            {502, 0, P::Cities, P::Cities, 1, {}},
            {503, 1, P::None, P::Categories, -1, {}},
            {800, 1, P::None, std::nullopt, -1, {}},
            {900, 1, P::None, std::nullopt, -1, {}},
            {1101, 0, P::Weather, std::nullopt, -1, QStringLiteral("北京")},
            {1102, 1, P::None, std::nullopt, -1, {}},
            {1103, 1, P::None, std::nullopt, -1, {}},
        };
        // Each row becomes a route whose screen factory captures the code. Code 200 called with
        // name "n" and no argument builds "code200:n"; with argument "x" it builds "code200:n:x".
        // An empty name still keeps the colon: "code200:".
        for (const Row &row : rows)
            ModuleScreens::addRoute({.code = row.code,
                                     .screen =
                                         [code = row.code](const QString &name, const QString &argument) {
                                             QString marker = QStringLiteral("code%1:%2").arg(code).arg(name);
                                             if (!argument.isEmpty())
                                                 marker += QLatin1Char(':') + argument;
                                             return new MarkerScreen(marker);
                                         },
                                     .argument = row.argument,
                                     .panType = PanType(row.panType),
                                     .pane = row.pane,
                                     .launchPane = row.launchPane,
                                     .typeRigt = row.typeRigt});
        // These four screens get fixed markers; only the VIP card appends the name it receives.
        ModuleScreens::setFactory(ModuleScreens::Screen::SignIn,
                                  [](const QString &) { return new MarkerScreen(QStringLiteral("signin")); });
        ModuleScreens::setFactory(ModuleScreens::Screen::VIPCard, [](const QString &name) {
            return new MarkerScreen(QStringLiteral("vipcard:") + name);
        });
        ModuleScreens::setFactory(ModuleScreens::Screen::VIPApply,
                                  [](const QString &) { return new MarkerScreen(QStringLiteral("vipapply")); });
        ModuleScreens::setFactory(ModuleScreens::Screen::VIPInfo,
                                  [](const QString &) { return new MarkerScreen(QStringLiteral("vipinfo")); });
        ModuleScreens::setArticleFactory([](const QString &id, const QString &name) {
            return new MarkerScreen(QStringLiteral("article:%1:%2").arg(id, name));
        });
        // The three strings go through one multi-argument arg(), so none is rescanned for
        // placeholders; start then fills %4. For example, "1024", "11", "N" and 0 give
        // "category:1024:11:N:0".
        ModuleScreens::setCategoryFactory([](const QString &vanta, const QString &id, const QString &name, int start) {
            return new MarkerScreen(QStringLiteral("category:%1:%2:%3:%4").arg(vanta, id, name).arg(start));
        });
        // The real category pane: the shell's tests drive it.
        ModuleScreens::setFactory(ModuleScreens::Pane::Categories, [] { return new ReruRightViewController; });
        // The city and weather panes are plain RightViewControllers, told apart only by object
        // name.
        ModuleScreens::setFactory(ModuleScreens::Pane::Cities, [] {
            auto *pane = new RightViewController;
            pane->setObjectName(QStringLiteral("cities"));
            return pane;
        });
        ModuleScreens::setFactory(ModuleScreens::Pane::Weather, [] {
            auto *pane = new RightViewController;
            pane->setObjectName(QStringLiteral("weather"));
            return pane;
        });
    }
};
