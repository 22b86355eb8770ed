// The staff desk's questions: unanswered ones first, with the asker's nick and
// time; a question's thread, answered under the staff member's nick (the
// customer's thread shows it); hiding an abusive question or answer, which
// the customers' lists then leave out.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "FormCheck.h"
#include "StaffAudit.h"
#include "StaffDesk.h"

namespace {

// Row cap bound to the list query's LIMIT, applied after sorting. For example, with 120 unanswered
// questions, only the 100 newest appear, and answered ones appear only once fewer than 100 remain
// unanswered.
constexpr int kListLength = 100;
// Serves as the textarea's maxlength in thread and as the server-side limit that FormCheck applies
// in answer.
constexpr int kMaxAnswerLength = 500;
// Written into an answer's referer column when staff post it. thread compares that column against
// it to tag staff answers. Each use converts it with fromUtf8 because the literal holds UTF-8
// bytes.
constexpr const char *kStaffReferer = "员工工作台";

// Builds a one-button POST form aimed at a hide route. The session's CSRF field goes inside it so
// the guarded POST handler can match the token. action and label go in unescaped, and the callers
// here pass fixed text and numeric ids.
QString hideForm(const StaffSession &session, const QString &action, const QString &label)
{
    return QStringLiteral("<form class=\"inline\" method=\"post\" action=\"%1\">%2"
                          "<button type=\"submit\" class=\"danger\">%3</button></form>")
        .arg(action, StaffDesk::csrfField(session), label);
}

// The outer sort key is 0 for a question with no visible answer and 1 otherwise, so unanswered
// questions come first. Within each group the newest come first, and id breaks ties between equal
// times. Both the count and the EXISTS test skip hidden answers, so a question whose only answer
// was hidden counts as unanswered again.
DemoReply list(const DemoRequest &, DemoContext &context, const StaffSession &session, const StaffForm &)
{
    const QList<QVariantMap> rows = context.store().rows(
        QStringLiteral("SELECT q.id, q.question, q.usernick, q.asked_at,"
                       " (SELECT COUNT(*) FROM ask_answers a WHERE a.question_id = q.id AND a.hidden = 0) AS answers"
                       " FROM ask_questions q WHERE q.hidden = 0"
                       " ORDER BY CASE WHEN EXISTS (SELECT 1 FROM ask_answers a WHERE a.question_id = q.id"
                       " AND a.hidden = 0) THEN 1 ELSE 0 END, q.asked_at DESC, q.id DESC LIMIT ?"),
        {kListLength});
    QString body;
    for (const QVariantMap &row : rows) {
        // A count of zero shows the warn tag. Any other count is printed, so 3 gives "3条回答".
        const int answers = row.value(QStringLiteral("answers")).toInt();
        body += QStringLiteral("<div class=\"card\"><a href=\"/staff/questions/%1\">%2</a>"
                               "<p class=\"meta\">%3 · %4%5</p></div>")
                    .arg(row.value(QStringLiteral("id")).toString(),
                         StaffDesk::escape(row.value(QStringLiteral("question")).toString()),
                         StaffDesk::escape(row.value(QStringLiteral("usernick")).toString()),
                         StaffDesk::timeText(row.value(QStringLiteral("asked_at")).toLongLong()),
                         answers == 0 ? QStringLiteral("<span class=\"tag warn\">待回答</span>")
                                      : QStringLiteral("<span class=\"tag\">%1条回答</span>").arg(answers));
    }
    // With no rows, the placeholder card replaces the body, which is still empty.
    if (rows.isEmpty())
        body = QStringLiteral("<p class=\"card\">暂无提问</p>");
    return StaffDesk::page(context, QStringLiteral("客户提问"), body, &session);
}

// Fetches the question whether or not it is hidden, and returns nullopt when no row has the id.
// The hidden column lets thread mark the question and lets answer refuse it.
std::optional<QVariantMap> findQuestion(DemoContext &context, qint64 id)
{
    return context.store().row(
        QStringLiteral("SELECT id, question, usernick, asked_at, hidden FROM ask_questions WHERE id = ?"), {id});
}

DemoReply thread(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &)
{
    // A missing or unparsable id skips the lookup, so it ends in the same 404 as an unknown id.
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const std::optional<QVariantMap> question = id ? findQuestion(context, *id) : std::nullopt;
    if (!question)
        return StaffDesk::refusal(request, context, 404, QStringLiteral("该问题不存在"), &session);
    // A hidden question can still be opened here. It gets the hidden class and tag, and it loses
    // its hide button and the reply form.
    const bool hidden = question->value(QStringLiteral("hidden")).toInt() != 0;
    QString body = QStringLiteral("<div class=\"card%1\"><p>%2</p><p class=\"meta\">%3 · %4%5</p>%6</div>")
                       .arg(hidden ? QStringLiteral(" hidden") : QString(),
                            StaffDesk::escape(question->value(QStringLiteral("question")).toString()),
                            StaffDesk::escape(question->value(QStringLiteral("usernick")).toString()),
                            StaffDesk::timeText(question->value(QStringLiteral("asked_at")).toLongLong()),
                            hidden ? QStringLiteral("<span class=\"tag off\">已隐藏</span>") : QString(),
                            hidden ? QString()
                                   : hideForm(session, QStringLiteral("/staff/questions/%1/hide").arg(*id),
                                              QStringLiteral("隐藏此提问")));
    body += QStringLiteral("<h2>回答</h2>");
    // Lists every answer, hidden ones included, oldest first. id orders answers stored with the
    // same time.
    const QList<QVariantMap> answers = context.store().rows(
        QStringLiteral("SELECT id, answer, nick, referer, answered_at, hidden FROM ask_answers WHERE question_id = ?"
                       " ORDER BY answered_at, id"),
        {*id});
    for (const QVariantMap &answer : answers) {
        const bool answerHidden = answer.value(QStringLiteral("hidden")).toInt() != 0;
        // Staff answers are recognised by the referer marker alone, not by nick.
        const bool byStaff = answer.value(QStringLiteral("referer")).toString() == QString::fromUtf8(kStaffReferer);
        body += QStringLiteral("<div class=\"answer%1%2\"><p>%3</p><p class=\"meta\">%4 · %5%6</p>%7</div>")
                    .arg(byStaff ? QStringLiteral(" staff") : QString(),
                         answerHidden ? QStringLiteral(" hidden") : QString(),
                         StaffDesk::escape(answer.value(QStringLiteral("answer")).toString()),
                         StaffDesk::escape(answer.value(QStringLiteral("nick")).toString()),
                         StaffDesk::timeText(answer.value(QStringLiteral("answered_at")).toLongLong()),
                         answerHidden ? QStringLiteral("<span class=\"tag off\">已隐藏</span>") : QString(),
                         answerHidden ? QString()
                                      : hideForm(session,
                                                 QStringLiteral("/staff/answers/%1/hide")
                                                     .arg(answer.value(QStringLiteral("id")).toString()),
                                                 QStringLiteral("隐藏此回答")));
    }
    if (answers.isEmpty())
        body += QStringLiteral("<p class=\"meta\">还没有回答</p>");
    // The reply form is left out for a hidden question, and answer refuses such a question too.
    // The second arg call fills %4 on its own because the multi-argument arg overload takes only
    // strings.
    if (!hidden)
        body += QStringLiteral(
                    "<h2>回复客户</h2><form class=\"card\" method=\"post\" action=\"/staff/questions/%1/answer\">"
                    "%2<label for=\"answer\">回答内容（以“%3”署名）</label>"
                    "<textarea id=\"answer\" name=\"answer\" maxlength=\"%4\" required></textarea>"
                    "<p><button type=\"submit\">发布回答</button></p></form>")
                    .arg(QString::number(*id), StaffDesk::csrfField(session), StaffDesk::escape(session.member.nick))
                    .arg(kMaxAnswerLength);
    return StaffDesk::page(context, QStringLiteral("提问详情"), body, &session);
}

// Publishes a staff reply under the member's nick, then sends the browser back to the thread.
DemoReply answer(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &form)
{
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const std::optional<QVariantMap> question = id ? findQuestion(context, *id) : std::nullopt;
    // A hidden question gets the same 404 text as a missing one, so nobody can answer it.
    if (!question || question->value(QStringLiteral("hidden")).toInt() != 0)
        return StaffDesk::refusal(request, context, 404, QStringLiteral("该问题不存在"), &session);
    // The answer is trimmed before the checks, so an answer made only of spaces fails the empty
    // rule.
    const QString text = form.trimmed(QStringLiteral("answer"));
    // The chained checks require text, cap it at kMaxAnswerLength and allow several lines.
    // problem() supplies the message for the 400.
    FormCheck check;
    check.require(!text.isEmpty(), QStringLiteral("回复内容不能为空"))
        .text(QStringLiteral("回复内容"), text, kMaxAnswerLength, FormCheck::Lines::Many);
    if (check.failed())
        return StaffDesk::refusal(request, context, 400, check.problem(), &session);
    DemoStore &store = context.store();
    // The insert and its audit entry share one transaction, so neither one stays in the store
    // without the other.
    if (!store.transaction())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    // user_id and sid are stored as empty strings. referer gets the staff marker that thread
    // tests, and answered_at gets StaffDesk::now().
    const std::optional<qint64> answerId = store.insert(
        QStringLiteral("INSERT INTO ask_answers (question_id, answer, nick, user_id, sid, referer, answered_at)"
                       " VALUES (?, ?, ?, '', '', ?, ?)"),
        {*id, text, session.member.nick, QString::fromUtf8(kStaffReferer), StaffDesk::now()});
    // The steps stop at the first failure. A failed insert, audit write or commit all lead to the
    // rollback and a 500.
    if (!answerId ||
        !StaffAudit::write(store, session.member, QStringLiteral("回答提问"), QStringLiteral("提问 %1").arg(*id),
                           QString(), text) ||
        !store.commit()) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    // Redirecting after the POST puts the browser back on the thread page, where the new answer is
    // listed.
    return StaffDesk::redirect(QStringLiteral("/staff/questions/%1").arg(*id));
}

// Hides a question or an answer that is still shown; the question's total
// follows, so that the customers' pages count what they list.
DemoReply hide(const DemoRequest &request, DemoContext &context, const StaffSession &session, bool isQuestion)
{
    // An id that cannot be parsed makes row nullopt below, which gives the 404.
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const QString table = isQuestion ? QStringLiteral("ask_questions") : QStringLiteral("ask_answers");
    const QString column = isQuestion ? QStringLiteral("question") : QStringLiteral("answer");
    // The table and column names are the two above.
    const std::optional<QVariantMap> row = id
        ? context.store().row(
              QStringLiteral("SELECT %1 AS text, %2 AS question_id FROM %3 WHERE id = ? AND hidden = 0")
                  .arg(column, isQuestion ? QStringLiteral("id") : QStringLiteral("question_id"), table),
              {*id})
        : std::nullopt;
    // The select requires hidden = 0, so an unknown id and a second hide of the same row both end
    // here. For a question, question_id is its own id; for an answer it is the owning question's
    // id, which the redirect uses.
    if (!row)
        return StaffDesk::refusal(
            request, context, 404,
            isQuestion ? QStringLiteral("该问题不存在或已隐藏") : QStringLiteral("该回答不存在或已隐藏"), &session);
    DemoStore &store = context.store();
    // The && chain runs in order and stops at the first false. Only a question lowers the total,
    // and only once per question, because an already hidden one never gets past the select. For
    // example, a total of 10 becomes 9 after a question is hidden and stays 10 after an answer is
    // hidden. The audit entry records the row's text as the before value.
    const bool ok = store.transaction() &&
        store.exec(QStringLiteral("UPDATE %1 SET hidden = 1 WHERE id = ?").arg(table), {*id}) &&
        (!isQuestion || store.exec(QStringLiteral("UPDATE ask_totals SET questions = questions - 1 WHERE id = 1"))) &&
        StaffAudit::write(store, session.member, isQuestion ? QStringLiteral("隐藏提问") : QStringLiteral("隐藏回答"),
                          (isQuestion ? QStringLiteral("提问 %1") : QStringLiteral("回答 %1")).arg(*id),
                          row->value(QStringLiteral("text")).toString(), QStringLiteral("已隐藏")) &&
        store.commit();
    // Rolls back whichever steps ran before the failure.
    if (!ok) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    // Both kinds return to the question's thread. After a question is hidden, that page shows it
    // marked as hidden.
    return StaffDesk::redirect(
        QStringLiteral("/staff/questions/%1").arg(row->value(QStringLiteral("question_id")).toString()));
}

// Adapts hide to the guarded handler signature. The form goes unused because hide needs only the
// id from the path.
DemoReply hideQuestion(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &)
{
    return hide(request, context, session, true);
}

// Same adapter for answers. The id in the path is the answer's id, not the question's.
DemoReply hideAnswer(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &)
{
    return hide(request, context, session, false);
}

} // namespace

// Every route here is guarded by the Questions area. The id patterns take 1 to 18 digits, and even
// the largest, 999999999999999999, fits in qint64, whose maximum has 19 digits. The reply and both
// hide routes accept POST.
DEMO_ROUTES(StaffQuestionRoutes)
{
    using Area = StaffRole::Area;
    router.path(QStringLiteral("/staff/questions"), StaffDesk::guarded(Area::Questions, &list)).mutating();
    router.pathPattern(QStringLiteral("/staff/questions/(\\d{1,18})"), StaffDesk::guarded(Area::Questions, &thread))
        .mutating();
    router
        .pathPattern(QStringLiteral("/staff/questions/(\\d{1,18})/answer"),
                     StaffDesk::guarded(Area::Questions, &answer))
        .takesPost();
    router
        .pathPattern(QStringLiteral("/staff/questions/(\\d{1,18})/hide"),
                     StaffDesk::guarded(Area::Questions, &hideQuestion))
        .takesPost();
    router
        .pathPattern(QStringLiteral("/staff/answers/(\\d{1,18})/hide"),
                     StaffDesk::guarded(Area::Questions, &hideAnswer))
        .takesPost();
}
