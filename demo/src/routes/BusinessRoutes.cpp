// The enterprise profile: name, introduction, telephone numbers and the
// certification document, read by start-up, the introduction, the certification
// page and the VIP screens.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

namespace {

DemoReply intro(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const QJsonObject profile = context.data().object(QString::fromLatin1(DemoContext::kEnterpriseFile));
    if (profile.isEmpty())
        return DemoReply::failure(QStringLiteral("暂无企业信息"));
    return DemoReply::success(profile);
}

} // namespace

DEMO_ROUTES(BusinessRoutes)
{
    router.api(QStringLiteral("business"), QStringLiteral("intro"), &intro);
}
