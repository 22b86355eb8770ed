#pragma once

#include "DemoReply.h"
#include "DemoRequest.h"
#include "DemoRoute.h"

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class DemoContext;
class DemoRequest;

// The platform's route table. Content API requests (GET /api.php) are keyed by their
// "m" and "a" parameters; the other services by path, exact or as a pattern.
//
// Each module keeps its routes in its own file under routes/ and registers them with
// DEMO_ROUTES; nothing else needs to change when a module is added:
//
//   DEMO_ROUTES(BusinessRoutes)
//   {
//       router.api("business", "intro", &intro);
//   }
class DemoRouter
{
public:
    using Installer = void (*)(DemoRouter &);
    using SetupStep = std::function<bool(DemoContext &)>;

    static constexpr const char *kApiPath = "/api.php";

    // Adds a content API operation (m, a). Read-only with a short cache unless changed.
    DemoRoute &api(const QString &module, const QString &action, DemoRoute::Handler handler);
    // Adds a handler for one exact path.
    DemoRoute &path(const QString &path, DemoRoute::Handler handler);
    // Adds a handler for paths matching the whole pattern; its captures become the
    // request's pathArgs().
    DemoRoute &pathPattern(const QString &pattern, DemoRoute::Handler handler);
    // Adds a step that runs once the database is open, before the server listens
    // (create tables, seed rows). Returning false stops the start.
    void setup(SetupStep step);

    // Runs the setup steps in registration order.
    bool runSetup(DemoContext &context) const;
    // Answers a request: route lookup, signature check, handler, cache lifetime.
    DemoReply dispatch(DemoRequest request, DemoContext &context) const;

    // A router with every module's routes installed.
    static DemoRouter withAllModules();
    // Called by DEMO_ROUTES at static initialisation.
    static bool registerInstaller(const char *name, Installer installer);

    static DemoReply unknownRequest();

private:
    struct PatternRoute
    {
        QRegularExpression pattern;
        DemoRoute route;
    };

    // The request narrowed to its signed pieces and the unsigned ones the route accepts;
    // nothing when another piece stands outside the signed text.
    static std::optional<DemoRequest> signedPart(const DemoRoute &route, const DemoRequest &request,
                                                 const DemoContext &context);
    DemoReply run(const DemoRoute &route, const DemoRequest &request, DemoContext &context) const;

    std::map<std::pair<QString, QString>, DemoRoute> m_api;
    std::map<QString, DemoRoute> m_paths;
    std::vector<PatternRoute> m_patterns;
    std::vector<SetupStep> m_setup;
};

#define DEMO_ROUTES(Name)                                                                                         \
    static void Name##_install(DemoRouter &router);                                                               \
    [[maybe_unused]] static const bool Name##_registered = DemoRouter::registerInstaller(#Name, &Name##_install); \
    static void Name##_install(DemoRouter &router)
