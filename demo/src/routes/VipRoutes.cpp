// Membership: which kind of VIP programme the enterprise runs
// (1 = card only, 2 and 3 = membership by application), a user's membership
// status and the signed application. A user who never applied is status 4;
// an application waits as status 2 until staff review it with the platform's
// "vip" command (approve with a card, reject with a reason, mark as under
// review), which also sets the programme's type.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "FormCheck.h"
#include "VipMembers.h"

#include <QDateTime>
#include <QJsonObject>

namespace {

constexpr const char *kVipTypeFile = "vip_type.json";
constexpr const char *kSampleFile = "vip_members.json";
constexpr int kMaxNameLength = 30;
constexpr int kMaxRemarkLength = 200;

// The tables are DemoSchema's; this adds the sample applications.
bool setupTables(DemoContext &context)
{
    VipMembers::seed(context.store(), context.data().array(QString::fromLatin1(kSampleFile)));
    return true;
}

// The account the request names, or nothing.
std::optional<qint64> knownUser(DemoContext &context, const DemoRequest &request)
{
    bool ok = false;
    const qint64 id = request.trimmed(QStringLiteral("userid")).toLongLong(&ok);
    if (!ok || !context.store().scalar(QStringLiteral("SELECT 1 FROM users WHERE id = ?"), {id}).isValid())
        return std::nullopt;
    return id;
}

// The type staff set for the enterprise, else the sample data's.
int programmeType(DemoContext &context)
{
    if (const std::optional<int> set = VipMembers::programmeType(context.store(), context.enterpriseId()))
        return *set;
    return context.data().object(QString::fromLatin1(kVipTypeFile)).value(QStringLiteral("type")).toInt(1);
}

DemoReply memberInfo(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const std::optional<qint64> user = knownUser(context, request);
    if (!user)
        return DemoReply::failure(QStringLiteral("用户不存在"));
    const std::optional<QVariantMap> row = VipMembers::find(context.store(), *user);
    auto text = [&row](const char *key) { return row ? row->value(QLatin1String(key)).toString() : QString(); };
    return DemoReply::success(QJsonObject{
        {QStringLiteral("status"), row ? row->value(QStringLiteral("status")).toInt() : VipMembers::kNone},
        {QStringLiteral("type"), programmeType(context)},
        {QStringLiteral("name"), text("name")},
        {QStringLiteral("phone"), text("phone")},
        {QStringLiteral("begintime"), text("begintime")},
        {QStringLiteral("endtime"), text("endtime")},
        {QStringLiteral("reason"), text("reason")},
        {QStringLiteral("cardnum"), text("cardnum")},
        {QStringLiteral("cardname"), text("cardname")},
    });
}

DemoReply applyMember(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const std::optional<qint64> user = knownUser(context, request);
    if (!user)
        return DemoReply::failure(QStringLiteral("请先登录"));
    const QString name = request.trimmed(QStringLiteral("name"));
    const QString phone = request.trimmed(QStringLiteral("telephone"));
    const QString remark = request.trimmed(QStringLiteral("remark"));
    FormCheck check;
    check.name(name, kMaxNameLength, QStringLiteral("请输入姓名！"))
        .telephone(phone, QStringLiteral("请输入手机号！"))
        .remark(remark, kMaxRemarkLength, FormCheck::Lines::One);
    if (check.failed())
        return DemoReply::failure(check.problem());
    // Only a user without an application, or a rejected one, may apply: the
    // statement checks and writes at once, so two submits make one application.
    const QVariant applied = context.store().scalar(
        QStringLiteral("INSERT INTO vip_members (user_id, status, name, phone, remark, applied_at)"
                       " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET status = excluded.status,"
                       " name = excluded.name, phone = excluded.phone, remark = excluded.remark, reason = '',"
                       " begintime = '', endtime = '', cardnum = '', cardname = '', applied_at = excluded.applied_at"
                       " WHERE vip_members.status = ? RETURNING user_id"),
        {*user, VipMembers::kSubmitted, name, phone, remark, QDateTime::currentSecsSinceEpoch(),
         VipMembers::kRejected});
    if (!applied.isValid()) {
        const QVariant current =
            context.store().scalar(QStringLiteral("SELECT status FROM vip_members WHERE user_id = ?"), {*user});
        if (!current.isValid())
            return DemoReply::failure(QStringLiteral("服务器内部错误"));
        return DemoReply::failure(current.toInt() == VipMembers::kMember
                                      ? QStringLiteral("您已经是会员了")
                                      : QStringLiteral("您的申请正在审核中,请您耐心等待，谢谢。"));
    }
    return DemoReply::success(QJsonValue(), QStringLiteral("申请已提交，我们的工作人员会及时与您联系"));
}

DemoReply vipType(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const bool set = VipMembers::programmeType(context.store(), context.enterpriseId()).has_value();
    if (!set && !context.data().object(QString::fromLatin1(kVipTypeFile)).contains(QStringLiteral("type")))
        return DemoReply::failure(QStringLiteral("该企业未开通会员服务"));
    return DemoReply::success(QJsonObject{{QStringLiteral("type"), programmeType(context)}});
}

} // namespace

DEMO_ROUTES(VipRoutes)
{
    router.setup(&setupTables);
    router.api(QStringLiteral("vanta"), QStringLiteral("get_reru_vip_type"), &vipType);
    // The status changes when the user applies: never reused from a cache.
    // Both answer only to the named user's session token.
    router.api(QStringLiteral("app_car"), QStringLiteral("get_member_info"), &memberInfo)
        .mutating()
        .forUser(UserAuthority::Scope::Required);
    router.api(QStringLiteral("app_car"), QStringLiteral("apply_member"), &applyMember)
        .mutating()
        .signedWith(SignatureCheck::Scheme::WholeUrl)
        .signatureRequired()
        .forUser(UserAuthority::Scope::Required);
}
