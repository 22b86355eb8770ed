// The staff desk's frame: its style sheet, the home page, logging in and out,
// changing the password (the one-time one first), the staff accounts and the
// audit log. The pages of each area are in the StaffXxxRoutes files.
#include "AttemptLimit.h"
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "StaffAccounts.h"
#include "StaffAudit.h"
#include "StaffDesk.h"
#include "SessionTokens.h"
#include "StaffSessions.h"

namespace {

// Number of newest entries the audit page requests from StaffAudit::latest.
constexpr int kAuditLines = 200;
// Max age of the login-form cookie. After that the browser drops the cookie, the posted csrf no
// longer matches, and the form reports that it has expired.
constexpr int kLoginFormSecs = 3600;

// Produces the role select's options in a fixed order. Each value is the role key that
// StaffAccounts::add receives, and each label is StaffRole::title of that key.
QString roleOptions()
{
    QString options;
    for (const char *role : {StaffRole::kAdvisor, StaffRole::kEditor, StaffRole::kManager})
        options += QStringLiteral("<option value=\"%1\">%2</option>")
                       .arg(QLatin1String(role), StaffRole::title(QLatin1String(role)));
    return options;
}

// Serves the desk's style sheet as UTF-8 CSS. Its route sets maxAge(3600) so browsers may cache
// it.
DemoReply styleSheet(const DemoRequest &, DemoContext &)
{
    return DemoReply::bytes(StaffDesk::styleSheet().toUtf8(), "text/css; charset=utf-8");
}

// Runs one COUNT query and shows it as a linked card. A result that is not a number becomes 0
// through toInt.
QString countLine(DemoContext &context, const QString &sql, const QString &text, const QString &link)
{
    const int count = context.store().scalar(sql).toInt();
    return QStringLiteral("<p class=\"card\"><a href=\"%1\">%2</a>：<strong>%3</strong></p>")
        .arg(link, text)
        .arg(count);
}

// Checks the session itself rather than going through guarded. With no session it sends the
// browser to login, and with a one-time password still pending it sends it to the password page.
DemoReply home(const DemoRequest &request, DemoContext &context)
{
    const std::optional<StaffSession> session = StaffDesk::sessionOf(request, context);
    if (!session)
        return StaffDesk::redirect(QStringLiteral("/staff/login"));
    if (session->member.mustChange)
        return StaffDesk::redirect(QStringLiteral("/staff/password"));
    const QString &role = session->member.role;
    QString body;
    // Each count appears only if the role allows its area, so a role allowed none of them gets an
    // empty body. The question count uses the list's rule: visible questions with no visible
    // answer.
    if (StaffRole::allows(role, StaffRole::Area::Questions))
        body += countLine(context,
                          QStringLiteral("SELECT COUNT(*) FROM ask_questions q WHERE q.hidden = 0 AND NOT EXISTS"
                                         " (SELECT 1 FROM ask_answers a WHERE a.question_id = q.id AND a.hidden = 0)"),
                          QStringLiteral("待回答的提问"), QStringLiteral("/staff/questions"));
    if (StaffRole::allows(role, StaffRole::Area::Bookings))
        body += countLine(context, QStringLiteral("SELECT COUNT(*) FROM bookings WHERE status = '待确认'"),
                          QStringLiteral("待确认的预约"), QStringLiteral("/staff/bookings"));
    if (StaffRole::allows(role, StaffRole::Area::Members))
        body += countLine(context, QStringLiteral("SELECT COUNT(*) FROM vip_members WHERE status IN (2, 3)"),
                          QStringLiteral("待审核的会员申请"), QStringLiteral("/staff/members"));
    if (StaffRole::allows(role, StaffRole::Area::Offers))
        body += countLine(context, QStringLiteral("SELECT COUNT(*) FROM staff_offers WHERE expired = 0"),
                          QStringLiteral("发布中的优惠活动"), QStringLiteral("/staff/offers"));
    if (StaffRole::allows(role, StaffRole::Area::Articles))
        body += countLine(context, QStringLiteral("SELECT COUNT(*) FROM staff_articles WHERE expired = 0"),
                          QStringLiteral("工作台发布的文章"), QStringLiteral("/staff/articles"));
    return StaffDesk::page(context, QStringLiteral("工作台"), body, &*session);
}

// Each render makes a fresh token and puts it both in the hidden field and in the login cookie,
// and login compares the two. The status is 200 on a first view and 403 when a problem is shown.
// Every retry sets a new cookie that replaces the old one.
DemoReply loginPage(const DemoRequest &request, DemoContext &context, const QString &problem)
{
    // Before a session the form token is a cookie of its own, sent back in the form.
    const QString token = SessionTokens::randomToken();
    const QString notice = problem.isNull()
        ? QString()
        : QStringLiteral("<p class=\"notice refused\">%1</p>").arg(StaffDesk::escape(problem));
    DemoReply reply = StaffDesk::page(
        context, QStringLiteral("员工登录"),
        notice +
            QStringLiteral("<form class=\"stack card\" method=\"post\" action=\"/staff/login\">"
                           "<input type=\"hidden\" name=\"csrf\" value=\"%1\">"
                           "<label for=\"name\">账号</label><input type=\"text\" id=\"name\" name=\"name\" "
                           "autocomplete=\"username\" required>"
                           "<label for=\"password\">密码</label><input type=\"password\" id=\"password\" "
                           "name=\"password\" autocomplete=\"current-password\" required>"
                           "<p><button type=\"submit\">登录</button></p></form>")
                .arg(token),
        nullptr, problem.isNull() ? 200 : 403);
    reply.header("Set-Cookie", StaffDesk::cookie(request, StaffDesk::kLoginCookie, token, kLoginFormSecs));
    return reply;
}

DemoReply login(const DemoRequest &request, DemoContext &context)
{
    // A GET from someone already logged in goes to home instead of showing the form.
    if (!request.isPost()) {
        if (StaffDesk::sessionOf(request, context))
            return StaffDesk::redirect(QStringLiteral("/staff/"));
        return loginPage(request, context, QString());
    }
    const StaffForm form = StaffForm::fromRequest(request);
    // The token check runs before the credentials are read. A post without the matching cookie
    // therefore never reaches the attempt limit or the password check.
    if (!StaffSessions::sameToken(form.value(QStringLiteral("csrf")),
                                  StaffDesk::cookieOf(request, StaffDesk::kLoginCookie)))
        return loginPage(request, context, QStringLiteral("表单已失效，请重新登录"));
    const QString name = form.trimmed(QStringLiteral("name"));
    const QString password = form.value(QStringLiteral("password"));
    // Empty fields are refused before the limiter, so they are not counted as failed attempts.
    if (name.isEmpty() || password.isEmpty())
        return loginPage(request, context, QStringLiteral("请输入账号和密码"));

    // Attempts are tracked per client address and account name, under the "staff-login" policy
    // from the config.
    AttemptLimit limit(context.store(), AttemptLimit::loginPolicy(context.config(), QStringLiteral("staff-login")));
    const qint64 at = StaffDesk::now();
    // Lowercasing means "Admin" and "admin" share one counter.
    const QString subject = name.toLower();
    const AttemptLimit::Wait wait = limit.wait(request.clientAddress(), subject, at);
    // While a wait is pending the password is not checked at all, so even a correct password is
    // turned away until the wait runs out.
    if (wait.secs > 0)
        return loginPage(request, context,
                         QStringLiteral("登录失败次数过多，请%1后再试").arg(AttemptLimit::waitText(wait.secs)));
    const std::optional<StaffMember> member = StaffAccounts(context.store()).check(name, password);
    if (!member) {
        // Only failures are counted. A success clears the record for this address and name.
        limit.count(request.clientAddress(), subject, at);
        return loginPage(request, context, QStringLiteral("账号或密码错误"));
    }
    limit.clear(request.clientAddress(), subject);
    // An empty token means no session was opened, so no cookie is set.
    const QString token = StaffSessions(context.store()).open(*member, at);
    if (token.isEmpty())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"));
    DemoReply reply =
        StaffDesk::redirect(member->mustChange ? QStringLiteral("/staff/password") : QStringLiteral("/staff/"));
    // Sets the session cookie and expires the login-form cookie by giving it a max age of 0.
    reply.header("Set-Cookie", StaffDesk::cookie(request, StaffDesk::kCookie, token, StaffSessions::kLifetimeSecs));
    reply.header("Set-Cookie", StaffDesk::cookie(request, StaffDesk::kLoginCookie, QString(), 0));
    return reply;
}

// Logging out requires the session's csrf value in the form. A request without it gets a 403 and
// the session stays open.
DemoReply logout(const DemoRequest &request, DemoContext &context)
{
    const std::optional<StaffSession> session = StaffDesk::sessionOf(request, context);
    if (!session)
        return StaffDesk::redirect(QStringLiteral("/staff/login"));
    if (!StaffSessions::sameToken(StaffForm::fromRequest(request).value(QStringLiteral("csrf")), session->csrf))
        return StaffDesk::refusal(request, context, 403, QStringLiteral("表单已失效，请刷新页面后重试"), &*session);
    // Closes the session named by the cookie, then expires the cookie in the reply.
    StaffSessions(context.store()).close(StaffDesk::cookieOf(request, StaffDesk::kCookie));
    DemoReply reply = StaffDesk::redirect(QStringLiteral("/staff/login"));
    reply.header("Set-Cookie", StaffDesk::cookie(request, StaffDesk::kCookie, QString(), 0));
    return reply;
}

// Shows the one-time notice while mustChange is set. The status is 403 when a problem is shown and
// 200 otherwise.
DemoReply passwordPage(DemoContext &context, const StaffSession &session, const QString &problem)
{
    const QString notice =
        session.member.mustChange ? QStringLiteral("<p class=\"notice\">首次登录请先修改初始密码。</p>") : QString();
    const QString refused = problem.isNull()
        ? QString()
        : QStringLiteral("<p class=\"notice refused\">%1</p>").arg(StaffDesk::escape(problem));
    return StaffDesk::page(
        context, QStringLiteral("修改密码"),
        notice + refused +
            QStringLiteral("<form class=\"stack card\" method=\"post\" action=\"/staff/password\">%1"
                           "<label for=\"current\">当前密码</label><input type=\"password\" id=\"current\" "
                           "name=\"current\" autocomplete=\"current-password\" required>"
                           "<label for=\"password\">新密码（至少%2个字符）</label><input type=\"password\" "
                           "id=\"password\" name=\"password\" autocomplete=\"new-password\" required>"
                           "<label for=\"again\">再次输入新密码</label><input type=\"password\" id=\"again\" "
                           "name=\"again\" autocomplete=\"new-password\" required>"
                           "<p><button type=\"submit\">保存</button></p></form>")
                .arg(StaffDesk::csrfField(session))
                .arg(StaffAccounts::kMinPasswordLength),
        &session, problem.isNull() ? 200 : 403);
}

DemoReply password(const DemoRequest &request, DemoContext &context)
{
    // Open to a session that still has its one-time password: that is what it is for.
    const std::optional<StaffSession> session = StaffDesk::sessionOf(request, context);
    // This page does not use guarded, so a missing session gets a 401 page here rather than a
    // redirect to login.
    if (!session)
        return StaffDesk::refusal(request, context, 401, QStringLiteral("请先登录，或登录已过期，请重新登录"));
    if (!request.isPost())
        return passwordPage(context, *session, QString());
    const StaffForm form = StaffForm::fromRequest(request);
    if (!StaffSessions::sameToken(form.value(QStringLiteral("csrf")), session->csrf))
        return StaffDesk::refusal(request, context, 403, QStringLiteral("表单已失效，请刷新页面后重试"), &*session);
    StaffAccounts accounts(context.store());
    const QString next = form.value(QStringLiteral("password"));
    // The current password is checked again even though a session exists. The later checks run
    // only once it is correct.
    if (!accounts.check(session->member.name, form.value(QStringLiteral("current"))))
        return passwordPage(context, *session, QStringLiteral("当前密码不正确"));
    if (next != form.value(QStringLiteral("again")))
        return passwordPage(context, *session, QStringLiteral("两次输入的新密码不一致"));
    if (next == form.value(QStringLiteral("current")))
        return passwordPage(context, *session, QStringLiteral("新密码不能与当前密码相同"));
    // The change and its audit entry share one transaction. If changePassword fills error with its
    // own reason, the form shows that reason; otherwise it shows the generic error.
    DemoStore &store = context.store();
    QString error;
    if (!store.transaction())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &*session);
    if (!accounts.changePassword(session->member.id, next, &error) ||
        !StaffAudit::write(store, session->member, QStringLiteral("修改密码"), session->member.name, QString(),
                           QString())) {
        store.rollback();
        return passwordPage(context, *session, error.isEmpty() ? QStringLiteral("服务器内部错误") : error);
    }
    // A failed commit ends in a 500 page.
    if (!store.commit())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &*session);
    // Every session ended with the old password; this one goes on under the new one.
    const std::optional<StaffMember> member = accounts.find(session->member.id);
    // The member is read back by id and a new session is opened for them. If either step fails,
    // the redirect still happens but sets no new cookie.
    const QString token = member ? StaffSessions(store).open(*member, StaffDesk::now()) : QString();
    DemoReply reply = StaffDesk::redirect(QStringLiteral("/staff/"));
    if (!token.isEmpty())
        reply.header("Set-Cookie", StaffDesk::cookie(request, StaffDesk::kCookie, token, StaffSessions::kLifetimeSecs));
    return reply;
}

