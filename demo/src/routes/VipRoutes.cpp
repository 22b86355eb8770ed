// Membership: which kind of VIP programme the enterprise runs
// (1 = card only, 2 and 3 = membership by application).
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

namespace {

constexpr const char *kVipTypeFile = "vip_type.json";

DemoReply vipType(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const QJsonObject type = context.data().object(QString::fromLatin1(kVipTypeFile));
    if (!type.contains(QStringLiteral("type")))
        return DemoReply::failure(QStringLiteral("该企业未开通会员服务"));
    return DemoReply::success(type);
}

} // namespace

DEMO_ROUTES(VipRoutes)
{
    router.api(QStringLiteral("vanta"), QStringLiteral("get_reru_vip_type"), &vipType);
}
