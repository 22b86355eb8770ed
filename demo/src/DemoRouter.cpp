/*
 * Holds the route table and turns requests into replies. withAllModules runs the registered
 * installers sorted by name to fill a router with content API routes keyed by m and a, fixed
 * paths, regex patterns and setup steps that runSetup runs in order. dispatch picks a route, and
 * run applies the POST rule, the signature and user checks and the cache lifetime around the
 * handler.
 */
#include "DemoRouter.h"

#include "DemoContext.h"
#include "DemoRequest.h"

#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

std::vector<std::pair<const char *, DemoRouter::Installer>> &installers()
{
    // A function-local static is created on first use, so registration from other files' static
    // initialisers finds it ready whatever their order.
    static std::vector<std::pair<const char *, DemoRouter::Installer>> list;
    return list;
}

} // namespace

bool DemoRouter::registerInstaller(const char *name, Installer installer)
{
    installers().emplace_back(name, installer);
    return true;
}

DemoRouter DemoRouter::withAllModules()
{
    // Static initialisation order across files is unspecified: install by name so that
    // setup steps always run in the same order.
    auto list = installers();
    // Sorts a copy, so the registry keeps its own order; names compare bytewise with strcmp, so
    // "a" runs before "b" and uppercase before lowercase.
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return std::strcmp(a.first, b.first) < 0; });
    DemoRouter router;
    for (const auto &[name, install] : list)
        install(router);
    return router;
}

DemoRoute &DemoRouter::api(const QString &module, const QString &action, DemoRoute::Handler handler)
{
    const auto key = std::make_pair(module, action);
    // A repeated module/action pair stops the process with qFatal instead of silently keeping one
    // of the handlers.
    if (m_api.count(key))
        qFatal("content API route m=%s&a=%s added twice", qPrintable(module), qPrintable(action));
    // Returns the stored route so the fluent calls configure the entry in the map itself.
    return m_api.emplace(key, DemoRoute(std::move(handler))).first->second;
}

DemoRoute &DemoRouter::path(const QString &path, DemoRoute::Handler handler)
{
    // The API path cannot be a fixed path, because dispatch checks it first and such a route would
    // never be reached.
    if (m_paths.count(path) || path == QLatin1String(kApiPath))
        qFatal("route %s added twice", qPrintable(path));
    return m_paths.emplace(path, DemoRoute(std::move(handler))).first->second;
}

DemoRoute &DemoRouter::pathPattern(const QString &pattern, DemoRoute::Handler handler)
{
    // Anchoring makes the pattern match the whole path, so "tile/(\d+)" does not match
    // "tile/12/x".
    QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    if (!expression.isValid())
        qFatal("invalid route pattern %s", qPrintable(pattern));
    m_patterns.push_back(PatternRoute{std::move(expression), DemoRoute(std::move(handler))});
    return m_patterns.back().route;
}

void DemoRouter::setup(SetupStep step)
{
    m_setup.push_back(std::move(step));
}

bool DemoRouter::runSetup(DemoContext &context) const
{
    // Steps run in the order added; the first one returning false stops the rest.
    for (const SetupStep &step : m_setup) {
        if (!step(context))
            return false;
    }
    return true;
}

DemoReply DemoRouter::unknownRequest()
{
    return DemoReply::failure(QStringLiteral("未知的请求"));
}

DemoReply DemoRouter::dispatch(DemoRequest request, DemoContext &context) const
{
    // Content API requests are told apart only by m and a; an unknown pair gets a failure envelope
    // over HTTP 200 instead of a 404.
    if (request.path() == QLatin1String(kApiPath)) {
        const auto it =
            m_api.find(std::make_pair(request.param(QStringLiteral("m")), request.param(QStringLiteral("a"))));
        if (it == m_api.end())
            return unknownRequest();
        return run(it->second, request, context);
    }
    // Lookup order is the API path, then exact paths, then patterns in the order added, the first
    // match winning.
    if (const auto it = m_paths.find(request.path()); it != m_paths.end())
        return run(it->second, request, context);
    for (const PatternRoute &entry : m_patterns) {
        const QRegularExpressionMatch match = entry.pattern.match(request.path());
        if (match.hasMatch()) {
            // Capture 0 is the whole path, so only the groups are handed on.
            request.setPathArgs(match.capturedTexts().mid(1));
            return run(entry.route, request, context);
        }
    }
    return DemoReply::notFound();
}

