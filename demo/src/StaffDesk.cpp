/*
 * Shared parts of the staff desk pages. guarded wraps a route handler in checks that run in order:
 * session cookie, one-time password changed, role allowed for the area, and for a POST the form's
 * CSRF token. Only then does the handler get the session and the parsed form. page builds each
 * HTML answer in one frame with a role-filtered menu and fixed security headers, and refusal and
 * done build on it; cookies are read and written here with the desk's path and flags.
 */
#include "StaffDesk.h"

#include "DemoContext.h"
#include "DemoRequest.h"
#include "StaffSessions.h"

#include <QDateTime>
#include <QJsonObject>

namespace {

struct MenuEntry
{
    std::optional<StaffRole::Area> area;
    const char *path;
    const char *title;
};

// Shown in this order; each link appears only when the session's role allows its area.
const MenuEntry kMenu[] = {
    {StaffRole::Area::Questions, "/staff/questions", "客户提问"},
    {StaffRole::Area::Bookings, "/staff/bookings", "预约"},
    {StaffRole::Area::Members, "/staff/members", "会员申请"},
    {StaffRole::Area::Offers, "/staff/offers", "优惠活动"},
    {StaffRole::Area::Articles, "/staff/articles", "文章"},
    {StaffRole::Area::Accounts, "/staff/accounts", "员工账号"},
    {StaffRole::Area::Audit, "/staff/audit", "操作记录"},
};

bool wantsJson(const DemoRequest &request)
{
    // A plain substring test, so an Accept of "application/json, text/html" also counts as JSON.
    return request.header("Accept").contains("application/json");
}

} // namespace

qint64 StaffDesk::now()
{
    return QDateTime::currentSecsSinceEpoch();
}