// Renders one escaped table row per account from StaffAccounts::all. The role is shown by its
// title, and the status comes from mustChange.
QString accountsList(DemoContext &context)
{
    QString rows;
    for (const StaffMember &member : StaffAccounts(context.store()).all())
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                    .arg(StaffDesk::escape(member.name), StaffDesk::escape(member.nick), StaffRole::title(member.role),
                         member.mustChange ? QStringLiteral("待修改初始密码") : QStringLiteral("正常"));
    return QStringLiteral("<table><tr><th>账号</th><th>显示名</th><th>角色</th><th>状态</th></tr>%1</table>").arg(rows);
}

// A GET only renders the page. A POST adds an account first, and the list below is built
// afterwards, so it already includes the new account.
DemoReply accounts(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &form)
{
    QString top;
    if (request.isPost()) {
        const QString name = form.trimmed(QStringLiteral("name"));
        const QString role = form.trimmed(QStringLiteral("role"));
        QString error;
        DemoStore &store = context.store();
        if (!store.transaction())
            return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
        // add returns the generated one-time password, and a null string on failure.
        const QString password = StaffAccounts(store).add(name, form.trimmed(QStringLiteral("nick")), role, &error);
        if (password.isNull() ||
            !StaffAudit::write(store, session.member, QStringLiteral("新增员工账号"), name, QString(),
                               QStringLiteral("%1（%2）").arg(name, StaffRole::title(role)))) {
            // After the rollback the message is chosen by testing the inputs again. A bad name
            // gives the naming rule with kMaxNameLength. A good name with a bad role gives "choose
            // a role". When both are valid, the account is taken to exist already or to have an
            // invalid nick.
            store.rollback();
            return StaffDesk::refusal(request, context, 400,
                                      StaffAccounts::isName(name)
                                          ? (StaffRole::isRole(role) ? QStringLiteral("该账号已存在或显示名无效")
                                                                     : QStringLiteral("请选择角色"))
                                          : QStringLiteral("账号只能包含字母、数字、点、横线和下划线（最多%1个）")
                                                .arg(StaffAccounts::kMaxNameLength),
                                      &session);
        }
        if (!store.commit())
            return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
        // This page is the only place in this file that shows the one-time password, and it is
        // escaped.
        top = QStringLiteral("<div class=\"card\"><p>已新增账号 %1。一次性密码（只显示这一次，首次登录后须修改）：</p>"
                             "<p class=\"secret\">%2</p></div>")
                  .arg(StaffDesk::escape(name), StaffDesk::escape(password));
    }
    const QString body = top + accountsList(context) +
        QStringLiteral("<h2>新增账号</h2><form class=\"inline card\" method=\"post\" action=\"/staff/accounts\">%1"
                       "<div><label for=\"name\">账号</label><input type=\"text\" id=\"name\" name=\"name\" "
                       "required></div>"
                       "<div><label for=\"nick\">显示名</label><input type=\"text\" id=\"nick\" name=\"nick\"></div>"
                       "<div><label for=\"role\">角色</label><select id=\"role\" name=\"role\">%2</select></div>"
                       "<button type=\"submit\">新增</button></form>")
            .arg(StaffDesk::csrfField(session), roleOptions());
    return StaffDesk::page(context, QStringLiteral("员工账号"), body, &session);
}

