// The staff desk's membership applications (manager only): those waiting for
// review, approved with a card name and number or rejected with a reason, the
// decisions the client's membership screens show. The vip command does the
// same from a shell.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "FormCheck.h"
#include "StaffAudit.h"
#include "StaffDesk.h"
#include "VipMembers.h"

#include <QRegularExpression>

namespace {

// The three limits set both the maxlength attributes that list writes into the forms and the
// server-side checks in decide, so the browser and the server reject the same lengths.
constexpr int kMaxCardNameLength = 20;
constexpr int kMaxCardNumberLength = 32;
constexpr int kMaxReasonLength = 200;

// Maps a VipMembers status code to the label used on the page and in audit text. Any code other
// than the four named constants gets the unknown label.
QString statusText(int status)
{
    switch (status) {
    case VipMembers::kRejected: return QStringLiteral("未通过");
    case VipMembers::kMember: return QStringLiteral("已是会员");
    case VipMembers::kSubmitted: return QStringLiteral("已提交");
    case VipMembers::kUnderReview: return QStringLiteral("审核中");
    default: return QStringLiteral("未知");
    }
}

// Builds a plain-text summary of a membership row: the status label, then the card name and number
// if cardnum is non-empty, then the reason if it is non-empty. An absent row gives a null QString.
// The text is not escaped, so list escapes it before it goes into HTML, and decide stores it as
// audit text.
QString describe(const std::optional<QVariantMap> &row)
{
    if (!row)
        return QString();
    auto text = [&row](const char *key) { return row->value(QLatin1String(key)).toString(); };
    QString line = statusText(row->value(QStringLiteral("status")).toInt());
    if (!text("cardnum").isEmpty())
        line += QStringLiteral("；卡：%1 %2").arg(text("cardname"), text("cardnum"));
    if (!text("reason").isEmpty())
        line += QStringLiteral("；原因：%1").arg(text("reason"));
    return line;
}

// Only rows in the submitted or under-review state get a card with approve and reject forms. Every
// other status, including unknown codes, becomes a row of the decided table. The text lambda
// HTML-escapes each field before it enters the markup.
DemoReply list(const DemoRequest &, DemoContext &context, const StaffSession &session, const StaffForm &)
{
    QString waiting;
    QString decided;
    for (const QVariantMap &row : VipMembers::all(context.store())) {
        auto text = [&row](const char *key) { return StaffDesk::escape(row.value(QLatin1String(key)).toString()); };
        const int status = row.value(QStringLiteral("status")).toInt();
        const QString user = row.value(QStringLiteral("user_id")).toString();
        if (status == VipMembers::kSubmitted || status == VipMembers::kUnderReview) {
            waiting +=
                QStringLiteral("<div class=\"card\" id=\"member-%1\"><p><strong>%2</strong> · %3"
                               "<span class=\"tag warn\">%4</span></p><p class=\"meta\">用户 %1 · 申请于 %5%6</p>")
                    .arg(user, text("name"), text("phone"), statusText(status),
                         StaffDesk::timeText(row.value(QStringLiteral("applied_at")).toLongLong()),
                         text("remark").isEmpty() ? QString() : QStringLiteral(" · 备注：") + text("remark"));
            // The first arg call fills %1 to %3, replacing every %1 with the user id. The two
            // later int calls then take the lowest remaining markers, %4 and %5. The card name is
            // pre-filled with VipMembers::kDefaultCardName, and the card number starts empty.
            waiting +=
                QStringLiteral("<form class=\"inline\" method=\"post\" action=\"/staff/members/%1/approve\">%2"
                               "<div><label for=\"cardname-%1\">卡名</label><input type=\"text\" id=\"cardname-%1\" "
                               "name=\"cardname\" value=\"%3\" maxlength=\"%4\" required></div>"
                               "<div><label for=\"cardnum-%1\">卡号</label><input type=\"text\" id=\"cardnum-%1\" "
                               "name=\"cardnum\" maxlength=\"%5\" required></div>"
                               "<button type=\"submit\">批准</button></form>")
                    .arg(user, StaffDesk::csrfField(session), QString::fromUtf8(VipMembers::kDefaultCardName))
                    .arg(kMaxCardNameLength)
                    .arg(kMaxCardNumberLength);
            // This fragment closes the card div that the first fragment opened, so the three
            // appends must stay in this order.
            waiting +=
                QStringLiteral("<form class=\"inline\" method=\"post\" action=\"/staff/members/%1/reject\">%2"
                               "<div class=\"grow\"><label for=\"reason-%1\">拒绝原因</label><input type=\"text\" "
                               "id=\"reason-%1\" name=\"reason\" maxlength=\"%3\" required></div>"
                               "<button type=\"submit\" class=\"danger\">拒绝</button></form></div>")
                    .arg(user, StaffDesk::csrfField(session))
                    .arg(kMaxReasonLength);
        } else {
            decided += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                           .arg(user, text("name"), StaffDesk::escape(describe(row)), text("endtime"));
        }
    }
    if (waiting.isEmpty())
        waiting = QStringLiteral("<p class=\"card\">没有待审核的申请</p>");
    // The decided table is always written, even when it has no rows.
    const QString body = waiting +
        QStringLiteral(
            "<h2>已处理</h2><table><tr><th>用户</th><th>姓名</th><th>结果</th><th>有效期至</th></tr>%1</table>")
            .arg(decided);
    return StaffDesk::page(context, QStringLiteral("会员申请"), body, &session);
}

// Shared by the approve and reject routes. The row is looked up by the path id, and a missing or
// unparsable id gives 404. The form is then checked, and only after that is a transaction opened.
// The decision and its audit entry are committed together or rolled back together.
DemoReply decide(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &form,
                 bool approve)
{
    const std::optional<qint64> user = StaffDesk::idArg(request);
    // This snapshot is read before the transaction begins and is used only as the audit's before
    // text.
    const std::optional<QVariantMap> before = user ? VipMembers::find(context.store(), *user) : std::nullopt;
    if (!before)
        return StaffDesk::refusal(request, context, 404, QStringLiteral("该申请不存在"), &session);
    const QString cardName = form.trimmed(QStringLiteral("cardname"));
    const QString cardNumber = form.trimmed(QStringLiteral("cardnum"));
    const QString reason = form.trimmed(QStringLiteral("reason"));
    // Built once because it is static. It accepts 1 to 32 ASCII letters, digits or hyphens, so an
    // empty card number also fails. For example "AB-12" matches and "AB 12" does not.
    static const QRegularExpression numberPattern(QStringLiteral("^[A-Za-z0-9-]{1,%1}$").arg(kMaxCardNumberLength));
    FormCheck check;
    // Only the chosen action's fields are checked. A reason sent with an approval, or card fields
    // sent with a rejection, are ignored.
    if (approve)
        check.require(!cardName.isEmpty(), QStringLiteral("请填写卡名"))
            .text(QStringLiteral("卡名"), cardName, kMaxCardNameLength, FormCheck::Lines::One)
            .require(numberPattern.match(cardNumber).hasMatch(), QStringLiteral("卡号只能包含字母、数字和横线"));
    else
        check.require(!reason.isEmpty(), QStringLiteral("请填写拒绝原因"))
            .text(QStringLiteral("拒绝原因"), reason, kMaxReasonLength, FormCheck::Lines::One);
    if (check.failed())
        return StaffDesk::refusal(request, context, 400, check.problem(), &session);
    DemoStore &store = context.store();
    QString error;
    if (!store.transaction())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    // When the VipMembers call returns false, the reply is always 409, treated as the application
    // having been decided already. The message written into error is not used in the reply.
    const bool decided = approve
        ? VipMembers::approve(store, *user, context.enterpriseId(), cardName, &error, cardNumber)
        : VipMembers::reject(store, *user, reason, &error);
    if (!decided) {
        store.rollback();
        return StaffDesk::refusal(request, context, 409, QStringLiteral("该申请已处理，不能再次审核"), &session);
    }
    // The after text is read inside the same transaction, so it reflects the change just made. If
    // either the audit write or the commit fails, the decision is rolled back as well.
    if (!StaffAudit::write(
            store, session.member, approve ? QStringLiteral("批准会员申请") : QStringLiteral("拒绝会员申请"),
            QStringLiteral("用户 %1").arg(*user), describe(before), describe(VipMembers::find(store, *user))) ||
        !store.commit()) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    return StaffDesk::redirect(QStringLiteral("/staff/members"));
}

DemoReply approveOne(const DemoRequest &request, DemoContext &context, const StaffSession &session,
                     const StaffForm &form)
{
    return decide(request, context, session, form, true);
}

DemoReply rejectOne(const DemoRequest &request, DemoContext &context, const StaffSession &session,
                    const StaffForm &form)
{
    return decide(request, context, session, form, false);
}

} // namespace

// Every route here is wrapped by StaffDesk::guarded for the Members area. The id segment is
// limited to 1 to 18 digits, so its largest value, 999999999999999999, still fits in a qint64,
// whose maximum has 19 digits.
DEMO_ROUTES(StaffMemberRoutes)
{
    using Area = StaffRole::Area;
    router.path(QStringLiteral("/staff/members"), StaffDesk::guarded(Area::Members, &list)).mutating();
    router
        .pathPattern(QStringLiteral("/staff/members/(\\d{1,18})/approve"),
                     StaffDesk::guarded(Area::Members, &approveOne))
        .takesPost();
    router
        .pathPattern(QStringLiteral("/staff/members/(\\d{1,18})/reject"), StaffDesk::guarded(Area::Members, &rejectOne))
        .takesPost();
}