QString StaffDesk::timeText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString StaffDesk::escape(const QString &text)
{
    // toHtmlEscaped covers <, >, & and the double quote; the single quote is added so the result
    // also fits inside single-quoted attributes.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}

QString StaffDesk::csrfField(const StaffSession &session)
{
    return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
        .arg(QLatin1String(kCsrfField), escape(session.csrf));
}

QString StaffDesk::cookieOf(const DemoRequest &request, const char *name)
{
    const QByteArray wanted(name);
    // The header is split at ";" and the first piece whose name matches exactly wins; a piece like
    // "=x" is skipped by eq > 0, and no match gives a null text.
    for (const QByteArray &header : request.header("Cookie").split(';')) {
        const QByteArray piece = header.trimmed();
        const qsizetype eq = piece.indexOf('=');
        if (eq > 0 && piece.left(eq) == wanted)
            return QString::fromLatin1(piece.mid(eq + 1));
    }
    return QString();
}

QByteArray StaffDesk::cookie(const DemoRequest &request, const char *name, const QString &value, int maxAgeSecs)
{
    // The value is sent as Latin-1; Path limits the cookie to the desk's URLs.
    QByteArray line = QByteArray(name) + '=' + value.toLatin1() +
        "; Path=/staff/; Max-Age=" + QByteArray::number(maxAgeSecs) + "; HttpOnly; SameSite=Strict";
    // Secure is added only when the forwarded protocol, trimmed and lower-cased, is "https"; a
    // request without that header gets no Secure flag.
    if (request.header("X-Forwarded-Proto").trimmed().toLower() == "https")
        line += "; Secure";
    return line;
}

std::optional<qint64> StaffDesk::idArg(const DemoRequest &request)
{
    bool ok = false;
    const qint64 id = request.pathArgs().value(0).toLongLong(&ok);
    // "0", a negative number or a non-number all give no id.
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

std::optional<StaffSession> StaffDesk::sessionOf(const DemoRequest &request, DemoContext &context)
{
    const QString token = cookieOf(request, kCookie);
    // No cookie skips the store; otherwise StaffSessions decides whether the token is alive at the
    // current time.
    if (token.isEmpty())
        return std::nullopt;
    return StaffSessions(context.store()).find(token, now());
}

DemoReply StaffDesk::page(DemoContext &context, const QString &title, const QString &body, const StaffSession *session,
                          int status)
{
    const QString enterprise = context.data()
                                   .object(QString::fromLatin1(DemoContext::kEnterpriseFile))
                                   .value(QLatin1String("name"))
                                   .toString();
    QString nav;
    // A session still on its one-time password gets no menu, only the logout form.
    if (session && !session->member.mustChange) {
        for (const MenuEntry &entry : kMenu) {
            if (!entry.area || StaffRole::allows(session->member.role, *entry.area))
                nav += QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(QLatin1String(entry.path), QString::fromUtf8(entry.title));
        }
    }
    QString who;
    if (session)
        who = QStringLiteral("<form class=\"who\" method=\"post\" action=\"/staff/logout\">%1"
                             "<span>%2（%3）</span><button type=\"submit\" class=\"link\">退出</button></form>")
                  .arg(csrfField(*session), escape(session->member.nick), StaffRole::title(session->member.role));
    // nav, who and body go in unescaped and must already be HTML, while title and the enterprise
    // name are escaped. The multi-argument arg fills every placeholder in one pass, so a "%2"
    // inside a title is not replaced again, and %1 fills both the title tag and the heading.
    const QString html =
        QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>%1 - 员工工作台</title><link rel=\"stylesheet\" href=\"/staff/style.css\"></head>"
                       "<body><header><a class=\"brand\" href=\"/staff/\">%2 · 员工工作台</a><nav>%3</nav>%4</header>"
                       "<main><h1>%1</h1>%5</main></body></html>")
            .arg(escape(title), escape(enterprise), nav, who, body);
    DemoReply reply = DemoReply::html(html, status);
    // The policy allows only same-origin styles and images, no scripts and no inline styles, so
    // the frame links /staff/style.css; forms may post only to this origin, and no site may frame
    // the page.
    reply.header("Content-Security-Policy",
                 "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; frame-ancestors 'none'; "
                 "base-uri 'none'");
    reply.header("X-Frame-Options", "DENY");
    reply.header("X-Content-Type-Options", "nosniff");
    reply.header("Referrer-Policy", "no-referrer");
    return reply;
}

DemoReply StaffDesk::refusal(const DemoRequest &request, DemoContext &context, int status, const QString &message,
                             const StaffSession *session)
{
    if (wantsJson(request))
        return DemoReply::failure(message, status);
    // Without a session the way back is the login page, since the home page would refuse again.
    const QString back = session ? QStringLiteral("<p><a href=\"/staff/\">返回首页</a></p>")
                                 : QStringLiteral("<p><a href=\"/staff/login\">登录</a></p>");
    return page(context, QStringLiteral("无法完成"),
                QStringLiteral("<p class=\"notice refused\">%1</p>%2").arg(escape(message), back), session, status);
}

DemoReply StaffDesk::redirect(const QString &to)
{
    // A 303 makes the browser follow with a GET, so reloading after a POST does not repeat it.
    DemoReply reply = DemoReply::html(QString(), 303);
    reply.header("Location", to.toUtf8());
    return reply;
}

DemoReply StaffDesk::done(DemoContext &context, const StaffSession &session, const QString &message,
                          const QString &back)
{
    // back is escaped because it lands in an href attribute.
    return page(context, QStringLiteral("已完成"),
                QStringLiteral("<p class=\"notice ok\">%1</p><p><a href=\"%2\">返回</a></p>")
                    .arg(escape(message), escape(back)),
                &session);
}

DemoRoute::Handler StaffDesk::guarded(std::optional<StaffRole::Area> area, Handler handler)
{
    return [area, handler = std::move(handler)](const DemoRequest &request, DemoContext &context) {
        // No session answers 401 first, and the role check comes only after the one-time password
        // is changed, so such an account sees the password prompt rather than a role refusal.
        const std::optional<StaffSession> session = sessionOf(request, context);
        if (!session)
            return refusal(request, context, 401, QStringLiteral("请先登录，或登录已过期，请重新登录"));
        if (session->member.mustChange) {
            // A plain page request is sent to the password form; a POST or a JSON request gets a
            // 403, which it can report.
            if (!request.isPost() && !wantsJson(request))
                return redirect(QStringLiteral("/staff/password"));
            return refusal(request, context, 403, QStringLiteral("请先修改初始密码"), &*session);
        }
        if (area && !StaffRole::allows(session->member.role, *area))
            return refusal(request, context, 403, QStringLiteral("您的角色无权使用此功能"), &*session);
        // A POST reads its fields from the body and other methods read them from the URL query, so
        // handlers get one form type for both.
        const StaffForm form =
            request.isPost() ? StaffForm::fromRequest(request) : StaffForm::fromUrlEncoded(request.rawQuery());
        // Only POSTs must carry the token, so a GET passes unchecked and state changes belong
        // behind POST.
        if (request.isPost() && !StaffSessions::sameToken(form.value(QString::fromLatin1(kCsrfField)), session->csrf))
            return refusal(request, context, 403, QStringLiteral("表单已失效，请刷新页面后重试"), &*session);
        return handler(request, context, *session, form);
    };
}

QString StaffDesk::styleSheet()
{
    // This sheet is the page frame's only styling, since the policy blocks inline styles; the last
    // rule tightens padding below 900px width.
    return QStringLiteral(
        "*{box-sizing:border-box}"
        "body{margin:0;font-family:'Noto Sans CJK SC','Noto Sans SC',sans-serif;font-size:16px;color:#222;"
        "background:#F2F4F7}"
        "header{display:flex;flex-wrap:wrap;align-items:center;gap:8px 20px;background:#1F4E8C;color:#fff;"
        "padding:10px 20px}"
        "header a{color:#fff;text-decoration:none}"
        ".brand{font-size:18px;font-weight:bold;margin-right:12px}"
        "nav{display:flex;flex-wrap:wrap;gap:4px 16px;flex:1}"
        "nav a{padding:6px 2px;border-bottom:2px solid transparent}nav a:hover{border-color:#fff}"
        ".who{display:flex;align-items:center;gap:10px;margin:0}"
        "main{max-width:1100px;margin:0 auto;padding:16px 20px 40px}"
        "main a{color:#1F4E8C}.card>a,.card p>a{text-decoration:none;font-weight:500}"
        "h1{font-size:22px;color:#1F4E8C;margin:8px 0 16px}h2{font-size:18px;margin:24px 0 10px}"
        ".card{background:#fff;border:1px solid #DDE2EA;border-radius:6px;padding:14px 16px;margin:0 0 12px}"
        ".meta{color:#6B6B6B;font-size:14px}"
        ".tag{display:inline-block;font-size:13px;padding:1px 8px;border-radius:10px;background:#E6EEF8;"
        "color:#1F4E8C;margin-left:6px}"
        ".tag.warn{background:#FFF1E0;color:#8A4B00}.tag.off{background:#EEE;color:#555}"
        "table{width:100%;border-collapse:collapse;background:#fff;border:1px solid #DDE2EA}"
        "th,td{text-align:left;padding:8px 10px;border-bottom:1px solid #E5E8EE;vertical-align:top}"
        "th{background:#F7F8FA;font-weight:normal;color:#555;font-size:14px}"
        "form.inline{display:flex;flex-wrap:wrap;gap:8px;align-items:flex-end;margin:6px 0}"
        "label{display:block;font-size:14px;color:#555}"
        "input[type=text],input[type=password],input[type=date],select,textarea{font:inherit;padding:8px 10px;"
        "border:1px solid #B9C1CC;border-radius:4px;background:#fff;min-height:40px}"
        "textarea{width:100%;min-height:80px}"
        ".stack label{margin:10px 0 4px}.stack input[type=text],.stack input[type=password]{width:100%;max-width:420px}"
        "button{font:inherit;min-height:40px;padding:6px 16px;border-radius:4px;border:1px solid #1F4E8C;"
        "background:#1F4E8C;color:#fff;cursor:pointer}"
        "button.secondary{background:#fff;color:#1F4E8C}button.danger{background:#fff;color:#B3261E;"
        "border-color:#B3261E}"
        "button.link{background:none;border:none;color:#fff;text-decoration:underline;padding:0;min-height:0}"
        ".notice{padding:10px 14px;border-radius:4px;background:#E6EEF8;color:#1F4E8C}.notice.ok{background:#E7F5EA;color:#1E5B2B}"
        ".notice.refused{background:#FDECEA;color:#8C1D18}"
        ".answer{border-left:3px solid #DDE2EA;padding:4px 12px;margin:8px 0}.answer.staff{border-color:#1F4E8C}"
        ".hidden{opacity:.55}"
        ".secret{font-family:monospace;font-size:22px;background:#FFF8D6;padding:8px 12px;display:inline-block}"
        ".grow{flex:1;min-width:200px}.grow input{width:100%}"
        "img.thumb{max-width:160px;max-height:100px;border-radius:4px;flex:none}"
        ".publication{display:flex;gap:16px;align-items:flex-start}"
        "a.button{display:inline-block;padding:8px 16px;border-radius:4px;background:#1F4E8C;color:#fff;"
        "text-decoration:none}"
        ".card>p:first-child,.card>div>p:first-child{margin-top:0}.card p:last-child{margin-bottom:0}"
        "@media (max-width:900px){main{padding:12px}th,td{padding:6px}.brand{width:100%}}");
}
