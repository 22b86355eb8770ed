// The calculator's factor table (m=app_car&a=get_car_factor): fees, tax rates,
// insurance rates and premium tables and monthly loan rates, from
// car_factor.json. Its "answer" key chooses what the platform says, so the
// client's handling of each answer can be tried:
//   "factors"  (or absent)  status 1 with the "factors" object as "value"
//   "refused"               status 0 with a message
//   "no_value"              status 1 without a "value" key
//   "empty_value"           status 1 with "value" the empty string
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

#include <QJsonObject>

namespace {

constexpr const char *kFactorFile = "car_factor.json";

DemoReply carFactor(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const QJsonObject data = context.data().object(QString::fromLatin1(kFactorFile));
    const QString answer = data.value(QStringLiteral("answer")).toString(QStringLiteral("factors"));
    if (answer == QLatin1String("refused"))
        return DemoReply::failure(QStringLiteral("暂无购车费用数据"));
    if (answer == QLatin1String("no_value"))
        return DemoReply::json(QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("msg"), QString()}});
    if (answer == QLatin1String("empty_value"))
        return DemoReply::success(QStringLiteral(""));
    const QJsonObject factors = data.value(QStringLiteral("factors")).toObject();
    if (factors.isEmpty())
        return DemoReply::failure(QStringLiteral("暂无购车费用数据"));
    return DemoReply::success(factors);
}

} // namespace

DEMO_ROUTES(CalculatorRoutes)
{
    router.api(QStringLiteral("app_car"), QStringLiteral("get_car_factor"), &carFactor);
}