std::optional<DemoRequest> DemoRouter::signedPart(const DemoRoute &route, const DemoRequest &request,
                                                  const DemoContext &context)
{
    const QList<QByteArray> pieces = request.rawQuery().split('&');
    // SignatureCheck reports how many leading pieces its scheme covers; a negative count refuses
    // the request.
    const qsizetype covered = context.signature().coveredPieces(*route.scheme(), request.rawQuery());
    if (covered < 0)
        return std::nullopt;
    QList<QByteArray> kept = pieces.mid(0, covered);
    const DemoRequest signedOnly = request.withQuery(kept.join('&'));
    QSet<QString> outside;
    bool signSeen = false;
    // After the covered pieces, the first "sign" is dropped and every other piece must be a
    // distinct key listed in unsignedKeys that the signed pieces lack. E.g. covered "a=1&b=2"
    // followed by "sign=x&code=9", with code allowed, yields "a=1&b=2&code=9"; a trailing "a=3"
    // refuses the request.
    for (qsizetype i = covered; i < pieces.size(); ++i) {
        const QByteArray &piece = pieces.at(i);
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        const QString key = DemoRequest::decode(eq < 0 ? piece : piece.left(eq));
        if (key == QLatin1String("sign") && !signSeen) {
            signSeen = true;
            continue;
        }
        // An unsigned piece may neither repeat nor shadow a signed one.
        if (!route.unsignedKeys().contains(key) || outside.contains(key) || signedOnly.has(key))
            return std::nullopt;
        outside.insert(key);
        kept << piece;
    }
    return request.withQuery(kept.join('&'));
}

DemoReply DemoRouter::run(const DemoRoute &route, const DemoRequest &request, DemoContext &context) const
{
    // POST is answered with 405 before any other check unless the route opted in with takesPost.
    if (request.isPost() && !route.isTakingPost())
        return DemoReply::html(QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><p>此页面不接受提交</p>"), 405);
    // The user a request names is checked on the pieces the handler will see.
    auto handle = [&route, &context](const DemoRequest &seen) {
        // A reply from UserAuthority::check is returned instead of calling the handler.
        if (std::optional<DemoReply> refused = UserAuthority::check(seen, context, route.userScope()))
            return *refused;
        return route.handler()(seen, context);
    };
    // Always overwritten by one of the two branches below.
    DemoReply reply = DemoReply::notFound();
    const bool keyNeedsSign = !route.signedWhenKey().isEmpty() && request.has(route.signedWhenKey());
    // The signature is checked only when the route has a scheme and either always requires one,
    // has its signedWhenKey present, or the request carries "sign"; a route without a scheme never
    // checks, even when "sign" is sent.
    if (route.scheme() && (route.isSignatureRequired() || keyNeedsSign || request.has(QStringLiteral("sign")))) {
        if (!context.signature().verify(*route.scheme(), request.host(), request.path(), request.rawQuery()))
            return DemoReply::failure(QStringLiteral("签名错误"));
        // The handler sees only what the signature vouches for.
        const std::optional<DemoRequest> vouched = signedPart(route, request, context);
        if (!vouched)
            return DemoReply::failure(QStringLiteral("请求含有未签名的参数"));
        reply = handle(*vouched);
    } else {
        reply = handle(request);
    }
    // Personal answers are never stored by a cache.
    const bool storableRoute = !route.isMutating() && route.userScope() == UserAuthority::Scope::None;
    const int maxAge = route.readMaxAge();
    // Captures copies of the flag and the age rather than the route, because with a deferred
    // answer the continuation runs after run has returned.
    auto lifetime = [storableRoute, maxAge](DemoReply &answer) {
        answer.setMaxAge(storableRoute && answer.isSuccess() ? maxAge : DemoReply::kNoStore);
    };
    // An answer made off the request thread gets its lifetime once it is there.
    if (reply.isLater())
        return DemoReply::later(reply.laterAnswer().then([lifetime](DemoReply answer) {
            lifetime(answer);
            return answer;
        }));
    lifetime(reply);
    return reply;
}
