// The contact modules' own operations: the insurance companies' service
// numbers and the appointment tips. Both are read-only, unsigned and answered
// from the data folder; an unknown enterprise is refused.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

namespace {

constexpr const char *kInsuranceFile = "contact/insurance_phone.json";
constexpr const char *kTipsFile = "contact/reserve_tips.json";

DemoReply listFile(const DemoRequest &request, DemoContext &context, const char *file)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    return DemoReply::success(context.data().array(QString::fromLatin1(file)));
}

DemoReply insurancePhones(const DemoRequest &request, DemoContext &context)
{
    return listFile(request, context, kInsuranceFile);
}

DemoReply reserveTips(const DemoRequest &request, DemoContext &context)
{
    return listFile(request, context, kTipsFile);
}

} // namespace

DEMO_ROUTES(ContactRoutes)
{
    router.api(QStringLiteral("app_car"), QStringLiteral("get_insurance_phone"), &insurancePhones);
    router.api(QStringLiteral("app_reserve"), QStringLiteral("get_reserve_tips"), &reserveTips);
}