// Shows the entries StaffAudit::latest returns, up to kAuditLines. Every text column is escaped
// and the time goes through timeText.
DemoReply audit(const DemoRequest &, DemoContext &context, const StaffSession &session, const StaffForm &)
{
    QString rows;
    for (const QVariantMap &line : StaffAudit::latest(context.store(), kAuditLines)) {
        auto text = [&line](const char *key) { return StaffDesk::escape(line.value(QLatin1String(key)).toString()); };
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td></tr>")
                    .arg(StaffDesk::timeText(line.value(QStringLiteral("at")).toLongLong()), text("staff_name"),
                         text("action"), text("subject"), text("before_text"), text("after_text"));
    }
    return StaffDesk::page(
        context, QStringLiteral("操作记录"),
        QStringLiteral("<table><tr><th>时间</th><th>员工</th><th>操作</th><th>对象</th><th>修改前</th><th>修改后</th>"
                       "</tr>%1</table>")
            .arg(rows),
        &session);
}

} // namespace

// Only the accounts and audit pages are guarded by area. The home, login, logout and password
// handlers check sessions themselves, so the password page stays open to a session with a pending
// one-time password. Both /staff and /staff/ lead to home.
DEMO_ROUTES(StaffRoutes)
{
    router.path(QStringLiteral("/staff/style.css"), &styleSheet).maxAge(3600);
    router.path(QStringLiteral("/staff"), &home).mutating();
    router.path(QStringLiteral("/staff/"), &home).mutating();
    router.path(QStringLiteral("/staff/login"), &login).takesPost();
    router.path(QStringLiteral("/staff/logout"), &logout).takesPost();
    router.path(QStringLiteral("/staff/password"), &password).takesPost();
    router.path(QStringLiteral("/staff/accounts"), StaffDesk::guarded(StaffRole::Area::Accounts, &accounts))
        .takesPost();
    router.path(QStringLiteral("/staff/audit"), StaffDesk::guarded(StaffRole::Area::Audit, &audit)).mutating();
}
