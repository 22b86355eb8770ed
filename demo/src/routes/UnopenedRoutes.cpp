// The catalogue's single-article record, which no screen reads. Each is known and refused with a clear message, so a client sees
// why instead of "未知的请求".
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

namespace {

DemoReply notOpen(const DemoRequest &, DemoContext &)
{
    return DemoReply::failure(QStringLiteral("该功能暂未开放"));
}

} // namespace

DEMO_ROUTES(UnopenedRoutes)
{
    const std::pair<const char *, const char *> operations[] = {
        {"article", "view"},
    };
    for (const auto &[module, action] : operations)
        router.api(QString::fromLatin1(module), QString::fromLatin1(action), &notOpen);
}
