// The enterprise's article categories, two levels: top-level entries have
// "parent_id" "0", their children name the parent's "id".
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

namespace {

constexpr const char *kCategoriesFile = "categories.json";

DemoReply list(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    return DemoReply::success(context.data().array(QString::fromLatin1(kCategoriesFile)));
}

} // namespace

DEMO_ROUTES(CategoryRoutes)
{
    router.api(QStringLiteral("category"), QStringLiteral("list"), &list);
}
